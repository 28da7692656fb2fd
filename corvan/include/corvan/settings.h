// Library-wide settings: start-up and the switches that act on every document.
#pragma once

#include "corvan/core.h"

/// Starts the library. `options` is empty or a JSON object; the library knows no option yet, so any key is an
/// error. Calling it again is harmless.
ZDL_API ZDL_Exception ZDL_CorvanInitializeEx(const char* options);
/// The library's version as major + minor / 10.
ZDL_API ZDL_Exception ZDL_CorvanGetVersion(double* result);
