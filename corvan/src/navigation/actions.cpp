/*
 * Makes action dictionaries, maps the /S name to the type enum and back through one shared table,
 * and goes between dictionaries and action handles. A handle may stand for a destination instead
 * of a dictionary, so DictOf tests for that before it looks at the object.
 */
#include "navigation/actions.hpp"

#include <iterator>

namespace corvan::actions {

using engine::Value;
namespace a = corvan::access;

namespace {

// Indexed by the enum's value: TypeOf casts an index to the type and TypeName indexes with it, so
// the order must follow ZDL_ActionType. "GoToR" at 1 is ZDL_ActionType(1).
constexpr const char* kTypeNames[] = {
    "GoTo",        "GoToR",     "GoToE", "Launch",     "Thread",          "URI",        "Sound",
    "Movie",       "Hide",      "Named", "SubmitForm", "ResetForm",       "ImportData", "JavaScript",
    "SetOCGState", "Rendition", "Trans", "GoTo3DView", "RichMediaExecute"};

}  // namespace

ZDL_Obj Make(Document& document, const char* s) {
    const ZDL_Obj action = a::NewObject(document, Value::Dict());
    a::Put(action, "Type", Value::Name("Action"));
    a::Put(action, "S", Value::Name(s));
    return action;
}

ZDL_ActionType TypeOf(ZDL_Obj action) {
    const std::string name = a::NameAt(action, "S");
    for (size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (name == kTypeNames[i]) return ZDL_ActionType(i);
    }
    return ZDL_ActionType_Unknown;
}

const char* TypeName(ZDL_ActionType type) {
    if (type < 0 || type >= ZDL_ActionType_Unknown) throw Error("Unknown action type " + std::to_string(int(type)));
    return kTypeNames[type];
}

ZDL_Action ActionOf(ZDL_Obj dict) {
    return HandleFor<ZDL_Action>(dict);
}

ZDL_Obj DictOf(ZDL_Action action) {
    if (IsStandIn(action)) throw Error("The action stands for a destination and has no dictionary");
    const ZDL_Obj dict = ObjOf(action);
    if (!access::IsDict(dict)) throw Error("The action is not a dictionary");
    return dict;
}

}  // namespace corvan::actions
