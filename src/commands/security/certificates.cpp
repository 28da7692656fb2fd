#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/security.h"

namespace zandrel {

void RegisterSharedCommandGroup_Certificates(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("digestAlgorithmCalculateDigest", ZDL_DigestAlgorithmCalculateDigest, {"in_algorithm", "in_buffer"});
    group.Add("objectIdentifierCreateFromIntArray", ZDL_ObjectIdentifierCreateFromIntArray, {"in_list"});
    group.Add("objectIdentifierCreateFromDigestAlgorithm", ZDL_ObjectIdentifierCreateFromDigestAlgorithm,
              {"in_algorithm"});
    group.Add("ObjectIdentifier.getRawValue", ZDL_ObjectIdentifierGetRawValue, {"self"});
    group.Add("ObjectIdentifier.destroy", ZDL_ObjectIdentifierDestroy, {"auto_dealloc_obj"});
    group.Add("X501DistinguishedName.hasAttribute", ZDL_X501DistinguishedNameHasAttribute, {"self", "in_oid"});
    group.Add("X501DistinguishedName.getStringValuesForAttribute", ZDL_X501DistinguishedNameGetStringValuesForAttribute,
              {"self", "in_oid"});
    group.Add("X501DistinguishedName.getAllAttributesAndValues", ZDL_X501DistinguishedNameGetAllAttributesAndValues,
              {"self"});
    group.Add("X501DistinguishedName.destroy", ZDL_X501DistinguishedNameDestroy, {"auto_dealloc_obj"});
    group.Add("X501AttributeTypeAndValue.getAttributeTypeOID", ZDL_X501AttributeTypeAndValueGetAttributeTypeOID,
              {"self"});
    group.Add("X501AttributeTypeAndValue.getStringValue", ZDL_X501AttributeTypeAndValueGetStringValue, {"self"});
    group.Add("X501AttributeTypeAndValue.destroy", ZDL_X501AttributeTypeAndValueDestroy, {"auto_dealloc_obj"});
    group.Add("x509CertificateCreateFromBuffer", ZDL_X509CertificateCreateFromBuffer, {"in_cert_buf"});
    group.Add("x509CertificateCreateFromFile", ZDL_X509CertificateCreateFromFile, {"in_filepath"});
    group.Add("X509Certificate.getIssuerField", ZDL_X509CertificateGetIssuerField, {"self"});
    group.Add("X509Certificate.getSubjectField", ZDL_X509CertificateGetSubjectField, {"self"});
    group.Add("X509Certificate.getNotBeforeEpochTime", ZDL_X509CertificateGetNotBeforeEpochTime, {"self"});
    group.Add("X509Certificate.getNotAfterEpochTime", ZDL_X509CertificateGetNotAfterEpochTime, {"self"});
    group.Add("X509Certificate.getRawX509VersionNumber", ZDL_X509CertificateGetRawX509VersionNumber, {"self"});
    group.Add("X509Certificate.toString", ZDL_X509CertificateToString, {"self"});
    group.Add("X509Certificate.getFingerprint", ZDL_X509CertificateGetFingerprint, {"self", "in_digest_algorithm"});
    group.Add("X509Certificate.getSerialNumber", ZDL_X509CertificateGetSerialNumber, {"self"});
    group.Add("X509Certificate.getExtensions", ZDL_X509CertificateGetExtensions, {"self"});
    group.Add("X509Certificate.getData", ZDL_X509CertificateGetData, {"self"});
    group.Add("X509Certificate.destroy", ZDL_X509CertificateDestroy, {"auto_dealloc_obj"});
    group.Add("X509Extension.isCritical", ZDL_X509ExtensionIsCritical, {"self"});
    group.Add("X509Extension.getObjectIdentifier", ZDL_X509ExtensionGetObjectIdentifier, {"self"});
    group.Add("X509Extension.toString", ZDL_X509ExtensionToString, {"self"});
    group.Add("X509Extension.getData", ZDL_X509ExtensionGetData, {"self"});
    group.Add("X509Extension.destroy", ZDL_X509ExtensionDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
