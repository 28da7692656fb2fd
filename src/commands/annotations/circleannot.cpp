#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_CircleAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("circleAnnotCreateFromObj", ZDL_CircleAnnotCreateFromObj, {"d"});
    group.Add("circleAnnotCreateFromAnnot", ZDL_CircleAnnotCreateFromAnnot, {"circle"});
    group.Add("circleAnnotCreate", ZDL_CircleAnnotCreate, {"doc", "pos"});
    group.Add("CircleAnnot.getInteriorColor", ZDL_CircleAnnotGetInteriorColor, {"circle"});
    group.Add("CircleAnnot.getInteriorColorCompNum", ZDL_CircleAnnotGetInteriorColorCompNum, {"circle"});
    group.Add("CircleAnnot.setInteriorColorDefault", ZDL_CircleAnnotSetInteriorColorDefault, {"circle", "col"});
    group.Add("CircleAnnot.setInteriorColor", ZDL_CircleAnnotSetInteriorColor, {"circle", "col", "numcomp"});
    group.Add("CircleAnnot.getContentRect", ZDL_CircleAnnotGetContentRect, {"circle"});
    group.Add("CircleAnnot.setContentRect", ZDL_CircleAnnotSetContentRect, {"circle", "cr"});
    group.Add("CircleAnnot.getPadding", ZDL_CircleAnnotGetPadding, {"circle"});
    group.Add("CircleAnnot.setPadding", ZDL_CircleAnnotSetPadding, {"circle", "cr"});
}

}  // namespace zandrel
