// The library's own messages. They go nowhere unless a log level asks for them, never to the host by default.
#pragma once

#include <string>
#include <string_view>

#include "corvan/settings.h"

namespace corvan::log {

/// Refuses an unknown level.
void SetLevel(ZDL_LogLevel level);
ZDL_LogLevel Level();
/// Sends the messages to the end of this file from now on; an empty path means the standard error stream.
void SetFile(const std::string& path);

/// Writes one line when the level asks for messages of this kind.
void Write(ZDL_LogLevel kind, std::string_view text) noexcept;

}  // namespace corvan::log
