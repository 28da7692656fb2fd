#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_MarkupAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("markupAnnotCreateFromObj", ZDL_MarkupAnnotCreateFromObj, {"d"});
    group.Add("markupAnnotCreateFromAnnot", ZDL_MarkupAnnotCreateFromAnnot, {"ann"});
    group.Add("MarkupAnnot.getTitle", ZDL_MarkupAnnotGetTitle, {"markup"});
    group.Add("MarkupAnnot.setTitle", ZDL_MarkupAnnotSetTitle, {"markup", "title"});
    group.Add("MarkupAnnot.setTitleUString", ZDL_MarkupAnnotSetTitleUString, {"markup", "title"});
    group.Add("MarkupAnnot.getPopup", ZDL_MarkupAnnotGetPopup, {"markup"});
    group.Add("MarkupAnnot.setPopup", ZDL_MarkupAnnotSetPopup, {"markup", "ppup"});
    group.Add("MarkupAnnot.getOpacity", ZDL_MarkupAnnotGetOpacity, {"markup"});
    group.Add("MarkupAnnot.setOpacity", ZDL_MarkupAnnotSetOpacity, {"markup", "op"});
    group.Add("MarkupAnnot.getSubject", ZDL_MarkupAnnotGetSubject, {"markup"});
    group.Add("MarkupAnnot.setSubject", ZDL_MarkupAnnotSetSubject, {"markup", "contents"});
    group.Add("MarkupAnnot.getCreationDates", ZDL_MarkupAnnotGetCreationDates, {"markup"});
    group.Add("MarkupAnnot.setCreationDates", ZDL_MarkupAnnotSetCreationDates, {"markup", "dt"});
    group.Add("MarkupAnnot.getBorderEffect", ZDL_MarkupAnnotGetBorderEffect, {"markup"});
    group.Add("MarkupAnnot.setBorderEffect", ZDL_MarkupAnnotSetBorderEffect, {"markup", "effect"});
    group.Add("MarkupAnnot.getBorderEffectIntensity", ZDL_MarkupAnnotGetBorderEffectIntensity, {"markup"});
    group.Add("MarkupAnnot.setBorderEffectIntensity", ZDL_MarkupAnnotSetBorderEffectIntensity, {"markup", "intensity"});
    group.Add("MarkupAnnot.getInteriorColor", ZDL_MarkupAnnotGetInteriorColor, {"markup"});
    group.Add("MarkupAnnot.getInteriorColorCompNum", ZDL_MarkupAnnotGetInteriorColorCompNum, {"markup"});
    group.Add("MarkupAnnot.setInteriorColorRGB", ZDL_MarkupAnnotSetInteriorColorRGB, {"markup", "col"});
    group.Add("MarkupAnnot.setInteriorColor", ZDL_MarkupAnnotSetInteriorColor, {"markup", "c", "CompNum"});
    group.Add("MarkupAnnot.getContentRect", ZDL_MarkupAnnotGetContentRect, {"markup"});
    group.Add("MarkupAnnot.setContentRect", ZDL_MarkupAnnotSetContentRect, {"markup", "cr"});
    group.Add("MarkupAnnot.getPadding", ZDL_MarkupAnnotGetPadding, {"markup"});
    group.Add("MarkupAnnot.setPadding", ZDL_MarkupAnnotSetPadding, {"markup", "rd"});
    group.Add("MarkupAnnot.rotateAppearance", ZDL_MarkupAnnotRotateAppearance, {"markup", "angle"});
}

}  // namespace zandrel
