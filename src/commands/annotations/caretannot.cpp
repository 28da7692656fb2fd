#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_CaretAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("caretAnnotCreateFromObj", ZDL_CaretAnnotCreateFromObj, {"d"});
    group.Add("caretAnnotCreateFromAnnot", ZDL_CaretAnnotCreateFromAnnot, {"ann"});
    group.Add("caretAnnotCreate", ZDL_CaretAnnotCreate, {"doc", "pos"});
    group.Add("CaretAnnot.getSymbol", ZDL_CaretAnnotGetSymbol, {"caret"});
    group.Add("CaretAnnot.setSymbol", ZDL_CaretAnnotSetSymbol, {"caret", "symbol"});
}

}  // namespace zandrel
