// The calls that the dictionary-backed handles of the structure tree (the root, role and class maps, attribute
// objects) share: making one of a dictionary and asking for its dictionary.
#pragma once

#include "objects/dict_handles.hpp"
#include "objects/node_access.hpp"
#include "runtime/flat_calls.hpp"

namespace corvan::structure {

/// The handle of a dictionary of the structure tree; anything else is refused.
template <class Handle>
ZDL_Exception MapCreate(ZDL_Obj dict, Handle* result) {
    return Answer(result, [&] {
        if (!access::IsDict(dict)) throw Error("The object is not a dictionary");
        return HandleFor<Handle>(dict);
    });
}

/// Whether the handle stands for a dictionary.
template <class Handle>
ZDL_Exception IsDictHandle(Handle handle, bool* result) {
    return Guard([&] { Out(result, "result") = handle != nullptr && access::IsDict(ObjOf(handle)); });
}

/// The object behind the handle.
template <class Handle>
ZDL_Exception SDFObj(Handle handle, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjOf(handle); });
}

}  // namespace corvan::structure
