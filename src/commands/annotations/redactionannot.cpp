#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_RedactionAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("redactionAnnotCreateFromObj", ZDL_RedactionAnnotCreateFromObj, {"d"});
    group.Add("redactionAnnotCreateFromAnnot", ZDL_RedactionAnnotCreateFromAnnot, {"ann"});
    group.Add("redactionAnnotCreate", ZDL_RedactionAnnotCreate, {"doc", "pos"});
    group.Add("RedactionAnnot.getQuadPointCount", ZDL_RedactionAnnotGetQuadPointCount, {"redaction"});
    group.Add("RedactionAnnot.getQuadPoint", ZDL_RedactionAnnotGetQuadPoint, {"redaction", "idx"});
    group.Add("RedactionAnnot.setQuadPoint", ZDL_RedactionAnnotSetQuadPoint, {"redaction", "idx", "qp"});
    group.Add("RedactionAnnot.setAppFormXO", ZDL_RedactionAnnotSetAppFormXO, {"redaction", "formxo"});
    group.Add("RedactionAnnot.getAppFormXO", ZDL_RedactionAnnotGetAppFormXO, {"redaction"});
    group.Add("RedactionAnnot.getOverlayText", ZDL_RedactionAnnotGetOverlayText, {"redaction"});
    group.Add("RedactionAnnot.setOverlayText", ZDL_RedactionAnnotSetOverlayText, {"redaction", "title"});
    group.Add("RedactionAnnot.getUseRepeat", ZDL_RedactionAnnotGetUseRepeat, {"redaction"});
    group.Add("RedactionAnnot.setUseRepeat", ZDL_RedactionAnnotSetUseRepeat, {"redaction", "userepeat"});
    group.Add("RedactionAnnot.getOverlayTextAppearance", ZDL_RedactionAnnotGetOverlayTextAppearance, {"redaction"});
    group.Add("RedactionAnnot.setOverlayTextAppearance", ZDL_RedactionAnnotSetOverlayTextAppearance,
              {"redaction", "app"});
    group.Add("RedactionAnnot.getQuadForm", ZDL_RedactionAnnotGetQuadForm, {"redaction"});
    group.Add("RedactionAnnot.setQuadForm", ZDL_RedactionAnnotSetQuadForm, {"redaction", "form"});
}

}  // namespace zandrel
