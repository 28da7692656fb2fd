#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_FreeTextAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("freeTextAnnotCreateFromObj", ZDL_FreeTextAnnotCreateFromObj, {"d"});
    group.Add("freeTextAnnotCreateFromAnnot", ZDL_FreeTextAnnotCreateFromAnnot, {"ann"});
    group.Add("freeTextAnnotCreate", ZDL_FreeTextAnnotCreate, {"doc", "pos"});
    group.Add("FreeTextAnnot.getDefaultAppearance", ZDL_FreeTextAnnotGetDefaultAppearance, {"ft"});
    group.Add("FreeTextAnnot.setDefaultAppearance", ZDL_FreeTextAnnotSetDefaultAppearance, {"ft", "app_str"});
    group.Add("FreeTextAnnot.getQuaddingFormat", ZDL_FreeTextAnnotGetQuaddingFormat, {"ft"});
    group.Add("FreeTextAnnot.setQuaddingFormat", ZDL_FreeTextAnnotSetQuaddingFormat, {"ft", "format"});
    group.Add("FreeTextAnnot.getCalloutLinePoints", ZDL_FreeTextAnnotGetCalloutLinePoints, {"ft"}, {"p1", "p2", "p3"});
    group.Add("FreeTextAnnot.setCalloutLinePoints", ZDL_FreeTextAnnotSetCalloutLinePoints, {"ft", "p1", "p2", "p3"});
    group.Add("FreeTextAnnot.setCalloutLinePointsTwo", ZDL_FreeTextAnnotSetCalloutLinePointsTwo, {"ft", "p1", "p2"});
    group.Add("FreeTextAnnot.getIntentName", ZDL_FreeTextAnnotGetIntentName, {"ft"});
    group.Add("FreeTextAnnot.setIntentName", ZDL_FreeTextAnnotSetIntentName, {"ft", "mode"});
    group.Add("FreeTextAnnot.setIntentNameDefault", ZDL_FreeTextAnnotSetIntentNameDefault, {"ft"});
    group.Add("FreeTextAnnot.getEndingStyle", ZDL_FreeTextAnnotGetEndingStyle, {"ft"});
    group.Add("FreeTextAnnot.setEndingStyle", ZDL_FreeTextAnnotSetEndingStyle, {"ft", "style"});
    group.Add("FreeTextAnnot.setEndingStyleName", ZDL_FreeTextAnnotSetEndingStyleName, {"ft", "est"});
    group.Add("FreeTextAnnot.setTextColor", ZDL_FreeTextAnnotSetTextColor, {"ft", "color", "col_comp"});
    group.Add("FreeTextAnnot.getTextColor", ZDL_FreeTextAnnotGetTextColor, {"ft"}, {"color", "col_comp"});
    group.Add("FreeTextAnnot.setLineColor", ZDL_FreeTextAnnotSetLineColor, {"ft", "color", "col_comp"});
    group.Add("FreeTextAnnot.getLineColor", ZDL_FreeTextAnnotGetLineColor, {"ft"}, {"color", "col_comp"});
    group.Add("FreeTextAnnot.setFontSize", ZDL_FreeTextAnnotSetFontSize, {"ft", "font_size"});
    group.Add("FreeTextAnnot.getFontSize", ZDL_FreeTextAnnotGetFontSize, {"ft"});
}

}  // namespace zandrel
