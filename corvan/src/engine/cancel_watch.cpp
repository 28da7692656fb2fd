/*
 * Polls the registered cancel flags from one shared thread and sets `abort` in the cookie paired
 * with a raised flag. A CancelWatch adds its pair when built and removes it when destroyed, so
 * flag and cookie must outlive it. One mutex guards the list of pairs.
 */
#include "engine/cancel_watch.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace corvan::engine {

namespace {

/// One thread polls every flag that a drawing registered; the engine itself reads only its cookies.
class Watcher {
public:
    void Add(const volatile bool* flag, fz_cookie* cookie) {
        std::lock_guard lock(m_mutex);
        m_watched.emplace_back(flag, cookie);
        if (!m_started) {
            m_started = true;
            std::thread([this] { Run(); }).detach();
        }
        m_wake.notify_one();
    }
    void Remove(fz_cookie* cookie) {
        std::lock_guard lock(m_mutex);
        // Cookies are written by the thread only under the mutex, so after this it no longer
        // touches this one.
        std::erase_if(m_watched, [&](const auto& entry) { return entry.second == cookie; });
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_watched.empty(); });
            for (auto& [flag, cookie] : m_watched) {
                if (__atomic_load_n(flag, __ATOMIC_RELAXED)) __atomic_store_n(&cookie->abort, 1, __ATOMIC_RELAXED);
            }
            // Waiting releases the mutex, which lets Add and Remove in between polls.
            m_wake.wait_for(lock, std::chrono::milliseconds(2));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::pair<const volatile bool*, fz_cookie*>> m_watched;
    bool m_started = false;
};

Watcher& TheWatcher() {
    static auto* watcher = new Watcher;  // never destroyed: its thread runs until the process ends
    return *watcher;
}

}  // namespace

CancelWatch::CancelWatch(const volatile bool* flag, fz_cookie* cookie) : m_flag(flag), m_cookie(cookie) {
    if (m_flag == nullptr) return;
    // A flag already raised counts at once, without waiting for a poll.
    if (__atomic_load_n(m_flag, __ATOMIC_RELAXED)) m_cookie->abort = 1;
    TheWatcher().Add(m_flag, m_cookie);
}

CancelWatch::~CancelWatch() {
    if (m_flag != nullptr) TheWatcher().Remove(m_cookie);
}

}  // namespace corvan::engine
