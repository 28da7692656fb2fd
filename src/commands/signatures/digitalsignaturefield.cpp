#include "commands/families.h"
#include "core/commandkinds.h"
#include "core/librarycommand.h"
#include "corvan/signatures.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// One array of certificate handles for each path of the field's CMS.
void GetCertPathsFromCMS(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    InputKind<const ZDL_DigitalSignatureField*> self(data, "self");
    uint32_t count = 0;
    Common::ThrowOnError(ZDL_DigitalSignatureFieldGetCertPathsFromCMS_GetOutterVecSize(self.get(), &count));
    WorkerArray paths;
    for (uint32_t index = 0; index < count; ++index) {
        OutputKind<ZDL_X509CertificateList>::Slot path;
        Common::ThrowOnError(ZDL_DigitalSignatureFieldGetCertPathsFromCMS(self.get(), &path.value, index));
        paths.set(index, path.Reply());
    }
    worker.PostReply(paths, callbackId);
}

}  // namespace

void RegisterHandWrittenCommand_GetCertPathsFromCMS(PDFWorkerInstance& worker) {
    /// One array of certificate handles for each certificate path of the field's CMS.
    /// Keys: `self`: DigitalSignatureField record. Reply: array of arrays of X509Certificate handles.
    worker.RegisterLibraryCommand("DigitalSignatureField.getCertPathsFromCMS", GetCertPathsFromCMS);
}

void RegisterSharedCommandGroup_DigitalSignatureField(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("digitalSignatureFieldCreateFromField", ZDL_DigitalSignatureFieldCreateFromField, {"in_field"});
    group.Add("PDFDoc.createDigitalSignatureField", ZDL_PDFDocCreateDigitalSignatureField,
              {"doc", "in_sig_field_name"});
    group.Add("PDFDoc.hasSignatures", ZDL_PDFDocHasSignatures, {"doc"});
    group.Add("PDFDoc.getDigitalSignatureFieldIteratorBegin", ZDL_PDFDocGetDigitalSignatureFieldIteratorBegin, {"doc"});
    group.Add("PDFDoc.getDigitalSignaturePermissions", ZDL_PDFDocGetDigitalSignaturePermissions, {"doc"});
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
    group.Add("DigitalSignatureField.signOnNextSaveWithCustomHandler",
              ZDL_DigitalSignatureFieldSignOnNextSaveWithCustomHandler, {"self", "in_signature_handler_id"});
    group.Add("DigitalSignatureField.certifyOnNextSaveWithCustomHandler",
              ZDL_DigitalSignatureFieldCertifyOnNextSaveWithCustomHandler, {"self", "in_signature_handler_id"});
    group.Add("Field.useSignatureHandler", ZDL_FieldUseSignatureHandler, {"field", "signature_handler_id"});
    group.Add("PDFDoc.addSignatureHandler", ZDL_PDFDocAddSignatureHandler, {"doc", "signature_handler"});
    group.Add("PDFDoc.addStdSignatureHandlerFromFile", ZDL_PDFDocAddStdSignatureHandlerFromFile,
              {"doc", "pkcs12_file", "pkcs12_pass"});
    group.Add("PDFDoc.addStdSignatureHandlerFromBuffer", ZDL_PDFDocAddStdSignatureHandlerFromBuffer,
              {"doc", "pkcs12_buffer", "pkcs12_pass"});
    group.Add("PDFDoc.removeSignatureHandler", ZDL_PDFDocRemoveSignatureHandler, {"doc", "signature_handler_id"});
    group.Add("PDFDoc.getSignatureHandler", ZDL_PDFDocGetSignatureHandler, {"doc", "signature_handler_id"});
    group.Add("SignatureHandler.getName", ZDL_SignatureHandlerGetName, {"signature_handler"});
    group.Add("SignatureHandler.reset", ZDL_SignatureHandlerReset, {"signature_handler"});
    group.Add("SignatureHandler.destructor", ZDL_SignatureHandlerDestructor, {"signature_handler"});
    group.Add("DigitalSignatureField.clearSignature", ZDL_DigitalSignatureFieldClearSignature, {"self"});
    group.Add("DigitalSignatureField.createSigDictForCustomSigning",
              ZDL_DigitalSignatureFieldCreateSigDictForCustomSigning,
              {"self", "in_filter_name", "in_subfilter_type", "in_contents_size_to_reserve"});
    group.Add("DigitalSignatureField.createSigDictForCustomCertification",
              ZDL_DigitalSignatureFieldCreateSigDictForCustomCertification,
              {"self", "in_filter_name", "in_subfilter_type", "in_contents_size_to_reserve"});
    group.Add("DigitalSignatureField.setSigDictTimeOfSigning", ZDL_DigitalSignatureFieldSetSigDictTimeOfSigning,
              {"self", "in_date"});
    group.Add("DigitalSignatureField.useSubFilter", ZDL_DigitalSignatureFieldUseSubFilter,
              {"self", "in_subfilter_type", "in_make_mandatory"});
    group.Add("DigitalSignatureField.setPreferredDigestAlgorithm", ZDL_DigitalSignatureFieldSetPreferredDigestAlgorithm,
              {"self", "in_digest_algorithm_type", "in_make_mandatory"});
    group.Add("DigitalSignatureField.calculateDigest", ZDL_DigitalSignatureFieldCalculateDigest,
              {"self", "in_digest_algorithm_type"});
    group.Add("PDFDoc.saveCustomSignature", ZDL_PDFDocSaveCustomSignature,
              {"doc", "in_signature_buf", "in_field", "in_path"});
    group.Add("PDFDoc.saveCustomSignatureBuffer", ZDL_PDFDocSaveCustomSignatureBuffer,
              {"doc", "in_signature_buf", "in_field"});
    group.Add("digitalSignatureFieldSignDigestPath", ZDL_DigitalSignatureFieldSignDigestPath,
              {"in_digest_buf", "in_pkcs12_keyfile_path", "in_keyfile_password", "in_pades_mode",
               "in_digest_algorithm_type"});
    group.Add(
        "digitalSignatureFieldSignDigestBuffer", ZDL_DigitalSignatureFieldSignDigestBuffer,
        {"in_digest_buf", "in_pkcs12_buffer", "in_keyfile_password", "in_pades_mode", "in_digest_algorithm_type"});
    group.Add("digitalSignatureFieldGenerateESSSigningCertPAdESAttribute",
              ZDL_DigitalSignatureFieldGenerateESSSigningCertPAdESAttribute,
              {"in_signer_cert", "in_digest_algorithm_type"});
    group.Add("digitalSignatureFieldGenerateCMSSignedAttributes", ZDL_DigitalSignatureFieldGenerateCMSSignedAttributes,
              {"in_digest_buf", "in_custom_signedattributes_buf"});
    group.Add("digitalSignatureFieldGenerateCMSSignature", ZDL_DigitalSignatureFieldGenerateCMSSignature,
              {"in_signer_cert", "in_chain_certs_list", "in_digest_algorithm_oid", "in_signature_algorithm_oid",
               "in_signature_value_buf", "in_signedattributes_buf"});
    group.Add("ByteRange.getStartOffset", ZDL_ByteRangeGetStartOffset, {"self"});
    group.Add("ByteRange.getEndOffset", ZDL_ByteRangeGetEndOffset, {"self"});
    group.Add("ByteRange.getSize", ZDL_ByteRangeGetSize, {"self"});
}

}  // namespace zandrel
