#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_WatermarkAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("watermarkAnnotCreateFromObj", ZDL_WatermarkAnnotCreateFromObj, {"d"});
    group.Add("watermarkAnnotCreateFromAnnot", ZDL_WatermarkAnnotCreateFromAnnot, {"ann"});
    group.Add("watermarkAnnotCreate", ZDL_WatermarkAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
