/*
 * Converts between PDF date strings and ZDL_Date records. IsValidDate is the gate in both
 * directions: ParseDate turns a result that fails it into a record of zeros, and FormatDate
 * throws. The record of zeros has month 0 and is itself invalid, so an unreadable date cannot be
 * written back by mistake.
 */
#include "document/date_text.hpp"

#include <cctype>
#include <cstdio>

#include "runtime/errors.hpp"

namespace corvan {

namespace {

bool IsLeap(int year) {
    // 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
    // The month must be 1 to 12, as it indexes the table. IsValidDate tests it before it calls
    // this.
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

/// Reads `width` digits at `at` into `value`; false, and nothing read, when they are not all there.
bool Digits(const std::string& text, size_t& at, size_t width, int& value) {
    if (at + width > text.size()) return false;
    int read = 0;
    for (size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        read = read * 10 + (c - '0');
    }
    // Set only after all digits have passed, so a field that fails keeps the default ParseDate
    // gave it.
    value = read;
    at += width;
    return true;
}

}  // namespace

bool IsValidDate(const ZDL_Date& d) {
    if (d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return false;
    if (d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59) return false;
    if (d.UT != 0 && d.UT != '+' && d.UT != '-' && d.UT != 'Z') return false;
    return d.UT_hour >= 0 && d.UT_hour <= 23 && d.UT_minutes >= 0 && d.UT_minutes <= 59;
}

ZDL_Date ParseDate(const std::string& text) {
    size_t at = text.compare(0, 2, "D:") == 0 ? 2 : 0;
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, ut_hour = 0, ut_minutes = 0;
    if (!Digits(text, at, 4, year)) return ZDL_Date{};
    // Each later field is optional, but only after all those before it.
    for (int* field : {&month, &day, &hour, &minute, &second}) {
        // "D:202403" reads month 3 and stops at the day, which stays 1, with the time at 0.
        if (!Digits(text, at, 2, *field)) break;
    }
    char relation = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-' || text[at] == 'Z')) {
        relation = text[at++];
        if (relation != 'Z' && Digits(text, at, 2, ut_hour)) {
            // The apostrophe may be missing: +05'30' and +0530 read alike.
            if (at < text.size() && text[at] == '\'') ++at;
            Digits(text, at, 2, ut_minutes);
        }
    }
    // The casts lose nothing: two digits give at most 99, four at most 9999.
    ZDL_Date date{uint16_t(year),   int8_t(month),   int8_t(day),          int8_t(hour),
                  int8_t(minute),   int8_t(second),  int8_t(relation),     int8_t(ut_hour),
                  int8_t(ut_minutes), nullptr};
    return IsValidDate(date) ? date : ZDL_Date{};
}

std::string FormatDate(const ZDL_Date& d) {
    if (!IsValidDate(d)) throw Error("The date is not valid");
    char text[32];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    std::string result = text;
    if (d.UT == 'Z') {
        result += 'Z';
    } else if (d.UT != 0) {
        std::snprintf(text, sizeof text, "%c%02d'%02d'", d.UT, d.UT_hour, d.UT_minutes);
        result += text;
    }
    return result;
}

}  // namespace corvan
