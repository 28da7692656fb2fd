#include "corvan/signatures.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

void RegisterSharedCommandGroup_DigitalSignatureField(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.createDigitalSignatureField", ZDL_PDFDocCreateDigitalSignatureField,
              {"doc", "in_sig_field_name"});
    group.Add("PDFDoc.hasSignatures", ZDL_PDFDocHasSignatures, {"doc"});
    group.Add("DigitalSignatureField.hasCryptographicSignature", ZDL_DigitalSignatureFieldHasCryptographicSignature,
              {"self"});
    group.Add("DigitalSignatureField.getSubFilter", ZDL_DigitalSignatureFieldGetSubFilter, {"self"});
    group.Add("DigitalSignatureField.getSignatureName", ZDL_DigitalSignatureFieldGetSignatureName, {"self"});
    group.Add("DigitalSignatureField.getLocation", ZDL_DigitalSignatureFieldGetLocation, {"self"});
    group.Add("DigitalSignatureField.getReason", ZDL_DigitalSignatureFieldGetReason, {"self"});
    group.Add("DigitalSignatureField.getContactInfo", ZDL_DigitalSignatureFieldGetContactInfo, {"self"});
    group.Add("DigitalSignatureField.getSigningTime", ZDL_DigitalSignatureFieldGetSigningTime, {"self"});
    group.Add("DigitalSignatureField.getCertCount", ZDL_DigitalSignatureFieldGetCertCount, {"self"});
    group.Add("DigitalSignatureField.getCert", ZDL_DigitalSignatureFieldGetCert, {"self", "in_index"});
    group.Add("DigitalSignatureField.getSignerCertFromCMS", ZDL_DigitalSignatureFieldGetSignerCertFromCMS, {"self"});
    group.Add("DigitalSignatureField.hasVisibleAppearance", ZDL_DigitalSignatureFieldHasVisibleAppearance, {"self"});
    group.Add("DigitalSignatureField.isCertification", ZDL_DigitalSignatureFieldIsCertification, {"self"});
    group.Add("DigitalSignatureField.isLockedByDigitalSignature", ZDL_DigitalSignatureFieldIsLockedByDigitalSignature,
              {"self"});
    group.Add("DigitalSignatureField.getDocumentPermissions", ZDL_DigitalSignatureFieldGetDocumentPermissions,
              {"self"});
    group.Add("DigitalSignatureField.getLockedFields", ZDL_DigitalSignatureFieldGetLockedFields, {"self"});
    group.Add("DigitalSignatureField.getSDFObj", ZDL_DigitalSignatureFieldGetSDFObj, {"self"});
    group.Add("DigitalSignatureField.getByteRanges", ZDL_DigitalSignatureFieldGetByteRanges, {"self"});
    group.Add("DigitalSignatureField.setContactInfo", ZDL_DigitalSignatureFieldSetContactInfo,
              {"self", "in_contact_info"});
    group.Add("DigitalSignatureField.setLocation", ZDL_DigitalSignatureFieldSetLocation, {"self", "in_location"});
    group.Add("DigitalSignatureField.setReason", ZDL_DigitalSignatureFieldSetReason, {"self", "in_reason"});
    group.Add("DigitalSignatureField.setDocumentPermissions", ZDL_DigitalSignatureFieldSetDocumentPermissions,
              {"self", "in_perms"});
    group.Add("DigitalSignatureField.setFieldPermissions", ZDL_DigitalSignatureFieldSetFieldPermissions,
              {"self", "in_action", "in_field_names_list"});
    group.Add("DigitalSignatureField.signOnNextSave", ZDL_DigitalSignatureFieldSignOnNextSave,
              {"self", "in_pkcs12_keyfile_path", "in_password"});
    group.Add("DigitalSignatureField.signOnNextSaveFromBuffer", ZDL_DigitalSignatureFieldSignOnNextSaveFromBuffer,
              {"self", "in_pkcs12_buffer", "in_password"});
    group.Add("DigitalSignatureField.certifyOnNextSave", ZDL_DigitalSignatureFieldCertifyOnNextSave,
              {"self", "in_pkcs12_keyfile_path", "in_password"});
    group.Add("DigitalSignatureField.certifyOnNextSaveFromBuffer", ZDL_DigitalSignatureFieldCertifyOnNextSaveFromBuffer,
              {"self", "in_pkcs12_buffer", "in_password"});
    group.Add("DigitalSignatureField.clearSignature", ZDL_DigitalSignatureFieldClearSignature, {"self"});
    group.Add("ByteRange.getStartOffset", ZDL_ByteRangeGetStartOffset, {"self"});
    group.Add("ByteRange.getEndOffset", ZDL_ByteRangeGetEndOffset, {"self"});
    group.Add("ByteRange.getSize", ZDL_ByteRangeGetSize, {"self"});
}

}  // namespace zandrel
