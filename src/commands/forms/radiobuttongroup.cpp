#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_RadioButtonGroup(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("radioButtonGroupCreateFromField", ZDL_RadioButtonGroupCreateFromField, {"field"});
    group.Add("radioButtonGroupCreate", ZDL_RadioButtonGroupCreate, {"doc", "field_name"});
    group.Add("RadioButtonGroup.copy", ZDL_RadioButtonGroupCopy, {"group"});
    group.Add("RadioButtonGroup.destroy", ZDL_RadioButtonGroupDestroy, {"auto_dealloc_obj"});
    group.Add("RadioButtonGroup.add", ZDL_RadioButtonGroupAdd, {"group", "pos", "onstate"});
    group.Add("RadioButtonGroup.getNumButtons", ZDL_RadioButtonGroupGetNumButtons, {"group"});
    group.Add("RadioButtonGroup.getButton", ZDL_RadioButtonGroupGetButton, {"group", "index"});
    group.Add("RadioButtonGroup.getField", ZDL_RadioButtonGroupGetField, {"group"});
    group.Add("RadioButtonGroup.addGroupButtonsToPage", ZDL_RadioButtonGroupAddGroupButtonsToPage, {"group", "page"});
}

}  // namespace zandrel
