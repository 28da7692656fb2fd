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
    group.Add("Annot.flatten", ZDL_AnnotFlatten, {"annot", "page"});
    group.Add("Annot.getActiveAppearanceState", ZDL_AnnotGetActiveAppearanceState, {"annot"});
    group.Add("Annot.setActiveAppearanceState", ZDL_AnnotSetActiveAppearanceState, {"annot", "astate"});
    group.Add("Annot.getColor", ZDL_AnnotGetColor, {"annot"});
    group.Add("Annot.getColorAsRGB", ZDL_AnnotGetColorAsRGB, {"annot"});
    group.Add("Annot.getColorAsCMYK", ZDL_AnnotGetColorAsCMYK, {"annot"});
    group.Add("Annot.getColorAsGray", ZDL_AnnotGetColorAsGray, {"annot"});
    group.Add("Annot.getColorCompNum", ZDL_AnnotGetColorCompNum, {"annot"});
    group.Add("Annot.setColorDefault", ZDL_AnnotSetColorDefault, {"annot", "col"});
    group.Add("Annot.setColor", ZDL_AnnotSetColor, {"annot", "col", "numcomp"});
    group.Add("Annot.getStructParent", ZDL_AnnotGetStructParent, {"annot"});
    group.Add("Annot.setStructParent", ZDL_AnnotSetStructParent, {"annot", "parkeyval"});
    group.Add("Annot.getOptionalContent", ZDL_AnnotGetOptionalContent, {"annot"});
    group.Add("Annot.setOptionalContent", ZDL_AnnotSetOptionalContent, {"annot", "content"});
    group.Add("Annot.refreshAppearance", ZDL_AnnotRefreshAppearance, {"annot"});
    group.Add("Annot.getRotation", ZDL_AnnotGetRotation, {"annot"});
    group.Add("Annot.setRotation", ZDL_AnnotSetRotation, {"annot", "angle"});
    group.Add("Annot.getBorderStyle", ZDL_AnnotGetBorderStyle, {"annot"});
    group.Add("Annot.setBorderStyle", ZDL_AnnotSetBorderStyle, {"annot", "bs", "oldStyleOnly"});
}

}  // namespace zandrel
