#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_PushButtonWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pushButtonWidgetCreate", ZDL_PushButtonWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("pushButtonWidgetCreateWithField", ZDL_PushButtonWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("pushButtonWidgetCreateFromObj", ZDL_PushButtonWidgetCreateFromObj, {"obj"});
    group.Add("pushButtonWidgetCreateFromAnnot", ZDL_PushButtonWidgetCreateFromAnnot, {"annot"});
}

}  // namespace zandrel
