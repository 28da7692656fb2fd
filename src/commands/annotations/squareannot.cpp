#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_SquareAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("squareAnnotCreateFromObj", ZDL_SquareAnnotCreateFromObj, {"d"});
    group.Add("squareAnnotCreateFromAnnot", ZDL_SquareAnnotCreateFromAnnot, {"ann"});
    group.Add("squareAnnotCreate", ZDL_SquareAnnotCreate, {"doc", "pos"});
    group.Add("SquareAnnot.getInteriorColor", ZDL_SquareAnnotGetInteriorColor, {"square"});
    group.Add("SquareAnnot.getInteriorColorCompNum", ZDL_SquareAnnotGetInteriorColorCompNum, {"square"});
    group.Add("SquareAnnot.setInteriorColorDefault", ZDL_SquareAnnotSetInteriorColorDefault, {"square", "col"});
    group.Add("SquareAnnot.setInteriorColor", ZDL_SquareAnnotSetInteriorColor, {"square", "col", "numcomp"});
    group.Add("SquareAnnot.getContentRect", ZDL_SquareAnnotGetContentRect, {"square"});
    group.Add("SquareAnnot.setContentRect", ZDL_SquareAnnotSetContentRect, {"square", "cr"});
    group.Add("SquareAnnot.getPadding", ZDL_SquareAnnotGetPadding, {"square"});
    group.Add("SquareAnnot.setPadding", ZDL_SquareAnnotSetPadding, {"square", "cr"});
}

}  // namespace zandrel
