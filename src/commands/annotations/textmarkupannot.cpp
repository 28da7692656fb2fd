#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextMarkupAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("textMarkupAnnotCreateFromObj", ZDL_TextMarkupAnnotCreateFromObj, {"d"});
    group.Add("textMarkupAnnotCreateFromAnnot", ZDL_TextMarkupAnnotCreateFromAnnot, {"ann"});
    group.Add("TextMarkupAnnot.getQuadPointCount", ZDL_TextMarkupAnnotGetQuadPointCount, {"textmarkup"});
    group.Add("TextMarkupAnnot.getQuadPoint", ZDL_TextMarkupAnnotGetQuadPoint, {"textmarkup", "idx"});
    group.Add("TextMarkupAnnot.setQuadPoint", ZDL_TextMarkupAnnotSetQuadPoint, {"textmarkup", "idx", "qp"});
}

}  // namespace zandrel
