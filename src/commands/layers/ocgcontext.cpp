#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/layers.h"

namespace zandrel {

void RegisterSharedCommandGroup_OCGContext(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocgContextCreateFromConfig", ZDL_OCGContextCreateFromConfig, {"cfg"});
    group.Add("OCGContext.copy", ZDL_OCGContextCopy, {"c"});
    group.Add("OCGContext.destroy", ZDL_OCGContextDestroy, {"auto_dealloc_obj"});
    group.Add("OCGContext.getState", ZDL_OCGContextGetState, {"c", "grp"});
    group.Add("OCGContext.setState", ZDL_OCGContextSetState, {"c", "grp", "state"});
    group.Add("OCGContext.resetStates", ZDL_OCGContextResetStates, {"c", "all_on"});
    group.Add("OCGContext.setNonOCDrawing", ZDL_OCGContextSetNonOCDrawing, {"c", "draw_non_OC"});
    group.Add("OCGContext.getNonOCDrawing", ZDL_OCGContextGetNonOCDrawing, {"c"});
    group.Add("OCGContext.setOCDrawMode", ZDL_OCGContextSetOCDrawMode, {"c", "oc_draw_mode"});
    group.Add("OCGContext.getOCMode", ZDL_OCGContextGetOCMode, {"c"});
}

}  // namespace zandrel
