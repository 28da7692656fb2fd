#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"
#include "corvan/signatures.h"

namespace zandrel {

void RegisterSharedCommandGroup_SignatureWidget(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("signatureWidgetCreate", ZDL_SignatureWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("signatureWidgetCreateWithField", ZDL_SignatureWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("signatureWidgetCreateWithDigitalSignatureField", ZDL_SignatureWidgetCreateWithDigitalSignatureField,
              {"doc", "pos", "field"});
    group.Add("SignatureWidget.getDigitalSignatureField", ZDL_SignatureWidgetGetDigitalSignatureField, {"self"});
    group.Add("signatureWidgetCreateFromObj", ZDL_SignatureWidgetCreateFromObj, {"d"});
    group.Add("signatureWidgetCreateFromAnnot", ZDL_SignatureWidgetCreateFromAnnot, {"annot"});
    group.Add("SignatureWidget.createSignatureAppearance", ZDL_SignatureWidgetCreateSignatureAppearance,
              {"self", "img"});
}

}  // namespace zandrel
