/*
 * Keeps two process-wide settings in atomics, so threads can read and change them without a lock.
 * A Flate level is checked before it is stored, so readers only ever see 0 to 9.
 */
#include "runtime/settings.hpp"

#include <atomic>
#include <string>

#include "runtime/errors.hpp"

namespace corvan::settings {

namespace {
std::atomic<int> flate_level{kDefaultFlateLevel};
std::atomic<bool> javascript{true};
}  // namespace

bool JavaScriptEnabled() {
    return javascript.load();
}

void EnableJavaScript(bool enable) {
    javascript.store(enable);
}

int FlateLevel() {
    return flate_level.load(std::memory_order_relaxed);
}

void SetFlateLevel(int level) {
    if (level < 0 || level > 9) {
        throw Error("Unknown Flate compression level " + std::to_string(level) + ": it must lie from 0 to 9");
    }
    flate_level.store(level, std::memory_order_relaxed);
}

}  // namespace corvan::settings
