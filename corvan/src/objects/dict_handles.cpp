/*
 * Lets the handle of a plain object serve where an action or file specification handle is
 * expected. The object's kind is checked, the handle is exchanged for the one its class has for
 * that object, and the table lookup then goes on with the exchanged handle.
 */
#include "objects/dict_handles.hpp"

#include "objects/node_access.hpp"

namespace corvan {

namespace {

/// The object behind `handle`, a handle of class `Handle` or of an object that `fits` accepts for that class.
template <class Handle, class Fits>
std::shared_ptr<ObjectRef> ResolveStandIn(Handle handle, Fits&& fits, const char* refusal) {
    auto& table = HandleTable::Instance();
    // Other handles skip this branch and are looked up directly under `Handle`'s class.
    if (table.IsOfClass(HandleValue(handle), ClassOf<ZDL_Obj>())) {
        const ZDL_Obj obj = reinterpret_cast<ZDL_Obj>(handle);
        if (!fits(obj)) throw Error(refusal);
        handle = HandleFor<Handle>(obj);
    }
    return std::static_pointer_cast<ObjectRef>(table.Find(HandleValue(handle), ClassOf<Handle>()));
}

}  // namespace

template <>
std::shared_ptr<ObjectRef> Resolve<ZDL_Action>(ZDL_Action handle) {
    return ResolveStandIn(
        handle, [](ZDL_Obj obj) { return access::IsDict(obj); }, "An action is a dictionary");
}

template <>
std::shared_ptr<ObjectRef> Resolve<ZDL_FileSpec>(ZDL_FileSpec handle) {
    return ResolveStandIn(
        handle,
        [](ZDL_Obj obj) {
            // The kind is compared directly because access::IsDict would also accept a stream.
            const engine::ObjKind kind = access::Kind(obj);
            return kind == engine::ObjKind::Dict || kind == engine::ObjKind::String;
        },
        "A file specification is a dictionary or a string");
}

}  // namespace corvan
