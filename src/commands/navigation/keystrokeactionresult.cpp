#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_KeyStrokeActionResult(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("KeyStrokeActionResult.isValid", ZDL_KeyStrokeActionResultIsValid, {"action_ret"});
    group.Add("KeyStrokeActionResult.getText", ZDL_KeyStrokeActionResultGetText, {"action_ret"});
    group.Add("KeyStrokeActionResult.copy", ZDL_KeyStrokeActionResultCopy, {"action_ret"});
    group.Add("KeyStrokeActionResult.destroy", ZDL_KeyStrokeActionResultDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
