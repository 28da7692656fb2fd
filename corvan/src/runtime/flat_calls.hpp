// The few shapes that the body of a flat function takes, each one error trap: every family builds on these rather
// than on wrappers of its own.
#pragma once

#include <mutex>
#include <utility>

#include "runtime/errors.hpp"
#include "runtime/handles.hpp"

namespace corvan {

/// Stores what `make` gives in `*result`; a null `result` is refused before `make` runs.
template <class T, class Make>
ZDL_Exception Answer(T* result, Make&& make, const char* name = "result") noexcept {
    return Guard([&] {
        auto& out = Out(result, name);
        out = make();
    });
}

/// Stores in `*result` what `read` gives of the object behind `handle`.
template <class Handle, class T, class Read>
ZDL_Exception Query(Handle handle, T* result, Read&& read, const char* name = "result") noexcept {
    return Guard([&] {
        auto& out = Out(result, name);
        out = read(*Resolve(handle));
    });
}

/// Runs `edit` on the object behind `handle`.
template <class Handle, class Edit>
ZDL_Exception Change(Handle handle, Edit&& edit) noexcept {
    return Guard([&] { edit(*Resolve(handle)); });
}

/// Runs `edit` on the object behind `handle` while holding that object's own mutex, for objects that several
/// callers may share between threads.
template <class Handle, class Edit>
ZDL_Exception ChangeLocked(Handle handle, Edit&& edit) noexcept {
    return Guard([&] {
        const auto object = Resolve(handle);
        std::lock_guard lock(object->mutex);
        edit(*object);
    });
}

/// Runs `edit` on one member of the object behind `handle` (its settings, say) under that object's own mutex.
template <class Handle, class Member, class Edit>
ZDL_Exception ChangeLocked(Handle handle, Member member, Edit&& edit) noexcept {
    return Guard([&] {
        const auto object = Resolve(handle);
        std::lock_guard lock(object->mutex);
        edit((*object).*member);
    });
}

/// Stores in `*result` what `read` gives of the object behind `handle`, read under that object's own mutex.
template <class Handle, class T, class Read>
ZDL_Exception QueryLocked(Handle handle, T* result, Read&& read, const char* name = "result") noexcept {
    return Guard([&] {
        auto& out = Out(result, name);
        const auto object = Resolve(handle);
        std::lock_guard lock(object->mutex);
        out = read(*object);
    });
}

/// Gives `handle` itself in `*result` once `check` has found it live: the copy of a handle that stands for an object
/// of a document is the same handle.
template <class Handle, class Check>
ZDL_Exception CopyHandle(Handle handle, Handle* result, Check&& check, const char* name = "result") noexcept {
    return Guard([&] {
        auto& out = Out(result, name);
        check(handle);
        out = handle;
    });
}

}  // namespace corvan
