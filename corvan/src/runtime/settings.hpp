// The library-wide settings that code anywhere in the library reads.
#pragma once

namespace corvan::settings {

/// The zlib level, 0 to 9, for every stream that the library compresses.
int FlateLevel();
/// Refuses a level outside 0 to 9.
void SetFlateLevel(int level);

inline constexpr int kDefaultFlateLevel = 6;

/// Whether document scripts run; on at the start.
bool JavaScriptEnabled();
void EnableJavaScript(bool enable);

}  // namespace corvan::settings
