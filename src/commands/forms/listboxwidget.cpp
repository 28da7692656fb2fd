#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_ListBoxWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("listBoxWidgetCreate", ZDL_ListBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("listBoxWidgetCreateWithField", ZDL_ListBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("listBoxWidgetCreateFromObj", ZDL_ListBoxWidgetCreateFromObj, {"d"});
    group.Add("listBoxWidgetCreateFromAnnot", ZDL_ListBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("ListBoxWidget.addOption", ZDL_ListBoxWidgetAddOption, {"listbox", "value"});
    group.Add("ListBoxWidget.addOptions", ZDL_ListBoxWidgetAddOptions, {"listbox", "opts_list"});
    group.Add("ListBoxWidget.setSelectedOptions", ZDL_ListBoxWidgetSetSelectedOptions,
              {"listbox", "selected_opts_list"});
    group.Add("ListBoxWidget.replaceOptions", ZDL_ListBoxWidgetReplaceOptions, {"listbox", "new_opts_list"});
    group.Add("ListBoxWidget.removeOption", ZDL_ListBoxWidgetRemoveOption, {"listbox", "value"});
}

}  // namespace zandrel
