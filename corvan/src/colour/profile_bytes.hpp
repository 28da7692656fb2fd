// Where the bytes of an ICC profile come from: a file or a filter.
#pragma once

#include <string>

#include "corvan/core.h"

namespace corvan {

/// The bytes of the file at `path`.
std::string ProfileFromFile(const std::string& path);
/// The rest of what an input filter holds.
std::string ProfileFromFilter(ZDL_Filter filter);

}  // namespace corvan
