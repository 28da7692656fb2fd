// Dates as ISO 32000 writes them: D:YYYYMMDDHHmmSSOHH'mm, where every part after the year may be left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "corvan/core.h"

namespace corvan::dates {

/// The date a text gives, or none when it is no date. The prefix "D:" and the apostrophe after the minutes of
/// the offset may be missing, as older writers leave them out.
std::optional<ZDL_Date> Parse(std::string_view text);
/// The text of a valid date, its offset included when it has one.
std::string Format(const ZDL_Date& date);
/// Every field within its range, the day within its month, and an offset only after '+' or '-'.
bool IsValid(const ZDL_Date& date);
/// Now, in local time with the local offset.
ZDL_Date Now();

}  // namespace corvan::dates
