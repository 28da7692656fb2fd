#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_Annot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("annotCreate", ZDL_AnnotCreate, {"doc", "type", "pos"});
    group.Add("annotCreateFromObj", ZDL_AnnotCreateFromObj, {"d"});
    group.Add("Annot.copy", ZDL_AnnotCopy, {"d"});
    group.Add("Annot.compare", ZDL_AnnotCompare, {"annot", "d"});
    group.Add("Annot.isValid", ZDL_AnnotIsValid, {"annot"});
    group.Add("Annot.getSDFObj", ZDL_AnnotGetSDFObj, {"annot"});
    group.Add("Annot.getType", ZDL_AnnotGetType, {"annot"});
    group.Add("Annot.isMarkup", ZDL_AnnotIsMarkup, {"annot"});
    group.Add("Annot.getRect", ZDL_AnnotGetRect, {"annot"});
    group.Add("Annot.getVisibleContentBox", ZDL_AnnotGetVisibleContentBox, {"annot"});
    group.Add("Annot.setRect", ZDL_AnnotSetRect, {"annot", "pos"});
    group.Add("Annot.resize", ZDL_AnnotResize, {"annot", "newrect"});
    group.Add("Annot.setContents", ZDL_AnnotSetContents, {"annot", "contents"});
    group.Add("Annot.getContents", ZDL_AnnotGetContents, {"annot"});
    group.Add("Annot.getTriggerAction", ZDL_AnnotGetTriggerAction, {"annot", "trigger"});
    group.Add("Annot.getCustomData", ZDL_AnnotGetCustomData, {"annot", "key"});
    group.Add("Annot.setCustomData", ZDL_AnnotSetCustomData, {"annot", "key", "value"});
    group.Add("Annot.deleteCustomData", ZDL_AnnotDeleteCustomData, {"annot", "key"});
    group.Add("Annot.getPage", ZDL_AnnotGetPage, {"annot"});
    group.Add("Annot.setPage", ZDL_AnnotSetPage, {"annot", "page"});
    group.Add("Annot.getUniqueID", ZDL_AnnotGetUniqueID, {"annot"});
    group.Add("Annot.setUniqueID", ZDL_AnnotSetUniqueID, {"annot", "id_buf"});
    group.Add("Annot.getDate", ZDL_AnnotGetDate, {"annot"});
    group.Add("Annot.setDate", ZDL_AnnotSetDate, {"annot", "date"});
    group.Add("Annot.getFlag", ZDL_AnnotGetFlag, {"annot", "flag"});
    group.Add("Annot.setFlag", ZDL_AnnotSetFlag, {"annot", "flag", "value"});
}

}  // namespace zandrel
