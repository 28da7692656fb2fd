#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_InkAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("inkAnnotCreateFromObj", ZDL_InkAnnotCreateFromObj, {"d"});
    group.Add("inkAnnotCreateFromAnnot", ZDL_InkAnnotCreateFromAnnot, {"ann"});
    group.Add("inkAnnotCreate", ZDL_InkAnnotCreate, {"doc", "pos"});
    group.Add("InkAnnot.getPathCount", ZDL_InkAnnotGetPathCount, {"ink"});
    group.Add("InkAnnot.getPointCount", ZDL_InkAnnotGetPointCount, {"ink", "pathindex"});
    group.Add("InkAnnot.getPoint", ZDL_InkAnnotGetPoint, {"ink", "pathindex", "pointindex"});
    group.Add("InkAnnot.setPoint", ZDL_InkAnnotSetPoint, {"ink", "pathindex", "pointindex", "pt"});
    group.Add("InkAnnot.erase", ZDL_InkAnnotErase, {"ink", "pt1", "pt2", "width"});
    group.Add("InkAnnot.getHighlightIntent", ZDL_InkAnnotGetHighlightIntent, {"ink"});
    group.Add("InkAnnot.setHighlightIntent", ZDL_InkAnnotSetHighlightIntent, {"ink", "highlight"});
}

}  // namespace zandrel
