// Files written so that a failure or a kill leaves the old file whole.
#pragma once

#include <string>
#include <string_view>

namespace corvan {

/// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace corvan
