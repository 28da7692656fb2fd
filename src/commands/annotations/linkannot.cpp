#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_LinkAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("linkAnnotCreateFromObj", ZDL_LinkAnnotCreateFromObj, {"d"});
    group.Add("linkAnnotCreateFromAnnot", ZDL_LinkAnnotCreateFromAnnot, {"ann"});
    group.Add("linkAnnotCreate", ZDL_LinkAnnotCreate, {"doc", "pos"});
    group.Add("LinkAnnot.removeAction", ZDL_LinkAnnotRemoveAction, {"link"});
    group.Add("LinkAnnot.getAction", ZDL_LinkAnnotGetAction, {"link"});
    group.Add("LinkAnnot.setAction", ZDL_LinkAnnotSetAction, {"link", "action"});
    group.Add("LinkAnnot.getHighlightingMode", ZDL_LinkAnnotGetHighlightingMode, {"link"});
    group.Add("LinkAnnot.setHighlightingMode", ZDL_LinkAnnotSetHighlightingMode, {"link", "value"});
    group.Add("LinkAnnot.getQuadPointCount", ZDL_LinkAnnotGetQuadPointCount, {"link"});
    group.Add("LinkAnnot.getQuadPoint", ZDL_LinkAnnotGetQuadPoint, {"link", "idx"});
    group.Add("LinkAnnot.setQuadPoint", ZDL_LinkAnnotSetQuadPoint, {"link", "idx", "qp"});
    group.Add("getNormalizedUrl", ZDL_GetNormalizedUrl, {"url"});
}

}  // namespace zandrel
