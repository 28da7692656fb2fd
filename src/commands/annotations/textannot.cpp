#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("textAnnotCreateFromObj", ZDL_TextAnnotCreateFromObj, {"d"});
    group.Add("textAnnotCreateFromAnnot", ZDL_TextAnnotCreateFromAnnot, {"ann"});
    group.Add("textAnnotCreateAtPoint", ZDL_TextAnnotCreateAtPoint, {"doc", "pos"});
    group.Add("textAnnotCreate", ZDL_TextAnnotCreate, {"doc", "pos"});
    group.Add("TextAnnot.isOpen", ZDL_TextAnnotIsOpen, {"text"});
    group.Add("TextAnnot.setOpen", ZDL_TextAnnotSetOpen, {"text", "isopen"});
    group.Add("TextAnnot.getIcon", ZDL_TextAnnotGetIcon, {"text"});
    group.Add("TextAnnot.setIcon", ZDL_TextAnnotSetIcon, {"text", "icon"});
    group.Add("TextAnnot.setIconDefault", ZDL_TextAnnotSetIconDefault, {"text"});
    group.Add("TextAnnot.getIconName", ZDL_TextAnnotGetIconName, {"text"});
    group.Add("TextAnnot.setIconName", ZDL_TextAnnotSetIconName, {"text", "icon"});
    group.Add("TextAnnot.getState", ZDL_TextAnnotGetState, {"text"});
    group.Add("TextAnnot.setState", ZDL_TextAnnotSetState, {"text", "state"});
    group.Add("TextAnnot.getStateModel", ZDL_TextAnnotGetStateModel, {"text"});
    group.Add("TextAnnot.setStateModel", ZDL_TextAnnotSetStateModel, {"text", "sm"});
    group.Add("TextAnnot.getAnchorPosition", ZDL_TextAnnotGetAnchorPosition, {"text", "anchor"});
    group.Add("TextAnnot.setAnchorPosition", ZDL_TextAnnotSetAnchorPosition, {"text", "anchor"});
}

}  // namespace zandrel
