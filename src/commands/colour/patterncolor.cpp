#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"

namespace zandrel {

void RegisterSharedCommandGroup_PatternColor(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("patternColorCreate", ZDL_PatternColorCreate, {"pattern"});
    group.Add("PatternColor.destroy", ZDL_PatternColorDestroy, {"auto_dealloc_obj"});
    group.Add("patternColorGetTypeFromObj", ZDL_PatternColorGetTypeFromObj, {"pattern"});
    group.Add("PatternColor.getType", ZDL_PatternColorGetType, {"pc"});
    group.Add("PatternColor.getSDFObj", ZDL_PatternColorGetSDFObj, {"pc"});
    group.Add("PatternColor.getMatrix", ZDL_PatternColorGetMatrix, {"pc"});
    group.Add("PatternColor.getShading", ZDL_PatternColorGetShading, {"pc"});
    group.Add("PatternColor.getTilingType", ZDL_PatternColorGetTilingType, {"pc"});
    group.Add("PatternColor.getBBox", ZDL_PatternColorGetBBox, {"pc"});
    group.Add("PatternColor.getXStep", ZDL_PatternColorGetXStep, {"pc"});
    group.Add("PatternColor.getYStep", ZDL_PatternColorGetYStep, {"pc"});
}

}  // namespace zandrel
