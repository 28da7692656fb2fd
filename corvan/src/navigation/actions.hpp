// Action dictionaries (ISO 32000 12.6).
#pragma once

#include <string>

#include "corvan/navigation.h"
#include "objects/action_handles.hpp"
#include "objects/node_access.hpp"

namespace corvan::actions {

/// A new indirect action dictionary of type `s`.
ZDL_Obj Make(Document& document, const char* s);
ZDL_ActionType TypeOf(ZDL_Obj action);
/// The /S name of a type.
const char* TypeName(ZDL_ActionType type);
/// The action handle of an action dictionary.
ZDL_Action ActionOf(ZDL_Obj dict);
/// The action's own dictionary. A go-to action that stands for a destination has none, and is told apart first.
ZDL_Obj DictOf(ZDL_Action action);

}  // namespace corvan::actions
