#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_HighlightAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("highlightAnnotCreateFromObj", ZDL_HighlightAnnotCreateFromObj, {"d"});
    group.Add("highlightAnnotCreateFromAnnot", ZDL_HighlightAnnotCreateFromAnnot, {"ann"});
    group.Add("highlightAnnotCreate", ZDL_HighlightAnnotCreate, {"doc", "pos"});
}

}  // namespace zandrel
