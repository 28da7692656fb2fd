#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_ScreenAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("screenAnnotCreateFromObj", ZDL_ScreenAnnotCreateFromObj, {"d"});
    group.Add("screenAnnotCreateFromAnnot", ZDL_ScreenAnnotCreateFromAnnot, {"ann"});
    group.Add("screenAnnotCreate", ZDL_ScreenAnnotCreate, {"doc", "pos"});
    group.Add("ScreenAnnot.getTitle", ZDL_ScreenAnnotGetTitle, {"s"});
    group.Add("ScreenAnnot.setTitle", ZDL_ScreenAnnotSetTitle, {"s", "title"});
    group.Add("ScreenAnnot.getAction", ZDL_ScreenAnnotGetAction, {"s"});
    group.Add("ScreenAnnot.setAction", ZDL_ScreenAnnotSetAction, {"s", "action"});
    group.Add("ScreenAnnot.getBorderColor", ZDL_ScreenAnnotGetBorderColor, {"s"});
    group.Add("ScreenAnnot.setBorderColor", ZDL_ScreenAnnotSetBorderColor, {"s", "col", "numcomp"});
    group.Add("ScreenAnnot.getBorderColorCompNum", ZDL_ScreenAnnotGetBorderColorCompNum, {"s"});
    group.Add("ScreenAnnot.getBackgroundColorCompNum", ZDL_ScreenAnnotGetBackgroundColorCompNum, {"s"});
    group.Add("ScreenAnnot.getBackgroundColor", ZDL_ScreenAnnotGetBackgroundColor, {"s"});
    group.Add("ScreenAnnot.setBackgroundColor", ZDL_ScreenAnnotSetBackgroundColor, {"s", "col", "numcomp"});
    group.Add("ScreenAnnot.getStaticCaptionText", ZDL_ScreenAnnotGetStaticCaptionText, {"s"});
    group.Add("ScreenAnnot.setStaticCaptionText", ZDL_ScreenAnnotSetStaticCaptionText, {"s", "contents"});
    group.Add("ScreenAnnot.getRolloverCaptionText", ZDL_ScreenAnnotGetRolloverCaptionText, {"s"});
    group.Add("ScreenAnnot.setRolloverCaptionText", ZDL_ScreenAnnotSetRolloverCaptionText, {"s", "contents"});
    group.Add("ScreenAnnot.getMouseDownCaptionText", ZDL_ScreenAnnotGetMouseDownCaptionText, {"s"});
    group.Add("ScreenAnnot.setMouseDownCaptionText", ZDL_ScreenAnnotSetMouseDownCaptionText, {"s", "contents"});
    group.Add("ScreenAnnot.getStaticIcon", ZDL_ScreenAnnotGetStaticIcon, {"s"});
    group.Add("ScreenAnnot.setStaticIcon", ZDL_ScreenAnnotSetStaticIcon, {"s", "icon"});
    group.Add("ScreenAnnot.getRolloverIcon", ZDL_ScreenAnnotGetRolloverIcon, {"s"});
    group.Add("ScreenAnnot.setRolloverIcon", ZDL_ScreenAnnotSetRolloverIcon, {"s", "icon"});
    group.Add("ScreenAnnot.getMouseDownIcon", ZDL_ScreenAnnotGetMouseDownIcon, {"s"});
    group.Add("ScreenAnnot.setMouseDownIcon", ZDL_ScreenAnnotSetMouseDownIcon, {"s", "icon"});
    group.Add("ScreenAnnot.getScaleType", ZDL_ScreenAnnotGetScaleType, {"s"});
    group.Add("ScreenAnnot.setScaleType", ZDL_ScreenAnnotSetScaleType, {"s", "st"});
    group.Add("ScreenAnnot.getIconCaptionRelation", ZDL_ScreenAnnotGetIconCaptionRelation, {"s"});
    group.Add("ScreenAnnot.setIconCaptionRelation", ZDL_ScreenAnnotSetIconCaptionRelation, {"s", "icr"});
    group.Add("ScreenAnnot.getScaleCondition", ZDL_ScreenAnnotGetScaleCondition, {"s"});
    group.Add("ScreenAnnot.setScaleCondition", ZDL_ScreenAnnotSetScaleCondition, {"s", "sc"});
    group.Add("ScreenAnnot.getFitFull", ZDL_ScreenAnnotGetFitFull, {"s"});
    group.Add("ScreenAnnot.setFitFull", ZDL_ScreenAnnotSetFitFull, {"s", "ff"});
    group.Add("ScreenAnnot.getHIconLeftOver", ZDL_ScreenAnnotGetHIconLeftOver, {"s"});
    group.Add("ScreenAnnot.setHIconLeftOver", ZDL_ScreenAnnotSetHIconLeftOver, {"s", "hl"});
    group.Add("ScreenAnnot.getVIconLeftOver", ZDL_ScreenAnnotGetVIconLeftOver, {"s"});
    group.Add("ScreenAnnot.setVIconLeftOver", ZDL_ScreenAnnotSetVIconLeftOver, {"s", "vl"});
}

}  // namespace zandrel
