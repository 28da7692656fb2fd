#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("textWidgetCreate", ZDL_TextWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("textWidgetCreateWithField", ZDL_TextWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("textWidgetCreateFromObj", ZDL_TextWidgetCreateFromObj, {"d"});
    group.Add("textWidgetCreateFromAnnot", ZDL_TextWidgetCreateFromAnnot, {"annot"});
    group.Add("TextWidget.setText", ZDL_TextWidgetSetText, {"widget", "text"});
    group.Add("TextWidget.getText", ZDL_TextWidgetGetText, {"widget"});
}

}  // namespace zandrel
