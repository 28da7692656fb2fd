/*
 * Checks how date strings in a PDF are read, validated and written back. Most tests put a string
 * into a fresh document through DateString, attach a ZDL_Date to it or update it from one, and
 * then compare the fields or search the saved file. The link between date and string is mp_obj, so
 * the tests also check when it is set and when it stays as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"

namespace {

/// A new document whose catalog holds the string under /When.
struct DateString {
    // The length is passed along with the pointer, so text with zero bytes, such as UTF-16,
    // reaches the document whole.
    explicit DateString(const std::string& text) {
        Ok(ZDL_PDFDocCreate(&doc));
        Ok(ZDL_PDFDocGetRoot(doc, &root));
        Ok(ZDL_ObjPutString(root, "When", {text.data(), text.size()}, &string));
    }
    // Ends root and string too, so neither handle may be used after the DateString is gone.
    ~DateString() { ZDL_PDFDocDestroy(doc); }
    /// The saved file, to see the string as written.
    std::string Saved() {
        ZDL_Bytes bytes{};
        Ok(ZDL_PDFDocSaveMemoryBuffer(doc, 0, &bytes));
        // The bytes are copied out before the storage that holds them is released on the next
        // line.
        std::string file(reinterpret_cast<const char*>(bytes.items), bytes.count);
        ZDL_VectorDestroy(bytes.storage);
        return file;
    }
    ZDL_PDFDoc doc = nullptr;
    ZDL_Obj root = nullptr, string = nullptr;
};

struct Fields {
    int year, month, day, hour, minute, second;
    // Holds 'Z', '+' or '-', or 0 when the string names no time zone.
    char ut;
    int ut_hour, ut_minutes;
};

void ExpectFields(const ZDL_Date& date, const Fields& f) {
    EXPECT_EQ(date.year, f.year);
    EXPECT_EQ(date.month, f.month);
    EXPECT_EQ(date.day, f.day);
    EXPECT_EQ(date.hour, f.hour);
    EXPECT_EQ(date.minute, f.minute);
    EXPECT_EQ(date.second, f.second);
    EXPECT_EQ(date.UT, f.ut);
    EXPECT_EQ(date.UT_hour, f.ut_hour);
    EXPECT_EQ(date.UT_minutes, f.ut_minutes);
}

TEST(Date, ReadsTheFormsThatDocumentsHold) {
    struct Case {
        const char* text;
        Fields fields;
    };
    // Parts left out take their lowest value: month and day become 1, the time 0. In the UTF-16
    // case the digits are hex escapes because a digit right after \0 would be read as part of that
    // octal escape.
    const Case cases[] = {
        {"D:20240229133005+05'30", {2024, 2, 29, 13, 30, 5, '+', 5, 30}},
        {"D:20240229133005+05'30'", {2024, 2, 29, 13, 30, 5, '+', 5, 30}},  // the apostrophe of older writers
        {"D:19991231235959-08'00", {1999, 12, 31, 23, 59, 59, '-', 8, 0}},
        {"D:20240101000000Z", {2024, 1, 1, 0, 0, 0, 'Z', 0, 0}},
        {"D:20240101000000Z00'00'", {2024, 1, 1, 0, 0, 0, 'Z', 0, 0}},
        {"D:2024", {2024, 1, 1, 0, 0, 0, 0, 0, 0}},  // the parts after the year may be left out
        {"D:202406", {2024, 6, 1, 0, 0, 0, 0, 0, 0}},
        {"20240615", {2024, 6, 15, 0, 0, 0, 0, 0, 0}},  // without the prefix
        {"D:2024061512+02", {2024, 6, 15, 12, 0, 0, '+', 2, 0}},
        {"\xFE\xFF\0D\0:\0\x32\0\x30\0\x32\0\x34", {2024, 1, 1, 0, 0, 0, 0, 0, 0}},  // UTF-16BE text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The UTF-16 text holds zero bytes, so its length is given by hand: 2 for the byte order
        // mark and 12 for the six characters of D:2024.
        const std::string text = c.text[0] == '\xFE' ? std::string(c.text, 14) : std::string(c.text);
        DateString string(text);
        ZDL_Date date{};
        Ok(ZDL_DateAttach(&date, string.string));
        ExpectFields(date, c.fields);
        EXPECT_EQ(date.mp_obj, string.string);
    }
}

TEST(Date, RefusesStringsThatAreNoDate) {
    for (const char* text : {"", "D:", "D:24", "D:20241301", "D:20240230", "D:2024010125", "D:20240101000000+24'00",
                             "D:20240101000000Z05'00", "D:20240101 ", "yesterday"}) {
        SCOPED_TRACE(text);
        DateString string(text);
        // Starts from a recognisable date, so the checks below show that a failed attach leaves
        // the year and mp_obj untouched.
        ZDL_Date date{2000, 1, 1, 0, 0, 0, 0, 0, 0, nullptr};
        EXPECT_TRUE(
            FailsWith(ZDL_DateAttach(&date, string.string), "The string \"" + std::string(text) + "\" is not a date"));
        EXPECT_EQ(date.year, 2000);
        EXPECT_EQ(date.mp_obj, nullptr);
    }
    DateString string("D:2024");
    ZDL_Obj name = nullptr;
    // The same text as a name is refused, since the type of the object counts and not just its
    // characters.
    Ok(ZDL_ObjPutName(string.root, "Name", "D:2024", &name));
    ZDL_Date date{};
    EXPECT_TRUE(FailsWith(ZDL_DateAttach(&date, name), "The object is not a string"));
}

TEST(Date, WritesTheStringItIsAttachedTo) {
    DateString string("D:2024");
    ZDL_Date date{};
    Ok(ZDL_DateAttach(&date, string.string));
    // Carries mp_obj over, because the update below passes no object and has to find the string
    // through the date.
    date = {2025, 12, 31, 23, 59, 1, '-', 3, 30, date.mp_obj};
    bool written = false;
    Ok(ZDL_DateUpdate(&date, nullptr, &written));
    EXPECT_TRUE(written);
    EXPECT_NE(string.Saved().find("/When (D:20251231235901-03'30)"), std::string::npos);

    ZDL_Date utc{2001, 2, 3, 4, 5, 6, 'Z', 0, 0, nullptr};
    // An object given here is written to and also becomes the one the date is attached to. For 'Z'
    // no offset digits follow in the file.
    Ok(ZDL_DateUpdate(&utc, string.string, &written));
    EXPECT_EQ(utc.mp_obj, string.string);
    EXPECT_NE(string.Saved().find("/When (D:20010203040506Z)"), std::string::npos);

    // With neither an attached nor a given object there is nowhere to write: the call succeeds and
    // reports that through written.
    ZDL_Date loose{2001, 2, 3, 4, 5, 6, 0, 0, 0, nullptr};
    Ok(ZDL_DateUpdate(&loose, nullptr, &written));
    EXPECT_FALSE(written);
}

TEST(Date, RefusesToWriteAnInvalidDate) {
    DateString string("D:2024");
    // 2023 is not a leap year, so the 29th of February fails before the string is changed or
    // attached.
    ZDL_Date date{2023, 2, 29, 0, 0, 0, 0, 0, 0, nullptr};
    bool written = false;
    EXPECT_TRUE(FailsWith(ZDL_DateUpdate(&date, string.string, &written), "The date is not valid"));
    EXPECT_NE(string.Saved().find("/When (D:2024)"), std::string::npos);
    EXPECT_EQ(date.mp_obj, nullptr);
}

TEST(Date, ChecksEveryField) {
    struct Case {
        ZDL_Date date;
        bool valid;
    };
    // Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29th of February, 1900
    // does not. An offset after 'Z' must be zero, and offset minutes stop at 59.
    const Case cases[] = {
        {{2024, 2, 29, 23, 59, 59, '+', 14, 0, nullptr}, true}, {{2000, 2, 29, 0, 0, 0, 0, 0, 0, nullptr}, true},
        {{1900, 2, 29, 0, 0, 0, 0, 0, 0, nullptr}, false},      {{2024, 4, 31, 0, 0, 0, 0, 0, 0, nullptr}, false},
        {{2024, 0, 1, 0, 0, 0, 0, 0, 0, nullptr}, false},       {{2024, 1, 1, 24, 0, 0, 0, 0, 0, nullptr}, false},
        {{2024, 1, 1, 0, 60, 0, 0, 0, 0, nullptr}, false},      {{2024, 1, 1, 0, 0, -1, 0, 0, 0, nullptr}, false},
        {{10000, 1, 1, 0, 0, 0, 0, 0, 0, nullptr}, false},      {{2024, 1, 1, 0, 0, 0, 'X', 0, 0, nullptr}, false},
        {{2024, 1, 1, 0, 0, 0, 'Z', 1, 0, nullptr}, false},     {{2024, 1, 1, 0, 0, 0, '-', 0, 60, nullptr}, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that wrote nothing would fail
        // the check.
        bool valid = !c.valid;
        Ok(ZDL_DateIsValid(&c.date, &valid));
        EXPECT_EQ(valid, c.valid) << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
    }
    bool valid = false;
    EXPECT_TRUE(FailsWith(ZDL_DateIsValid(nullptr, &valid), "The date is null"));
}

TEST(Date, InitKeepsWhatItIsGivenAndNowIsValid) {
    ZDL_Date date{};
    // Init stores the 30th of February without complaint; only the separate validity check rejects
    // it.
    Ok(ZDL_DateInit(2024, 2, 30, 0, 0, 0, &date));
    ExpectFields(date, {2024, 2, 30, 0, 0, 0, 0, 0, 0});
    bool valid = true;
    Ok(ZDL_DateIsValid(&date, &valid));
    EXPECT_FALSE(valid);

    // An invented handle serves as a marker: setting the current time must leave it alone.
    date.mp_obj = reinterpret_cast<ZDL_Obj>(5);
    Ok(ZDL_DateSetCurrentTime(&date));
    Ok(ZDL_DateIsValid(&date, &valid));
    EXPECT_TRUE(valid);
    EXPECT_GE(date.year, 2024);
    EXPECT_NE(date.UT, 0);
    EXPECT_EQ(date.mp_obj, reinterpret_cast<ZDL_Obj>(5));
}

}  // namespace
