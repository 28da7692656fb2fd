#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_PolyLineAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("polyLineAnnotCreateFromObj", ZDL_PolyLineAnnotCreateFromObj, {"d"});
    group.Add("polyLineAnnotCreateFromAnnot", ZDL_PolyLineAnnotCreateFromAnnot, {"ann"});
    group.Add("polyLineAnnotCreate", ZDL_PolyLineAnnotCreate, {"doc", "pos"});
    group.Add("PolyLineAnnot.getVertexCount", ZDL_PolyLineAnnotGetVertexCount, {"polyline"});
    group.Add("PolyLineAnnot.getVertex", ZDL_PolyLineAnnotGetVertex, {"polyline", "idx"});
    group.Add("PolyLineAnnot.setVertex", ZDL_PolyLineAnnotSetVertex, {"polyline", "idx", "pt"});
    group.Add("PolyLineAnnot.getStartStyle", ZDL_PolyLineAnnotGetStartStyle, {"polyline"});
    group.Add("PolyLineAnnot.setStartStyle", ZDL_PolyLineAnnotSetStartStyle, {"polyline", "style"});
    group.Add("PolyLineAnnot.getEndStyle", ZDL_PolyLineAnnotGetEndStyle, {"polyline"});
    group.Add("PolyLineAnnot.setEndStyle", ZDL_PolyLineAnnotSetEndStyle, {"polyline", "style"});
    group.Add("PolyLineAnnot.getIntentName", ZDL_PolyLineAnnotGetIntentName, {"polyline"});
    group.Add("PolyLineAnnot.setIntentName", ZDL_PolyLineAnnotSetIntentName, {"polyline", "mode"});
}

}  // namespace zandrel
