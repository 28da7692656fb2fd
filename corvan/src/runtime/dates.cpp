/*
 * Turns date texts into records and back. Parse reads from left to right, gives missing parts
 * their defaults and leaves the ranges to IsValid. Format writes a record that is already valid,
 * and Now builds one from the local clock.
 */
#include "runtime/dates.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <initializer_list>

namespace corvan::dates {

namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

/// Reads `digits` digits at `at` into `value`; false, and nothing read, when they are not all there.
bool Digits(std::string_view text, size_t& at, size_t digits, int& value) {
    if (at + digits > text.size()) return false;
    int read = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[at + i]))) return false;
        read = read * 10 + (text[at + i] - '0');
    }
    value = read;
    at += digits;
    return true;
}

}  // namespace

std::optional<ZDL_Date> Parse(std::string_view text) {
    if (text.substr(0, 2) == "D:") text.remove_prefix(2);
    size_t at = 0;
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, offset_hours = 0, offset_minutes = 0;
    if (!Digits(text, at, 4, year)) return std::nullopt;
    // Each part needs the one before it.
    for (int* part : {&month, &day, &hour, &minute, &second}) {
        // Digits does not move on failure, so a half part stays in the text and is refused below:
        // "20241" gives the year 2024 and leaves "1" over.
        if (!Digits(text, at, 2, *part)) break;
    }
    char relation = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-' || text[at] == 'Z')) {
        relation = text[at++];
        // Offset minutes are read only after an apostrophe. "+05'30" gives 5 and 30, "+05" gives 5
        // and 0, and "+0530" is refused because "30" is left over.
        if (Digits(text, at, 2, offset_hours) && at < text.size() && text[at] == '\'') {
            ++at;
            Digits(text, at, 2, offset_minutes);
            if (at < text.size() && text[at] == '\'') ++at;
        }
    }
    if (at != text.size()) return std::nullopt;
    // Two digits give at most 99, which fits an int8_t, so no value wraps into range before
    // IsValid sees it.
    ZDL_Date date{uint16_t(year), int8_t(month),    int8_t(day),          int8_t(hour),           int8_t(minute),
                  int8_t(second), int8_t(relation), int8_t(offset_hours), int8_t(offset_minutes), nullptr};
    if (!IsValid(date)) return std::nullopt;
    return date;
}

bool IsValid(const ZDL_Date& date) {
    if (date.year > 9999 || date.month < 1 || date.month > 12) return false;
    // The month must have passed its check first, since DaysIn uses it as an index. 29 February
    // passes for 2024 but not for 2023, which has 28 days there.
    if (date.day < 1 || date.day > DaysIn(date.year, date.month)) return false;
    if (date.hour < 0 || date.hour > 23 || date.minute < 0 || date.minute > 59) return false;
    if (date.second < 0 || date.second > 59) return false;
    if (date.UT == '+' || date.UT == '-') {
        return date.UT_hour >= 0 && date.UT_hour <= 23 && date.UT_minutes >= 0 && date.UT_minutes <= 59;
    }
    // Without a sign the offset must be zero, so "Z00'00" passes and "Z01" does not.
    return (date.UT == 0 || date.UT == 'Z') && date.UT_hour == 0 && date.UT_minutes == 0;
}

std::string Format(const ZDL_Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    std::string written = text;
    if (date.UT == 'Z') {
        written += 'Z';
    } else if (date.UT == '+' || date.UT == '-') {
        std::snprintf(text, sizeof text, "%c%02d'%02d", date.UT, date.UT_hour, date.UT_minutes);
        written += text;
    }
    return written;
}

ZDL_Date Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    // The sign is kept apart so that hours and minutes both come out positive: -210 minutes become
    // '-', 3 and 30.
    const long size = offset < 0 ? -offset : offset;
    return {uint16_t(local.tm_year + 1900), int8_t(local.tm_mon + 1), int8_t(local.tm_mday), int8_t(local.tm_hour),
            int8_t(local.tm_min),
            // A leap second is written as the last second of its minute.
            int8_t(local.tm_sec > 59 ? 59 : local.tm_sec),
            int8_t(offset == 0  ? 'Z'
                   : offset < 0 ? '-'
                                : '+'),
            int8_t(size / 60), int8_t(size % 60), nullptr};
}

}  // namespace corvan::dates
