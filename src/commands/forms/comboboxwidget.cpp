#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_ComboBoxWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("comboBoxWidgetCreate", ZDL_ComboBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("comboBoxWidgetCreateWithField", ZDL_ComboBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("comboBoxWidgetCreateFromObj", ZDL_ComboBoxWidgetCreateFromObj, {"d"});
    group.Add("comboBoxWidgetCreateFromAnnot", ZDL_ComboBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("ComboBoxWidget.addOption", ZDL_ComboBoxWidgetAddOption, {"combobox", "value"});
    group.Add("ComboBoxWidget.addOptions", ZDL_ComboBoxWidgetAddOptions, {"combobox", "opts_list"});
    group.Add("ComboBoxWidget.setSelectedOption", ZDL_ComboBoxWidgetSetSelectedOption, {"combobox", "value"});
    group.Add("ComboBoxWidget.getSelectedOption", ZDL_ComboBoxWidgetGetSelectedOption, {"combobox"});
    group.Add("ComboBoxWidget.replaceOptions", ZDL_ComboBoxWidgetReplaceOptions, {"combobox", "new_opts_list"});
    group.Add("ComboBoxWidget.removeOption", ZDL_ComboBoxWidgetRemoveOption, {"combobox", "value"});
}

}  // namespace zandrel
