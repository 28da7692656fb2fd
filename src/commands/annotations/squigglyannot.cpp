#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_SquigglyAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("squigglyAnnotCreateFromObj", ZDL_SquigglyAnnotCreateFromObj, {"d"});
    group.Add("squigglyAnnotCreateFromAnnot", ZDL_SquigglyAnnotCreateFromAnnot, {"ann"});
    group.Add("squigglyAnnotCreate", ZDL_SquigglyAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
