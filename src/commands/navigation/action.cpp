#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_Action(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("actionCreateGoto", ZDL_ActionCreateGoto, {"dest"});
    group.Add("actionCreateGotoWithKey", ZDL_ActionCreateGotoWithKey, {"key", "dest"});
    group.Add("actionCreateGotoRemote", ZDL_ActionCreateGotoRemote, {"file", "page_num"});
    group.Add("actionCreateGotoRemoteSetNewWindow", ZDL_ActionCreateGotoRemoteSetNewWindow,
              {"file", "page_num", "new_window"});
    group.Add("actionCreateURI", ZDL_ActionCreateURI, {"sdfdoc", "uri"});
    group.Add("actionCreateURIWithUString", ZDL_ActionCreateURIWithUString, {"sdfdoc", "uri"});
    group.Add("actionCreateSubmitForm", ZDL_ActionCreateSubmitForm, {"url"});
    group.Add("actionCreateLaunch", ZDL_ActionCreateLaunch, {"sdfdoc", "path"});
    group.Add("actionCreateHideField", ZDL_ActionCreateHideField, {"sdfdoc", "field_names_list"});
    group.Add("actionCreateImportData", ZDL_ActionCreateImportData, {"sdfdoc", "path"});
    group.Add("actionCreateResetForm", ZDL_ActionCreateResetForm, {"sdfdoc"});
    group.Add("actionCreateJavaScript", ZDL_ActionCreateJavaScript, {"sdfdoc", "script"});
    group.Add("actionCreate", ZDL_ActionCreate, {"in_obj"});
    group.Add("Action.copy", ZDL_ActionCopy, {"in_action"});
    group.Add("Action.compare", ZDL_ActionCompare, {"action", "in_action"});
    group.Add("Action.isValid", ZDL_ActionIsValid, {"action"});
    group.Add("Action.getType", ZDL_ActionGetType, {"action"});
    group.Add("Action.getDest", ZDL_ActionGetDest, {"action"});
    group.Add("Action.getNext", ZDL_ActionGetNext, {"action"});
    group.Add("Action.getSDFObj", ZDL_ActionGetSDFObj, {"action"});
    group.Add("Action.getFormActionFlag", ZDL_Action_GetFormActionFlag, {"action", "flag"});
    group.Add("Action.setFormActionFlag", ZDL_Action_SetFormActionFlag, {"action", "flag", "value"});
    group.Add("Action.needsWriteLock", ZDL_ActionNeedsWriteLock, {"action"});
    group.Add("Action.execute", ZDL_Action_Execute, {"action"});
    group.Add("Action.executeKeyStrokeAction", ZDL_ActionExecuteKeyStrokeAction, {"action", "data"});
    group.Add("PDFDoc.jsContextInitialize", ZDL_PDFDocJSContextInitialize, {"doc"});
    group.Add("PDFDoc.getOpenAction", ZDL_PDFDocGetOpenAction, {"doc"});
    group.Add("PDFDoc.setOpenAction", ZDL_PDFDocSetOpenAction, {"doc", "action"});
}

void RegisterSharedCommandGroup_ActionParameter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("actionParameterCreate", ZDL_ActionParameterCreate, {"action"});
    group.Add("Action.parameterCreateWithField", ZDL_ActionParameterCreateWithField, {"action", "field"});
    group.Add("Action.parameterCreateWithAnnot", ZDL_ActionParameterCreateWithAnnot, {"action", "annot"});
    group.Add("Action.parameterCreateWithPage", ZDL_ActionParameterCreateWithPage, {"action", "page"});
    group.Add("ActionParameter.getAction", ZDL_ActionParameterGetAction, {"ap"});
    group.Add("ActionParameter.destroy", ZDL_ActionParameterDestroy, {"auto_dealloc_obj"});
    group.Add("keyStrokeEventDataCreate", ZDL_KeyStrokeEventDataCreate,
              {"field_name", "current", "change", "selection_start", "selection_end"});
    group.Add("KeyStrokeEventData.copy", ZDL_KeyStrokeEventDataCopy, {"data"});
    group.Add("KeyStrokeEventData.destroy", ZDL_KeyStrokeEventDataDestroy, {"auto_dealloc_obj"});
    group.Add("KeyStrokeActionResult.isValid", ZDL_KeyStrokeActionResultIsValid, {"action_ret"});
    group.Add("KeyStrokeActionResult.getText", ZDL_KeyStrokeActionResultGetText, {"action_ret"});
    group.Add("KeyStrokeActionResult.copy", ZDL_KeyStrokeActionResultCopy, {"action_ret"});
    group.Add("KeyStrokeActionResult.destroy", ZDL_KeyStrokeActionResultDestroy, {"auto_dealloc_obj"});
    group.Add("viewChangeCollectionCreate", ZDL_ViewChangeCollectionCreate);
    group.Add("ViewChangeCollection.destroy", ZDL_ViewChangeCollectionDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
