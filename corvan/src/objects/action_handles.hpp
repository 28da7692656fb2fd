// Go-to actions that stand for a destination kept in another form: an outline item's /Dest, the catalog's
// /OpenAction array. Such an action is a view of that entry, read again at each use, and has no dictionary of its
// own, so that reading an outline or an open action writes nothing.
#pragma once

#include "corvan/navigation.h"
#include "objects/dict_handles.hpp"

namespace corvan::actions {

/// The go-to action that stands for the destination under `key` of `holder`; nothing is written.
ZDL_Action StandIn(ZDL_Obj holder, const char* key);
/// Whether `action` is such a stand-in.
bool IsStandIn(ZDL_Action action);
/// The destination that a stand-in stands for, as its entry holds it now, or null.
ZDL_Obj StoodFor(ZDL_Action action);
/// The dictionary of `action`, to be put where an action goes: a stand-in's is made now, a new go-to action to a
/// copy of its destination.
ZDL_Obj DictToPut(ZDL_Action action);

}  // namespace corvan::actions
