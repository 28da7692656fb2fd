#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_RadioButtonWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("radioButtonWidgetCreateFromObj", ZDL_RadioButtonWidgetCreateFromObj, {"d"});
    group.Add("radioButtonWidgetCreateFromAnnot", ZDL_RadioButtonWidgetCreateFromAnnot, {"annot"});
    group.Add("RadioButtonWidget.isEnabled", ZDL_RadioButtonWidgetIsEnabled, {"button"});
    group.Add("RadioButtonWidget.enableButton", ZDL_RadioButtonWidgetEnableButton, {"button"});
    group.Add("RadioButtonWidget.getGroup", ZDL_RadioButtonWidgetGetGroup, {"button"});
}

}  // namespace zandrel
