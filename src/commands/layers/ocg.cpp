#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/layers.h"

namespace zandrel {

void RegisterSharedCommandGroup_OCG(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocgCreate", ZDL_OCGCreate, {"pdfdoc", "name"});
    group.Add("ocgCreateFromObj", ZDL_OCGCreateFromObj, {"ocg_dict"});
    group.Add("OCG.copy", ZDL_OCGCopy, {"ocg"});
    group.Add("OCG.getSDFObj", ZDL_OCGGetSDFObj, {"ocg"});
    group.Add("OCG.isValid", ZDL_OCGIsValid, {"ocg"});
    group.Add("OCG.getName", ZDL_OCGGetName, {"c"});
    group.Add("OCG.setName", ZDL_OCGSetName, {"c", "value"});
    group.Add("OCG.getIntent", ZDL_OCGGetIntent, {"c"});
    group.Add("OCG.setIntent", ZDL_OCGSetIntent, {"c", "value"});
    group.Add("OCG.hasUsage", ZDL_OCGHasUsage, {"c"});
    group.Add("OCG.getUsage", ZDL_OCGGetUsage, {"c", "key"});
    group.Add("OCG.getCurrentState", ZDL_OCGGetCurrentState, {"c", "ctx"});
    group.Add("OCG.setCurrentState", ZDL_OCGSetCurrentState, {"c", "ctx", "state"});
    group.Add("OCG.getInitialState", ZDL_OCGGetInitialState, {"c", "cfg"});
    group.Add("OCG.setInitialState", ZDL_OCGSetInitialState, {"c", "cfg", "state"});
    group.Add("OCG.isLocked", ZDL_OCGIsLocked, {"c", "cfg"});
    group.Add("OCG.setLocked", ZDL_OCGSetLocked, {"c", "cfg", "state"});
}

}  // namespace zandrel
