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
}

}  // namespace zandrel
