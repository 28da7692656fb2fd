#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"

namespace zandrel {

void RegisterSharedCommandGroup_ColorPt(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("colorPtInit", ZDL_ColorPtInit, {"x", "y", "z", "w"});
    group.Add("ColorPt.compare", ZDL_ColorPtCompare, {"left", "right"});
    group.Add("ColorPt.destroy", ZDL_ColorPtDestroy, {"auto_dealloc_obj"});
    group.Add("ColorPt.set", ZDL_ColorPtSet, {"cp", "x", "y", "z", "w"});
    group.Add("ColorPt.setByIndex", ZDL_ColorPtSetByIndex, {"cp", "colorant_index", "colorant_value"});
    group.Add("ColorPt.get", ZDL_ColorPtGet, {"cp", "colorant_index"});
    group.Add("ColorPt.setColorantNum", ZDL_ColorPtSetColorantNum, {"cp", "num"});
}

}  // namespace zandrel
