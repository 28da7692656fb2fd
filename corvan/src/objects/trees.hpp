// The object behind a tree handle: the tree's root, or none for a tree that a document does not have.
#pragma once

#include <memory>

#include "corvan/trees.h"
#include "engine/trees.hpp"
#include "objects/obj.hpp"

namespace corvan {

struct TreeHandle {
    engine::TreeKind kind;
    std::shared_ptr<ObjNode> root;
};

template <>
struct HandleObject<ZDL_NameTree> {
    using type = TreeHandle;
};
template <>
struct HandleObject<ZDL_NumberTree> {
    using type = TreeHandle;
};

}  // namespace corvan
