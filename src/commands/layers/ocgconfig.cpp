#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/layers.h"

namespace zandrel {

void RegisterSharedCommandGroup_OCGConfig(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocgConfigCreateFromObj", ZDL_OCGConfigCreateFromObj, {"dict"});
    group.Add("ocgConfigCreate", ZDL_OCGConfigCreate, {"pdfdoc", "default_config"});
    group.Add("OCGConfig.copy", ZDL_OCGConfigCopy, {"c"});
    group.Add("OCGConfig.getSDFObj", ZDL_OCGConfigGetSDFObj, {"c"});
    group.Add("OCGConfig.getOrder", ZDL_OCGConfigGetOrder, {"c"});
    group.Add("OCGConfig.setOrder", ZDL_OCGConfigSetOrder, {"c", "value"});
    group.Add("OCGConfig.getName", ZDL_OCGConfigGetName, {"c"});
    group.Add("OCGConfig.setName", ZDL_OCGConfigSetName, {"c", "value"});
    group.Add("OCGConfig.getCreator", ZDL_OCGConfigGetCreator, {"c"});
    group.Add("OCGConfig.setCreator", ZDL_OCGConfigSetCreator, {"c", "value"});
    group.Add("OCGConfig.getInitBaseState", ZDL_OCGConfigGetInitBaseState, {"c"});
    group.Add("OCGConfig.setInitBaseState", ZDL_OCGConfigSetInitBaseState, {"c", "value"});
    group.Add("OCGConfig.getInitOnStates", ZDL_OCGConfigGetInitOnStates, {"c"});
    group.Add("OCGConfig.setInitOnStates", ZDL_OCGConfigSetInitOnStates, {"c", "value"});
    group.Add("OCGConfig.getInitOffStates", ZDL_OCGConfigGetInitOffStates, {"c"});
    group.Add("OCGConfig.setInitOffStates", ZDL_OCGConfigSetInitOffStates, {"c", "value"});
    group.Add("OCGConfig.getIntent", ZDL_OCGConfigGetIntent, {"c"});
    group.Add("OCGConfig.setIntent", ZDL_OCGConfigSetIntent, {"c", "value"});
    group.Add("OCGConfig.getLockedOCGs", ZDL_OCGConfigGetLockedOCGs, {"c"});
    group.Add("OCGConfig.setLockedOCGs", ZDL_OCGConfigSetLockedOCGs, {"c", "value"});
}

}  // namespace zandrel
