#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_CheckBoxWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("checkBoxWidgetCreate", ZDL_CheckBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("checkBoxWidgetCreateWithField", ZDL_CheckBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("checkBoxWidgetCreateFromObj", ZDL_CheckBoxWidgetCreateFromObj, {"d"});
    group.Add("checkBoxWidgetCreateFromAnnot", ZDL_CheckBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("CheckBoxWidget.isChecked", ZDL_CheckBoxWidgetIsChecked, {"button"});
    group.Add("CheckBoxWidget.setChecked", ZDL_CheckBoxWidgetSetChecked, {"button", "checked"});
}

}  // namespace zandrel
