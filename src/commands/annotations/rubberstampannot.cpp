#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_RubberStampAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("rubberStampAnnotCreateFromObj", ZDL_RubberStampAnnotCreateFromObj, {"d"});
    group.Add("rubberStampAnnotCreateFromAnnot", ZDL_RubberStampAnnotCreateFromAnnot, {"ann"});
    group.Add("rubberStampAnnotCreate", ZDL_RubberStampAnnotCreate, {"doc", "pos"});
    group.Add("rubberStampAnnotCreateCustom", ZDL_RubberStampAnnotCreateCustom, {"doc", "pos", "form_xobject"});
    group.Add("RubberStampAnnot.getIcon", ZDL_RubberStampAnnotGetIcon, {"stamp"});
    group.Add("RubberStampAnnot.setIcon", ZDL_RubberStampAnnotSetIcon, {"stamp", "type"});
    group.Add("RubberStampAnnot.setIconDefault", ZDL_RubberStampAnnotSetIconDefault, {"stamp"});
    group.Add("RubberStampAnnot.getIconName", ZDL_RubberStampAnnotGetIconName, {"stamp"});
    group.Add("RubberStampAnnot.setIconName", ZDL_RubberStampAnnotSetIconName, {"stamp", "iconstring"});
}

}  // namespace zandrel
