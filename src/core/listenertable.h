// The table of event listeners, guarded by one mutex so that any thread may signal a listener while
// the JavaScript thread installs, replaces or removes one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zandrel {

/// One installed listener: a waker that any thread can signal, closed on the JavaScript thread.
class Listener {
public:
    virtual ~Listener() = default;
    /// Asks the JavaScript thread to deliver the event's queued messages. Called under the table's mutex.
    virtual void Wake() = 0;
    /// Closes the waker for good; called once, on the JavaScript thread, under the table's mutex.
    virtual void Close() = 0;
};

class ListenerTable {
public:
    ListenerTable() = default;
    ListenerTable(const ListenerTable&) = delete;
    ListenerTable& operator=(const ListenerTable&) = delete;
    ~ListenerTable() { RemoveAll(); }

    /// Installs the listener for the event, closing the one it replaces. After Seal, closes the new one instead.
    void Set(const std::string& event, std::shared_ptr<Listener> listener);
    /// Closes and forgets the event's listener; false when there was none.
    bool Remove(const std::string& event);
    /// Closes and forgets every listener.
    void RemoveAll();
    /// Removes every listener and refuses new ones: the host environment is going away.
    void Seal();
    /// The event's listener, or null.
    std::shared_ptr<Listener> Find(const std::string& event) const;
    /// Wakes the event's listener, if there is one. Any thread.
    void Signal(const std::string& event) const;
    /// Changes with every Set, Remove, RemoveAll and Seal, so that the JavaScript thread, which alone makes them,
    /// can tell whether a listener it found is still the one installed without looking again.
    uint64_t Version() const noexcept { return m_version.load(std::memory_order_relaxed); }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Listener>> m_listeners;
    bool m_sealed = false;
    std::atomic<uint64_t> m_version{0};
};

}  // namespace zandrel
