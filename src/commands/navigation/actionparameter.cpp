#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_ActionParameter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("actionParameterCreate", ZDL_ActionParameterCreate, {"action"});
    group.Add("Action.parameterCreateWithField", ZDL_ActionParameterCreateWithField, {"action", "field"});
    group.Add("Action.parameterCreateWithAnnot", ZDL_ActionParameterCreateWithAnnot, {"action", "annot"});
    group.Add("Action.parameterCreateWithPage", ZDL_ActionParameterCreateWithPage, {"action", "page"});
    group.Add("ActionParameter.getAction", ZDL_ActionParameterGetAction, {"ap"});
    group.Add("ActionParameter.destroy", ZDL_ActionParameterDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
