#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_UnderlineAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("underlineAnnotCreateFromObj", ZDL_UnderlineAnnotCreateFromObj, {"d"});
    group.Add("underlineAnnotCreateFromAnnot", ZDL_UnderlineAnnotCreateFromAnnot, {"ann"});
    group.Add("underlineAnnotCreate", ZDL_UnderlineAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
