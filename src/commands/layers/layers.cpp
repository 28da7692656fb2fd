#include "corvan/layers.h"
#include "commands/families.h"
#include "core/librarycommand.h"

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

void RegisterSharedCommandGroup_OCMD(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocmdCreateFromObj", ZDL_OCMDCreateFromObj, {"ocmd_dict"});
    group.Add("ocmdCreate", ZDL_OCMDCreate, {"pdfdoc", "ocgs", "vis_policy"});
    group.Add("OCMD.copy", ZDL_OCMDCopy, {"ocmd"});
    group.Add("OCMD.getSDFObj", ZDL_OCMDGetSDFObj, {"ocmd"});
    group.Add("OCMD.getOCGs", ZDL_OCMDGetOCGs, {"ocmd"});
    group.Add("OCMD.getVisibilityExpression", ZDL_OCMDGetVisibilityExpression, {"ocmd"});
    group.Add("OCMD.isValid", ZDL_OCMDIsValid, {"ocmd"});
    group.Add("OCMD.isCurrentlyVisible", ZDL_OCMDIsCurrentlyVisible, {"ocmd", "ctx"});
    group.Add("OCMD.getVisibilityPolicy", ZDL_OCMDGetVisibilityPolicy, {"ocmd"});
    group.Add("OCMD.setVisibilityPolicy", ZDL_OCMDSetVisibilityPolicy, {"ocmd", "vis_policy"});
}

void RegisterSharedCommandGroup_PDFDocLayers(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.hasOC", ZDL_PDFDocHasOC, {"doc"});
    group.Add("PDFDoc.getOCGs", ZDL_PDFDocGetOCGs, {"doc"});
    group.Add("PDFDoc.getOCGConfig", ZDL_PDFDocGetOCGConfig, {"doc"});
}

}  // namespace zandrel
