// Date strings of ISO 32000 ("D:YYYYMMDDHHmmSSOHH'mm'") and the date record of the flat interface.
#pragma once

#include <string>

#include "corvan/core.h"

namespace corvan {

/// Whether every field lies in its range: a month of 1 to 12, a day that the month has, a relation of 0, '+', '-'
/// or 'Z', and so on.
bool IsValidDate(const ZDL_Date& date);
/// Reads a date string. Fields that the string leaves out take the defaults of ISO 32000 (month and day 1, the
/// rest 0, relation unknown); what cannot be read gives a date of zeros.
ZDL_Date ParseDate(const std::string& text);
/// Writes a valid date as a date string; an invalid one is an error.
std::string FormatDate(const ZDL_Date& date);

}  // namespace corvan
