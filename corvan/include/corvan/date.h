// Dates of ISO 32000, which a document keeps as strings: D:YYYYMMDDHHmmSSOHH'mm.
#pragma once

#include "corvan/core.h"

/// A date without an offset from Universal Time, attached to nothing. It is not checked: see ZDL_DateIsValid.
ZDL_API ZDL_Exception ZDL_DateInit(uint16_t year, int8_t month, int8_t day, int8_t hour, int8_t minute, int8_t second,
                                   ZDL_Date* date);
/// True when every field lies within its range (year 0 to 9999, the day within its month, an offset only after
/// '+' or '-').
ZDL_API ZDL_Exception ZDL_DateIsValid(const ZDL_Date* date, bool* result);
/// Reads the date that the string object `d` holds and attaches `date` to it; a string that is no date is an error.
ZDL_API ZDL_Exception ZDL_DateAttach(ZDL_Date* date, ZDL_Obj d);
/// Writes `date` into the string object `d`, or, when `d` is null, into the one it is attached to; false when there
/// is neither. The object is then the one `date` is attached to. An invalid date is an error.
ZDL_API ZDL_Exception ZDL_DateUpdate(ZDL_Date* date, ZDL_Obj d, bool* result);
/// Now, in local time with its offset from Universal Time; the attachment stays.
ZDL_API ZDL_Exception ZDL_DateSetCurrentTime(ZDL_Date* date);
