// Running actions: ResetForm, Hide and JavaScript change the document; what would move a viewer's view, reach the
// network or start a program is refused, never faked.
#pragma once

#include "navigation/action_parameter.hpp"
#include "objects/node_access.hpp"

namespace corvan::actions {

/// Runs `action` and the actions of its /Next, each once, for what `context` names (a field, an annotation, a page,
/// or null); a script sees the field, or a widget's field, as event.target.
void Run(ZDL_Obj action, ZDL_Obj context);
/// Runs the document-level scripts (the /JavaScript name tree, in key order) once, keeping what they set in the
/// fields, and makes them the context of the document's later scripts: what they define serves those scripts.
void InitializeScriptContext(Document& document);
/// Runs the key-stroke script of `action` with the key stroke as its event.
KeyStrokeActionResult RunKeyStroke(ZDL_Obj action, const KeyStrokeEventData& data);

}  // namespace corvan::actions
