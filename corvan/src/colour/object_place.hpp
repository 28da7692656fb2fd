// Where a part of a resource lies in its document, so that its object can be handed out and loaded.
#pragma once

#include <memory>
#include <vector>

#include "engine/object_tree.hpp"
#include "objects/obj.hpp"

namespace corvan {

struct ObjectPlace {
    std::shared_ptr<ObjNode> root;  // the object the resource was read from
    ZDL_Obj root_handle = nullptr;
    int base = 0;  // an indirect object within, or 0 for the root
    std::vector<engine::ObjStep> steps;

    /// The place of the object `handle` itself.
    static ObjectPlace Of(ZDL_Obj handle) { return {Resolve(handle), handle}; }
    /// The place of a part read from the tree of this place's root.
    ObjectPlace Part(const engine::ObjTree& part) const { return {root, root_handle, part.base, part.steps}; }
    engine::ObjAddress Address() const;
    /// The handle of the object there.
    ZDL_Obj Handle() const;
};

/// The handle of the entry `key` of the dictionary at `place`, or null when there is none.
ZDL_Obj EntryHandle(const ObjectPlace& place, const char* key);

/// The tree of the object behind `node`, `depth` levels deep.
engine::ObjTree TreeOf(const ObjNode& node, int depth);

}  // namespace corvan
