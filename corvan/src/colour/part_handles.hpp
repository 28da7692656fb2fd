// The handles that a resource hands out for its parts (an alternate space, a tint function, a shading).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/handles.hpp"

namespace corvan {

/// One handle for each part, made on first request, owned by the resource's handle.
class PartHandles {
public:
    template <class Handle, class Owner>
    Handle Get(int slot, Owner owner, std::shared_ptr<typename HandleObject<Handle>::type> part) {
        std::lock_guard lock(m_mutex);
        if (slot < int(m_handles.size()) && m_handles[size_t(slot)] != 0) {
            const auto handle = reinterpret_cast<Handle>(uintptr_t(m_handles[size_t(slot)]));
            if (Alive<Handle>(handle)) return handle;
        }
        const Handle handle = Register<Handle>(std::move(part), owner);
        if (slot >= int(m_handles.size())) m_handles.resize(size_t(slot) + 1, 0);
        m_handles[size_t(slot)] = HandleValue(handle);
        return handle;
    }

private:
    template <class Handle>
    static bool Alive(Handle handle) {
        try {
            Resolve(handle);
            return true;
        } catch (const Error&) {
            return false;
        }
    }
    std::mutex m_mutex;
    std::vector<uint64_t> m_handles;
};

}  // namespace corvan
