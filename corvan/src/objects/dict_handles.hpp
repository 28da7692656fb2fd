// Handles that stand for one object of a document (an action, a destination, an outline item): the handle of a
// class is made once for each object and ends with the document.
#pragma once

#include <memory>

#include "objects/obj.hpp"

namespace corvan {

struct ObjectRef {
    std::shared_ptr<ObjNode> node;
    ZDL_Obj obj;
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

/// The one handle of class `Handle` under `key` that stands for an object made by `make` on first request, for
/// the objects that a getter makes to stand for something of another form (a go-to action for a destination).
template <class Handle, class Make>
Handle MadeHandle(Document& document, uint64_t key, Make&& make) {
    if (Handle found = document.FindInner<Handle>(key)) return found;
    const ZDL_Obj obj = make();
    return document.Inner<Handle>(key, [&] { return std::make_shared<ObjectRef>(ObjectRef{Resolve(obj), obj}); });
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
