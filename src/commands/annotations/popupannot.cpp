#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_PopupAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("popupAnnotCreateFromObj", ZDL_PopupAnnotCreateFromObj, {"d"});
    group.Add("popupAnnotCreateFromAnnot", ZDL_PopupAnnotCreateFromAnnot, {"ann"});
    group.Add("popupAnnotCreate", ZDL_PopupAnnotCreate, {"doc", "pos"});
    group.Add("PopupAnnot.getParent", ZDL_PopupAnnotGetParent, {"popup"});
    group.Add("PopupAnnot.setParent", ZDL_PopupAnnotSetParent, {"popup", "parent"});
    group.Add("PopupAnnot.isOpen", ZDL_PopupAnnotIsOpen, {"popup"});
    group.Add("PopupAnnot.setOpen", ZDL_PopupAnnotSetOpen, {"popup", "isopen"});
}

}  // namespace zandrel
