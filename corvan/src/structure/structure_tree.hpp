// The structure tree's links: /K of elements (one kid or an array of them), /P back up, and the parent tree that
// maps each page's marked content to its elements.
#pragma once

#include <vector>

#include "corvan/structure.h"
#include "objects/dict_handles.hpp"
#include "objects/node_access.hpp"

namespace corvan::structure {

/// The kids of an element or of the root, in order: /K as one kid or an array.
std::vector<ZDL_Obj> Kids(ZDL_Obj node);
/// Whether a kid is a content item rather than an element.
bool IsContentItem(ZDL_Obj kid);
/// Puts `value` among the kids of `node` before `index` (at the end when out of range), /K made an array first.
void InsertKid(ZDL_Obj node, engine::Value value, ZDL_Obj copy_of, int index);
/// Links `kid` (an element) under `node` before `index`.
void InsertElement(ZDL_Obj node, ZDL_Obj kid, int index);
/// The catalog's /StructTreeRoot; made when `make` and missing, null otherwise.
ZDL_Obj Root(Document& document, bool make);
/// A new MCID on `page` for `element`, recorded in the parent tree; the kid is put into the element.
int32_t AddMarkedContent(ZDL_Obj element, ZDL_Page page, int index);

}  // namespace corvan::structure

namespace corvan {

template <>
struct HandleObject<ZDL_STree> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_RoleMap> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_ClassMap> {
    using type = ObjectRef;
};
template <>
struct HandleObject<ZDL_AttrObj> {
    using type = ObjectRef;
};

}  // namespace corvan
