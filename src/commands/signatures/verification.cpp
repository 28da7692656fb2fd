/*
 * Registers the commands that check digital signatures and report what was found. A caller builds
 * a VerificationOptions, passes it to a verify command, and reads the VerificationResult, from
 * which it can go on to trust details and disallowed changes. The function performs no
 * verification itself; it hands names, ZDL_ functions and argument labels to a CommandGroup bound
 * to the given worker. The options, result, change and trust types each have their own destroy
 * command.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/signatures.h"

namespace zandrel {

void RegisterSharedCommandGroup_Verification(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("DigitalSignatureField.verify", ZDL_DigitalSignatureFieldVerify, {"self", "in_opts"});
    // Takes a verification result as input, so a verification has to come first. Long-term
    // validation relies on storing certificates and revocation data in the document, so that the
    // signature can be checked later without a network.
    group.Add("DigitalSignatureField.enableLTVOfflineVerification",
              ZDL_DigitalSignatureFieldEnableLTVOfflineVerification, {"self", "in_verification_result"});
    // The document-wide check labels its arguments doc and opts, whereas the single-field verify
    // uses self and in_opts. Callers or tools that work with these labels have to treat the two
    // separately.
    group.Add("PDFDoc.verifySignedDigitalSignatures", ZDL_PDFDocVerifySignedDigitalSignatures, {"doc", "opts"});
    // The level is the one argument at creation; the other settings are changed afterwards through
    // the VerificationOptions commands below.
    group.Add("verificationOptionsCreate", ZDL_VerificationOptionsCreate, {"in_level"});
    // The two single-certificate commands differ in source, a buffer here and a file path in the
    // UString form, and both take trust flags.
    group.Add("VerificationOptions.addTrustedCertificate", ZDL_VerificationOptionsAddTrustedCertificate,
              {"self", "in_certificate_buf", "in_trust_flags"});
    group.Add("VerificationOptions.addTrustedCertificateUString", ZDL_VerificationOptionsAddTrustedCertificateUString,
              {"self", "in_filepath", "in_trust_flags"});
    // Takes a whole P7C container, which can hold many certificates, in one binary buffer. There
    // is no trust flags argument, so flags cannot be given here as they can for a single
    // certificate.
    group.Add("VerificationOptions.addTrustedCertificates", ZDL_VerificationOptionsAddTrustedCertificates,
              {"self", "in_P7C_binary_DER_certificates_file_data_buf"});
    group.Add("VerificationOptions.loadTrustList", ZDL_VerificationOptionsLoadTrustList,
              {"self", "in_fdf_cert_exchange_data"});
    // Modification, digest and trust checks have separate switches because they answer different
    // questions: what changed after signing, whether the signed bytes still match, and whether the
    // signer's certificate chains to a trusted one.
    group.Add("VerificationOptions.enableModificationVerification",
              ZDL_VerificationOptionsEnableModificationVerification, {"self", "in_on_or_off"});
    group.Add("VerificationOptions.enableDigestVerification", ZDL_VerificationOptionsEnableDigestVerification,
              {"self", "in_on_or_off"});
    group.Add("VerificationOptions.enableTrustVerification", ZDL_VerificationOptionsEnableTrustVerification,
              {"self", "in_on_or_off"});
    group.Add("VerificationOptions.setRevocationProxyPrefix", ZDL_VerificationOptionsSetRevocationProxyPrefix,
              {"self", "in_str"});
    // CRL checking downloads a list of revoked certificates, while OCSP asks a responder about one
    // certificate. Each has its own switch, next to a general one for online revocation checking.
    group.Add("VerificationOptions.enableOnlineCRLRevocationChecking",
              ZDL_VerificationOptionsEnableOnlineCRLRevocationChecking, {"self", "in_on_or_off"});
    group.Add("VerificationOptions.enableOnlineOCSPRevocationChecking",
              ZDL_VerificationOptionsEnableOnlineOCSPRevocationChecking, {"self", "in_on_or_off"});
    group.Add("VerificationOptions.enableOnlineRevocationChecking",
              ZDL_VerificationOptionsEnableOnlineRevocationChecking, {"self", "in_on_or_off"});
    group.Add("VerificationOptions.destroy", ZDL_VerificationOptionsDestroy, {"auto_dealloc_obj"});
    group.Add("VerificationResult.getDigitalSignatureField", ZDL_VerificationResultGetDigitalSignatureField, {"self"});
    // The overall status has no AsString twin in this group, unlike the document, digest, trust
    // and permissions statuses, which are each registered in both forms.
    group.Add("VerificationResult.getVerificationStatus", ZDL_VerificationResultGetVerificationStatus, {"self"});
    group.Add("VerificationResult.getDocumentStatus", ZDL_VerificationResultGetDocumentStatus, {"self"});
    group.Add("VerificationResult.getDigestStatus", ZDL_VerificationResultGetDigestStatus, {"self"});
    group.Add("VerificationResult.getTrustStatus", ZDL_VerificationResultGetTrustStatus, {"self"});
    group.Add("VerificationResult.getPermissionsStatus", ZDL_VerificationResultGetPermissionsStatus, {"self"});
    group.Add("VerificationResult.getTrustVerificationResult", ZDL_VerificationResultGetTrustVerificationResult,
              {"self"});
    // Lets a caller test for a trust result before fetching it with getTrustVerificationResult;
    // the order of the two registrations has no bearing on the order of use.
    group.Add("VerificationResult.hasTrustVerificationResult", ZDL_VerificationResultHasTrustVerificationResult,
              {"self"});
    group.Add("VerificationResult.getDisallowedChanges", ZDL_VerificationResultGetDisallowedChanges, {"self"});
    group.Add("VerificationResult.getDigestAlgorithm", ZDL_VerificationResultGetDigestAlgorithm, {"self"});
    group.Add("VerificationResult.getDocumentStatusAsString", ZDL_VerificationResultGetDocumentStatusAsString,
              {"self"});
    group.Add("VerificationResult.getDigestStatusAsString", ZDL_VerificationResultGetDigestStatusAsString, {"self"});
    group.Add("VerificationResult.getTrustStatusAsString", ZDL_VerificationResultGetTrustStatusAsString, {"self"});
    group.Add("VerificationResult.getPermissionsStatusAsString", ZDL_VerificationResultGetPermissionsStatusAsString,
              {"self"});
    group.Add("VerificationResult.getUnsupportedFeatures", ZDL_VerificationResultGetUnsupportedFeatures, {"self"});
    group.Add("VerificationResult.destroy", ZDL_VerificationResultDestroy, {"auto_dealloc_obj"});
    // DisallowedChange commands describe a single change, as reported through
    // VerificationResult.getDisallowedChanges. The object number identifies the PDF object
    // concerned.
    group.Add("DisallowedChange.getObjNum", ZDL_DisallowedChangeGetObjNum, {"self"});
    group.Add("DisallowedChange.getType", ZDL_DisallowedChangeGetType, {"self"});
    group.Add("DisallowedChange.getTypeAsString", ZDL_DisallowedChangeGetTypeAsString, {"self"});
    group.Add("DisallowedChange.destroy", ZDL_DisallowedChangeDestroy, {"auto_dealloc_obj"});
    group.Add("TrustVerificationResult.wasSuccessful", ZDL_TrustVerificationResultWasSuccessful, {"self"});
    group.Add("TrustVerificationResult.getResultString", ZDL_TrustVerificationResultGetResultString, {"self"});
    // The time is offered as a value and, through the Enum command below, as a code. Certificates
    // expire, so a trust result means little without the time it was evaluated for.
    group.Add("TrustVerificationResult.getTimeOfTrustVerification",
              ZDL_TrustVerificationResultGetTimeOfTrustVerification, {"self"});
    group.Add("TrustVerificationResult.getTimeOfTrustVerificationEnum",
              ZDL_TrustVerificationResultGetTimeOfTrustVerificationEnum, {"self"});
    group.Add("TrustVerificationResult.getCertPath", ZDL_TrustVerificationResultGetCertPath, {"self"});
    group.Add("TrustVerificationResult.destroy", ZDL_TrustVerificationResultDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
