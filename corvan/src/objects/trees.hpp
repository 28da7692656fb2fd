// The object behind a tree handle: the tree's root, or none for a tree that a document does not have.
#pragma once

#include <memory>
#include <vector>

#include "corvan/objects.h"
#include "engine/trees.hpp"
#include "objects/obj.hpp"

namespace corvan {

struct TreeHandle {
    engine::TreeKind kind;
    std::shared_ptr<ObjNode> root;
};

/// The handle of what lies at `address` of `document`, or null.
ZDL_Obj HandleAt(Document& document, const engine::ObjAddress& address);
/// Moves the handles of array elements after a tree's edits.
void Follow(Document& document, const std::vector<engine::ArrayEdit>& edits);

template <>
struct HandleObject<ZDL_NameTree> {
    using type = TreeHandle;
};
template <>
struct HandleObject<ZDL_NumberTree> {
    using type = TreeHandle;
};

}  // namespace corvan
