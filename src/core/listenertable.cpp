/*
 * Keeps at most one listener for each event name and makes every change and lookup under one
 * mutex. A listener is closed before it leaves the map, so Signal, which wakes under the same
 * mutex, cannot reach a closed one.
 */
#include "core/listenertable.h"

namespace zandrel {

void ListenerTable::Set(const std::string& event, std::shared_ptr<Listener> listener) {
    std::lock_guard lock(m_mutex);
    ++m_version;
    // A listener refused after sealing is still closed here, since the table will not hold it to
    // close it later.
    if (m_sealed) {
        listener->Close();
        return;
    }
    auto& slot = m_listeners[event];
    if (slot) slot->Close();
    slot = std::move(listener);
}

bool ListenerTable::Remove(const std::string& event) {
    std::lock_guard lock(m_mutex);
    const auto found = m_listeners.find(event);
    if (found == m_listeners.end()) return false;
    ++m_version;
    found->second->Close();
    m_listeners.erase(found);
    return true;
}

void ListenerTable::RemoveAll() {
    std::lock_guard lock(m_mutex);
    ++m_version;
    for (auto& entry : m_listeners) entry.second->Close();
    m_listeners.clear();
}

void ListenerTable::Seal() {
    std::lock_guard lock(m_mutex);
    ++m_version;
    for (auto& entry : m_listeners) entry.second->Close();
    m_listeners.clear();
    m_sealed = true;
}

std::shared_ptr<Listener> ListenerTable::Find(const std::string& event) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_listeners.find(event);
    return found == m_listeners.end() ? nullptr : found->second;
}

void ListenerTable::Signal(const std::string& event) const {
    // Held across Wake, so that no Close can fall between finding the listener and waking it.
    std::lock_guard lock(m_mutex);
    const auto found = m_listeners.find(event);
    if (found != m_listeners.end()) found->second->Wake();
}

}  // namespace zandrel
