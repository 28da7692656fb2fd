/*
 * Keeps the library's objects in slots of one process-wide table and gives out 64-bit handles that
 * hold a slot number and a generation. Lookups take the lock shared and changes take it
 * exclusively; both check the handle against its slot before using it. Slots also form ownership
 * trees: ending one ends its whole subtree, frees the slots for reuse and raises their
 * generations, so that old handles no longer match.
 */
#include "runtime/handles.hpp"

#include <mutex>

namespace corvan {

namespace {
// The low half counts slots from 1, so 0 can mean no object: handle 0x0000000300000005 is
// generation 3 of m_entries[4].
uint32_t IndexOf(uint64_t handle) {
    return uint32_t(handle & 0xFFFFFFFFu);
}
uint32_t GenerationOf(uint64_t handle) {
    return uint32_t(handle >> 32);
}
}  // namespace

HandleTable& HandleTable::Instance() {
    // Never destroyed: threads that outlive the main function may still look handles up.
    static auto* table = new HandleTable;
    return *table;
}

uint64_t HandleTable::Add(const char* handle_class, std::shared_ptr<void> object, uint64_t owner) {
    std::unique_lock lock(m_mutex);
    // The owner is checked before a slot is taken, so a bad owner leaves the table unchanged.
    if (owner != 0) Live(owner, nullptr);
    const uint32_t owner_index = IndexOf(owner);
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_entries.size() >= UINT32_MAX - 1) throw Error("Too many objects are open");
        m_entries.emplace_back();
        index = uint32_t(m_entries.size());
    }
    Entry& entry = m_entries[index - 1];
    entry.handle_class = handle_class;
    entry.object = std::move(object);
    entry.owner = owner_index;
    if (owner_index != 0) m_entries[owner_index - 1].owned.push_back(index);
    return uint64_t(entry.generation) << 32 | index;
}

// The caller must hold m_mutex, also while it uses the returned reference, since a growing table
// moves its entries. A null handle_class accepts any class.
const HandleTable::Entry& HandleTable::Live(uint64_t handle, const char* handle_class) const {
    const std::string expected = handle_class ? std::string("a ") + handle_class : std::string("an object");
    if (handle == 0) throw Error("The handle is null where " + expected + " is needed");
    const uint32_t index = IndexOf(handle);
    if (index == 0 || index > m_entries.size())
        throw Error("The handle is not one of the library's: " + expected + " is needed");
    const Entry& entry = m_entries[index - 1];
    if (entry.generation != GenerationOf(handle) || !entry.object) {
        throw Error("The handle's object has been destroyed: " + expected + " is needed");
    }
    // Compares the pointers, not the text: lookups have to pass the same string object that Add
    // was given.
    if (handle_class && entry.handle_class != handle_class) {
        throw Error(std::string("The handle is a ") + entry.handle_class + " where " + expected + " is needed");
    }
    return entry;
}

std::shared_ptr<void> HandleTable::Find(uint64_t handle, const char* handle_class) const {
    std::shared_lock lock(m_mutex);
    // The shared_ptr is copied under the lock, so the object outlives a Remove that follows.
    return Live(handle, handle_class).object;
}

bool HandleTable::IsOfClass(uint64_t handle, const char* handle_class) const {
    std::shared_lock lock(m_mutex);
    const uint32_t index = IndexOf(handle);
    if (handle == 0 || index == 0 || index > m_entries.size()) return false;
    const Entry& entry = m_entries[index - 1];
    return entry.generation == GenerationOf(handle) && entry.object && entry.handle_class == handle_class;
}

void HandleTable::Remove(uint64_t handle, const char* handle_class) {
    std::vector<std::shared_ptr<void>> dropped;  // destroyed after the lock is released
    {
        std::unique_lock lock(m_mutex);
        Live(handle, handle_class);
        const uint32_t index = IndexOf(handle);
        // Release does not touch the owner's list; an index left there would later end whatever
        // object had reused the slot.
        if (const uint32_t owner = m_entries[index - 1].owner; owner != 0) {
            auto& siblings = m_entries[owner - 1].owned;
            std::erase(siblings, index);
        }
        Release(index, dropped);
    }
}

void HandleTable::SetOwner(uint64_t handle, const char* handle_class, uint64_t owner) {
    std::unique_lock lock(m_mutex);
    Live(handle, handle_class);
    const uint32_t index = IndexOf(handle);
    uint32_t owner_index = 0;
    if (owner != 0) {
        Live(owner, nullptr);
        owner_index = IndexOf(owner);
        // An entry that ended with one of its own would never end.
        for (uint32_t at = owner_index; at != 0; at = m_entries[at - 1].owner) {
            // If 1 owns 2, giving 1 to 2 walks from 2 to 1 and stops here, before any link has
            // changed.
            if (at == index) throw Error("An object cannot belong to one of its own parts");
        }
    }
    Entry& entry = m_entries[index - 1];
    if (entry.owner != 0) std::erase(m_entries[entry.owner - 1].owned, index);
    entry.owner = owner_index;
    if (owner_index != 0) m_entries[owner_index - 1].owned.push_back(index);
}

void HandleTable::Release(uint32_t index, std::vector<std::shared_ptr<void>>& dropped) {
    Entry& entry = m_entries[index - 1];
    // Saved first, because the reset below empties the entry and the children are still to be
    // released.
    std::vector<uint32_t> owned = std::move(entry.owned);
    dropped.push_back(std::move(entry.object));
    entry = Entry{entry.generation + 1};
    m_free.push_back(index);
    for (uint32_t child : owned) Release(child, dropped);
}

}  // namespace corvan
