// Handles that stand for one object of a document (an action, a destination, an outline item): the handle of a
// class is made once for each object and ends with the document.
#pragma once

#include <memory>

#include "objects/obj.hpp"

namespace corvan {

struct ObjectRef {
    std::shared_ptr<ObjNode> node;
    ZDL_Obj obj;
    /// For a go-to action that stands for a destination kept in another form (an outline item's /Dest, an
    /// /OpenAction array), the key of `obj`'s entry that holds the destination; such an action has no dictionary.
    const char* destination_key = nullptr;
};

/// The one handle of class `Handle` for `obj`. `variant` tells apart handles of one class made for one object in
/// different ways.
template <class Handle>
Handle HandleFor(ZDL_Obj obj, uint64_t variant = 0) {
    auto node = Resolve(obj);
    auto document = node->Doc();
    return document->Inner<Handle>(HandleValue(obj) ^ (variant << 56), [&] {
        return std::make_shared<ObjectRef>(ObjectRef{node, obj});
    });
}

/// The one handle of class `Handle` under `key` that stands for the destination under `key_name` of `holder`, read
/// again at each use: nothing is made in the document.
template <class Handle>
Handle DestinationHandle(Document& document, uint64_t key, ZDL_Obj holder, const char* key_name) {
    return document.Inner<Handle>(key, [&] {
        return std::make_shared<ObjectRef>(ObjectRef{Resolve(holder), holder, key_name});
    });
}

/// The object that a handle stands for.
template <class Handle>
ZDL_Obj ObjOf(Handle handle) {
    return Resolve(handle)->obj;
}

}  // namespace corvan

namespace corvan {

template <>
struct HandleObject<ZDL_Action> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_Bookmark> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_Destination> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_FileSpec> {
    using type = ObjectRef;
};

/// Other families hand out some actions and file specifications as the objects themselves (a trigger action, an
/// annotation's /FS): the commands of those classes take such an object handle as the handle of its class.
template <>
std::shared_ptr<ObjectRef> Resolve<ZDL_Action>(ZDL_Action handle);
template <>
std::shared_ptr<ObjectRef> Resolve<ZDL_FileSpec>(ZDL_FileSpec handle);

}  // namespace corvan
