/*
 * Keeps one list of numbers for the whole process behind a mutex. Add leaves out duplicates, and
 * Known returns a copy, so callers can walk it without the lock while others add.
 */
#include "runtime/custom_handlers.hpp"

#include <algorithm>
#include <mutex>

namespace corvan::custom_handlers {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<uint32_t>& Ids() {
    static std::vector<uint32_t> ids;
    return ids;
}

}  // namespace

void Add(uint32_t id) {
    std::lock_guard lock(Mutex());
    if (std::find(Ids().begin(), Ids().end(), id) == Ids().end()) Ids().push_back(id);
}

std::vector<uint32_t> Known() {
    std::lock_guard lock(Mutex());
    return Ids();
}

std::string PasswordOf(uint32_t id) {
    return "custom security handler " + std::to_string(id);
}

}  // namespace corvan::custom_handlers
