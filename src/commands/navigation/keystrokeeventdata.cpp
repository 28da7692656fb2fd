#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_KeyStrokeEventData(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("keyStrokeEventDataCreate", ZDL_KeyStrokeEventDataCreate,
              {"field_name", "current", "change", "selection_start", "selection_end"});
    group.Add("KeyStrokeEventData.copy", ZDL_KeyStrokeEventDataCopy, {"data"});
    group.Add("KeyStrokeEventData.destroy", ZDL_KeyStrokeEventDataDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
