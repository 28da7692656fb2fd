// Handle strings and docIds, and the argument readers.
#include "core/handles.h"

#include <gtest/gtest.h>

#include "core/arguments.h"

namespace {

using zandrel::HexStringToHandle;
using zandrel::IsHexString;
using zandrel::ParseDocId;
using zandrel::ToHexString;

TEST(Handles, ToHexString) {
    EXPECT_EQ(ToHexString(0), "0");
    EXPECT_EQ(ToHexString(255), "ff");
    EXPECT_EQ(ToHexString(UINT64_MAX), "ffffffffffffffff");
}

// The text is read with the rules of strtoll in base 16: leading spaces are skipped, a sign and a
// 0x prefix are optional, reading stops at the first character that is no hex digit, and no digits
// at all give 0 instead of an error.
TEST(Handles, HexStringToHandleReadsAsStrtoll) {
    EXPECT_EQ(HexStringToHandle("ff"), 255u);
    EXPECT_EQ(HexStringToHandle("FF"), 255u);
    EXPECT_EQ(HexStringToHandle("0xff"), 255u);
    EXPECT_EQ(HexStringToHandle("0XfF"), 255u);
    EXPECT_EQ(HexStringToHandle("  ff"), 255u);
    EXPECT_EQ(HexStringToHandle("ffz"), 255u);
    EXPECT_EQ(HexStringToHandle(""), 0u);
    EXPECT_EQ(HexStringToHandle("z"), 0u);
    EXPECT_EQ(HexStringToHandle("0x"), 0u);
    // The sign is applied to a signed value, which is then taken as unsigned, so -1 comes out with
    // all 64 bits set.
    EXPECT_EQ(HexStringToHandle("-1"), UINT64_MAX);
    EXPECT_EQ(HexStringToHandle("+10"), 16u);
    EXPECT_EQ(HexStringToHandle("7fffffffffffffff"), static_cast<uint64_t>(INT64_MAX));
    // Positive input is clamped, not wrapped: this is 2^63, one above INT64_MAX, and a longer
    // number ends at the same limit.
    EXPECT_EQ(HexStringToHandle("8000000000000000"), static_cast<uint64_t>(INT64_MAX));
    EXPECT_EQ(HexStringToHandle("10000000000000000"), static_cast<uint64_t>(INT64_MAX));
    // Exactly INT64_MIN, whose bits read as unsigned are 2^63. The next value is far below it and
    // is clamped to the same result.
    EXPECT_EQ(HexStringToHandle("-8000000000000000"), uint64_t{1} << 63);
    EXPECT_EQ(HexStringToHandle("-ffffffffffffffffff"), uint64_t{1} << 63);
}

// A docId is stricter than a handle: digits only, with no prefix, space or sign. It compares by
// value, so case and leading zeros make no difference.
TEST(Handles, DocIds) {
    EXPECT_TRUE(IsHexString("1aF"));
    EXPECT_FALSE(IsHexString(""));
    EXPECT_FALSE(IsHexString("0x1"));
    EXPECT_FALSE(IsHexString(" 1"));
    EXPECT_FALSE(IsHexString("-1"));
    EXPECT_EQ(ParseDocId("1A"), 26u);
    EXPECT_EQ(ParseDocId("001a"), 26u);
    EXPECT_EQ(ParseDocId("ffffffffffffffff"), UINT64_MAX);
    // The limit is on the value, not on the length, so surplus leading zeros are accepted.
    EXPECT_EQ(ParseDocId("00000000000000000000001"), 1u);
    // 2^64 is one more than 64 bits hold. The result is then no value, where a handle would be
    // clamped.
    EXPECT_FALSE(ParseDocId("10000000000000000"));
    EXPECT_FALSE(ParseDocId("0x1"));
}

TEST(Arguments, ReadersNameTheKeyAndTheKind) {
    WorkerDictionary data;
    data.set("n", "seven");
    data.set("s", 7);
    data.set("b", 1);
    data.set("h", 5);
    data.set("nul", nullptr);
    // Returns the text of the error, or "no error" if the reader returns, so a reader that wrongly
    // accepts its argument fails the comparison with a readable message.
    auto message = [](auto read) -> std::string {
        try {
            read();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { zandrel::RequireNumber(data, "n"); }), "Argument \"n\" must be a number");
    EXPECT_EQ(message([&] { zandrel::RequireString(data, "s"); }), "Argument \"s\" must be a string");
    EXPECT_EQ(message([&] { zandrel::RequireString(data, "missing"); }), "Argument \"missing\" must be a string");
    EXPECT_EQ(message([&] { zandrel::RequireBool(data, "b"); }), "Argument \"b\" must be a boolean");
    EXPECT_EQ(message([&] { zandrel::RequireArray(data, "s"); }), "Argument \"s\" must be an array");
    EXPECT_EQ(message([&] { zandrel::RequireDictionary(data, "s"); }), "Argument \"s\" must be a dictionary");
    EXPECT_EQ(message([&] { zandrel::RequireArrayBuffer(data, "s"); }), "Argument \"s\" must be an ArrayBuffer");
    EXPECT_EQ(message([&] { zandrel::RequireHandle(data, "h"); }), "Argument \"h\" must be a handle string");
    // A missing key is refused here, while an explicit null is accepted below and gives an empty
    // result.
    EXPECT_EQ(message([&] { zandrel::RequireRecordOrNull(data, "missing"); }),
              "Argument \"missing\" must be a dictionary");
    EXPECT_EQ(zandrel::RequireNumber(data, "missing"), 0.0);
    EXPECT_EQ(zandrel::RequireNumber(data, "nul"), 0.0);
    EXPECT_FALSE(zandrel::RequireBool(data, "nul"));
    EXPECT_FALSE(zandrel::OptionalString(data, "nul"));
    EXPECT_FALSE(zandrel::RequireRecordOrNull(data, "nul"));
}

TEST(Arguments, StringsKeepEveryByteAndCStringsRefuseZero) {
    WorkerDictionary data;
    // The length is given because construction from the bare literal would stop at the zero after
    // "a".
    data.set("t", WorkerVar(std::string("a\0b", 3)));
    EXPECT_EQ(zandrel::RequireString(data, "t").size(), 3u);
    EXPECT_THROW(zandrel::RequireCString(data, "t"), std::invalid_argument);
}

}  // namespace
