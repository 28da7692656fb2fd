// The handle table: every object the library hands out is an entry (index, generation, class), never an address.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/errors.hpp"

namespace corvan {

/// Which C++ class stands behind a handle type. Each family specialises it for its own handles.
template <class Handle>
struct HandleObject;

template <class Handle>
constexpr const char* ClassOf() {
    return std::remove_pointer_t<Handle>::kHandleClass;
}

class HandleTable {
public:
    static HandleTable& Instance();

    /// Registers `object`; with an owner, the entry ends when the owner's does.
    uint64_t Add(const char* handle_class, std::shared_ptr<void> object, uint64_t owner);
    /// The object of a live handle of that class; anything else is an error naming the class expected.
    std::shared_ptr<void> Find(uint64_t handle, const char* handle_class) const;
    /// Whether `handle` is a live handle of that class.
    bool IsOfClass(uint64_t handle, const char* handle_class) const;
    /// Ends the entry and every entry it owns. Calls in progress keep their objects alive.
    void Remove(uint64_t handle, const char* handle_class);
    /// Makes the entry end with `owner`'s (a live handle of any class), or with nobody's when `owner` is 0.
    void SetOwner(uint64_t handle, const char* handle_class, uint64_t owner);

private:
    struct Entry {
        uint32_t generation = 1;
        const char* handle_class = nullptr;
        std::shared_ptr<void> object;
        uint32_t owner = 0;  // index + 1 of the owning entry, or 0
        std::vector<uint32_t> owned;
    };
    const Entry& Live(uint64_t handle, const char* handle_class) const;
    void Release(uint32_t index, std::vector<std::shared_ptr<void>>& dropped);

    mutable std::shared_mutex m_mutex;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_free;
};

template <class Handle>
uint64_t HandleValue(Handle handle) {
    return uint64_t(reinterpret_cast<uintptr_t>(handle));
}

/// A new handle for `object`, owned by `owner` (a handle of any class, or null).
template <class Handle, class Owner = std::nullptr_t>
Handle Register(std::shared_ptr<typename HandleObject<Handle>::type> object, Owner owner = nullptr) {
    const uint64_t value = HandleTable::Instance().Add(ClassOf<Handle>(), std::move(object), HandleValue(owner));
    return reinterpret_cast<Handle>(uintptr_t(value));
}

/// The object behind a handle argument: an invented, dead, null or wrong-class handle is an error.
template <class Handle>
std::shared_ptr<typename HandleObject<Handle>::type> Resolve(Handle handle) {
    using Object = typename HandleObject<Handle>::type;
    return std::static_pointer_cast<Object>(HandleTable::Instance().Find(HandleValue(handle), ClassOf<Handle>()));
}

/// Gives the entry of `handle` to `owner`, or back to nobody when `owner` is null.
template <class Handle, class Owner>
void SetOwner(Handle handle, Owner owner) {
    HandleTable::Instance().SetOwner(HandleValue(handle), ClassOf<Handle>(), HandleValue(owner));
}

template <class Handle>
void Unregister(Handle handle) {
    HandleTable::Instance().Remove(HandleValue(handle), ClassOf<Handle>());
}

}  // namespace corvan
