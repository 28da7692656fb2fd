/*
 * Turns a place into an engine address for loading, or into a handle by walking its steps down
 * from the base object or the root.
 */
#include "colour/object_place.hpp"

namespace corvan {

engine::ObjAddress ObjectPlace::Address() const {
    // An indirect base starts a fresh address. Otherwise the steps extend the root's own, since
    // the root may itself lie inside another object.
    engine::ObjAddress address = base ? engine::ObjAddress{base, {}} : root->Address();
    address.steps.insert(address.steps.end(), steps.begin(), steps.end());
    return address;
}

ZDL_Obj ObjectPlace::Handle() const {
    ZDL_Obj handle = base ? ObjNode::HandleOf(*root->Doc(), base) : root_handle;
    std::shared_ptr<ObjNode> node = Resolve(handle);
    for (const engine::ObjStep& step : steps) {
        handle = ObjNode::ChildOf(node, step);
        if (handle == nullptr) throw Error("The object is no longer in its document");
        node = Resolve(handle);
    }
    return handle;
}

ZDL_Obj EntryHandle(const ObjectPlace& place, const char* key) {
    return ObjNode::ChildOf(Resolve(place.Handle()), engine::ObjStep{key});
}

engine::ObjTree TreeOf(const ObjNode& node, int depth) {
    return engine::ReadTree(node.Doc()->File(), node.Address(), depth);
}

}  // namespace corvan
