#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_WidgetAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("widgetAnnotCreate", ZDL_WidgetAnnotCreate, {"doc", "pos", "field"});
    group.Add("widgetAnnotCreateFromObj", ZDL_WidgetAnnotCreateFromObj, {"d"});
    group.Add("widgetAnnotCreateFromAnnot", ZDL_WidgetAnnotCreateFromAnnot, {"ann"});
    group.Add("WidgetAnnot.getField", ZDL_WidgetAnnotGetField, {"widget"});
    group.Add("WidgetAnnot.getHighlightingMode", ZDL_WidgetAnnotGetHighlightingMode, {"widget"});
    group.Add("WidgetAnnot.setHighlightingMode", ZDL_WidgetAnnotSetHighlightingMode, {"widget", "value"});
    group.Add("WidgetAnnot.getAction", ZDL_WidgetAnnotGetAction, {"widget"});
    group.Add("WidgetAnnot.setAction", ZDL_WidgetAnnotSetAction, {"widget", "action"});
    group.Add("WidgetAnnot.getBorderColor", ZDL_WidgetAnnotGetBorderColor, {"widget"});
    group.Add("WidgetAnnot.setBorderColor", ZDL_WidgetAnnotSetBorderColor, {"widget", "col", "compnum"});
    group.Add("WidgetAnnot.getBorderColorCompNum", ZDL_WidgetAnnotGetBorderColorCompNum, {"widget"});
    group.Add("WidgetAnnot.getBackgroundColorCompNum", ZDL_WidgetAnnotGetBackgroundColorCompNum, {"widget"});
    group.Add("WidgetAnnot.getBackgroundColor", ZDL_WidgetAnnotGetBackgroundColor, {"widget"});
    group.Add("WidgetAnnot.setBackgroundColor", ZDL_WidgetAnnotSetBackgroundColor, {"widget", "col", "compnum"});
    group.Add("WidgetAnnot.getStaticCaptionText", ZDL_WidgetAnnotGetStaticCaptionText, {"widget"});
    group.Add("WidgetAnnot.setStaticCaptionText", ZDL_WidgetAnnotSetStaticCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getRolloverCaptionText", ZDL_WidgetAnnotGetRolloverCaptionText, {"widget"});
    group.Add("WidgetAnnot.setRolloverCaptionText", ZDL_WidgetAnnotSetRolloverCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getMouseDownCaptionText", ZDL_WidgetAnnotGetMouseDownCaptionText, {"widget"});
    group.Add("WidgetAnnot.setMouseDownCaptionText", ZDL_WidgetAnnotSetMouseDownCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getStaticIcon", ZDL_WidgetAnnotGetStaticIcon, {"widget"});
    group.Add("WidgetAnnot.setStaticIcon", ZDL_WidgetAnnotSetStaticIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getRolloverIcon", ZDL_WidgetAnnotGetRolloverIcon, {"widget"});
    group.Add("WidgetAnnot.setRolloverIcon", ZDL_WidgetAnnotSetRolloverIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getMouseDownIcon", ZDL_WidgetAnnotGetMouseDownIcon, {"widget"});
    group.Add("WidgetAnnot.setMouseDownIcon", ZDL_WidgetAnnotSetMouseDownIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getScaleType", ZDL_WidgetAnnotGetScaleType, {"widget"});
    group.Add("WidgetAnnot.setScaleType", ZDL_WidgetAnnotSetScaleType, {"widget", "st"});
    group.Add("WidgetAnnot.getIconCaptionRelation", ZDL_WidgetAnnotGetIconCaptionRelation, {"widget"});
    group.Add("WidgetAnnot.setIconCaptionRelation", ZDL_WidgetAnnotSetIconCaptionRelation, {"widget", "icr"});
    group.Add("WidgetAnnot.getScaleCondition", ZDL_WidgetAnnotGetScaleCondition, {"widget"});
    group.Add("WidgetAnnot.setScaleCondition", ZDL_WidgetAnnotSetScaleCondition, {"widget", "sd"});
    group.Add("WidgetAnnot.getFitFull", ZDL_WidgetAnnotGetFitFull, {"widget"});
    group.Add("WidgetAnnot.setFitFull", ZDL_WidgetAnnotSetFitFull, {"widget", "ff"});
    group.Add("WidgetAnnot.getHIconLeftOver", ZDL_WidgetAnnotGetHIconLeftOver, {"widget"});
    group.Add("WidgetAnnot.setHIconLeftOver", ZDL_WidgetAnnotSetHIconLeftOver, {"widget", "hl"});
    group.Add("WidgetAnnot.getVIconLeftOver", ZDL_WidgetAnnotGetVIconLeftOver, {"widget"});
    group.Add("WidgetAnnot.setVIconLeftOver", ZDL_WidgetAnnotSetVIconLeftOver, {"widget", "vl"});
    group.Add("WidgetAnnot.setFontSize", ZDL_WidgetAnnotSetFontSize, {"widget", "font_size"});
    group.Add("WidgetAnnot.getFontSize", ZDL_WidgetAnnotGetFontSize, {"widget"});
    group.Add("WidgetAnnot.setTextColor", ZDL_WidgetAnnotSetTextColor, {"widget", "color", "col_comp"});
    group.Add("WidgetAnnot.getTextColor", ZDL_WidgetAnnotGetTextColor, {"widget"}, {"col", "col_comp"});
    group.Add("WidgetAnnot.setFont", ZDL_WidgetAnnotSetFont, {"widget", "font"});
    group.Add("WidgetAnnot.getFont", ZDL_WidgetAnnotGetFont, {"widget"});
}

}  // namespace zandrel
