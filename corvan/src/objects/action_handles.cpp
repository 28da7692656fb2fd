#include "objects/action_handles.hpp"

#include "objects/node_access.hpp"

namespace corvan::actions {

using engine::Value;
namespace a = corvan::access;

ZDL_Action StandIn(ZDL_Obj holder, const char* key) {
    // Apart from the handle of an action dictionary, which is keyed by its own object handle alone.
    return DestinationHandle<ZDL_Action>(*a::DocOf(holder), HandleValue(holder) | (uint64_t(1) << 62), holder, key);
}

bool IsStandIn(ZDL_Action action) {
    return Resolve(action)->destination_key != nullptr;
}

ZDL_Obj StoodFor(ZDL_Action action) {
    const auto ref = Resolve(action);
    return ref->destination_key ? a::Get(ref->obj, ref->destination_key) : nullptr;
}

ZDL_Obj DictToPut(ZDL_Action action) {
    const auto ref = Resolve(action);
    if (!ref->destination_key) return ref->obj;
    // Read before the new object is made, so a destination that has vanished throws without
    // leaving an unused dictionary in the document.
    const ZDL_Obj destination = StoodFor(action);
    if (!destination) throw Error("The destination that the action stood for is gone");
    const ZDL_Obj dict = a::NewObject(*a::DocOf(ref->obj), Value::Dict());
    a::Put(dict, "Type", Value::Name("Action"));
    a::Put(dict, "S", Value::Name("GoTo"));
    a::PutObj(dict, "D", destination);
    return dict;
}

}  // namespace corvan::actions
