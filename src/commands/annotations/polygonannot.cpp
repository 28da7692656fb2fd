#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_PolygonAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("polygonAnnotCreateFromObj", ZDL_PolygonAnnotCreateFromObj, {"d"});
    group.Add("polygonAnnotCreateFromAnnot", ZDL_PolygonAnnotCreateFromAnnot, {"ann"});
    group.Add("polygonAnnotCreate", ZDL_PolygonAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
