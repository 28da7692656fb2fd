/*
 * Gives the object behind a file specification handle, checking its kind at each call because the
 * object may have changed since the handle was made.
 */
#include "navigation/file_specs.hpp"

#include "objects/dict_handles.hpp"
#include "objects/node_access.hpp"

namespace corvan::navigation {

ZDL_Obj SpecOf(ZDL_FileSpec fs) {
    const ZDL_Obj obj = ObjOf(fs);
    const engine::ObjKind kind = access::Kind(obj);
    if (kind != engine::ObjKind::Dict && kind != engine::ObjKind::String)
        throw Error("The file specification is no longer valid");
    return obj;
}

}  // namespace corvan::navigation
