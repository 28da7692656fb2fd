#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_LineAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("lineAnnotCreateFromObj", ZDL_LineAnnotCreateFromObj, {"d"});
    group.Add("lineAnnotCreateFromAnnot", ZDL_LineAnnotCreateFromAnnot, {"ann"});
    group.Add("lineAnnotCreate", ZDL_LineAnnotCreate, {"doc", "pos"});
    group.Add("LineAnnot.getStartPoint", ZDL_LineAnnotGetStartPoint, {"line"});
    group.Add("LineAnnot.setStartPoint", ZDL_LineAnnotSetStartPoint, {"line", "sp"});
    group.Add("LineAnnot.getEndPoint", ZDL_LineAnnotGetEndPoint, {"line"});
    group.Add("LineAnnot.setEndPoint", ZDL_LineAnnotSetEndPoint, {"line", "ep"});
    group.Add("LineAnnot.getStartStyle", ZDL_LineAnnotGetStartStyle, {"line"});
    group.Add("LineAnnot.setStartStyle", ZDL_LineAnnotSetStartStyle, {"line", "ss"});
    group.Add("LineAnnot.getEndStyle", ZDL_LineAnnotGetEndStyle, {"line"});
    group.Add("LineAnnot.setEndStyle", ZDL_LineAnnotSetEndStyle, {"line", "es"});
    group.Add("LineAnnot.getLeaderLineLength", ZDL_LineAnnotGetLeaderLineLength, {"line"});
    group.Add("LineAnnot.setLeaderLineLength", ZDL_LineAnnotSetLeaderLineLength, {"line", "length"});
    group.Add("LineAnnot.getLeaderLineExtensionLength", ZDL_LineAnnotGetLeaderLineExtensionLength, {"line"});
    group.Add("LineAnnot.setLeaderLineExtensionLength", ZDL_LineAnnotSetLeaderLineExtensionLength, {"line", "length"});
    group.Add("LineAnnot.getShowCaption", ZDL_LineAnnotGetShowCaption, {"line"});
    group.Add("LineAnnot.setShowCaption", ZDL_LineAnnotSetShowCaption, {"line", "showCaption"});
    group.Add("LineAnnot.getIntentType", ZDL_LineAnnotGetIntentType, {"line"});
    group.Add("LineAnnot.setIntentType", ZDL_LineAnnotSetIntentType, {"line", "it"});
    group.Add("LineAnnot.getCapPos", ZDL_LineAnnotGetCapPos, {"line"});
    group.Add("LineAnnot.setCapPos", ZDL_LineAnnotSetCapPos, {"line", "it"});
    group.Add("LineAnnot.getLeaderLineOffset", ZDL_LineAnnotGetLeaderLineOffset, {"line"});
    group.Add("LineAnnot.setLeaderLineOffset", ZDL_LineAnnotSetLeaderLineOffset, {"line", "length"});
    group.Add("LineAnnot.getTextHOffset", ZDL_LineAnnotGetTextHOffset, {"line"});
    group.Add("LineAnnot.setTextHOffset", ZDL_LineAnnotSetTextHOffset, {"line", "offset"});
    group.Add("LineAnnot.getTextVOffset", ZDL_LineAnnotGetTextVOffset, {"line"});
    group.Add("LineAnnot.setTextVOffset", ZDL_LineAnnotSetTextVOffset, {"line", "offset"});
}

}  // namespace zandrel
