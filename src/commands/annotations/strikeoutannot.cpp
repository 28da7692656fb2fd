#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_StrikeOutAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("strikeOutAnnotCreateFromObj", ZDL_StrikeOutAnnotCreateFromObj, {"d"});
    group.Add("strikeOutAnnotCreateFromAnnot", ZDL_StrikeOutAnnotCreateFromAnnot, {"ann"});
    group.Add("strikeOutAnnotCreate", ZDL_StrikeOutAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
