// Digital signature fields: their signatures read, made on the next save, and verified.
//
// A field is named by its dictionary object, which also serves as its widget. Signing, certifying and locking
// write the signature dictionary at once, with room reserved for the signature; the next save, full or appended,
// lays the file out, fills in /ByteRange and signs the bytes it covers. The key material is copied for that save
// and wiped after it.
#pragma once

#include "corvan/core.h"
#include "corvan/forms.h"
#include "corvan/objects.h"
#include "corvan/security.h"

ZDL_HANDLE(VerificationOptions);
ZDL_HANDLE(VerificationResult);
ZDL_HANDLE(DisallowedChange);
ZDL_HANDLE(TrustVerificationResult);
ZDL_HANDLE(EmbeddedTimestampVerificationResult);
ZDL_HANDLE(TimestampingConfiguration);
ZDL_HANDLE(TimestampingResult);
ZDL_HANDLE(SignatureHandler);

ZDL_LIST(ZDL_DisallowedChangeList, ZDL_DisallowedChange);

typedef struct ZDL_DigitalSignatureField {
    ZDL_Obj mp_field_dict_obj;
} ZDL_DigitalSignatureField;

/// `m_size` bytes from `m_offset` of the file.
typedef struct ZDL_ByteRange {
    uint64_t m_offset;
    uint64_t m_size;
} ZDL_ByteRange;

ZDL_LIST(ZDL_ByteRangeList, ZDL_ByteRange);

/// The SubFilter values of ISO 32000, in its order.
ZDL_ENUM(ZDL_SubFilterType){ZDL_SubFilterType_adbe_x509_rsa_sha1, ZDL_SubFilterType_adbe_pkcs7_detached,
                            ZDL_SubFilterType_adbe_pkcs7_sha1,    ZDL_SubFilterType_ETSI_CAdES_detached,
                            ZDL_SubFilterType_ETSI_RFC3161,       ZDL_SubFilterType_Absent};

/// What a certification allows afterwards: the P values of DocMDP, and none for a signature that certifies nothing.
ZDL_ENUM(ZDL_DocumentPermissions){ZDL_DocumentPermissions_Unrestricted, ZDL_DocumentPermissions_NoChanges,
                                  ZDL_DocumentPermissions_FormFillingAndSigning,
                                  ZDL_DocumentPermissions_AnnotatingFormFillingAndSigning};

/// Which fields a signature locks: the Action values of ISO 32000.
ZDL_ENUM(ZDL_FieldPermissions){ZDL_FieldPermissions_All, ZDL_FieldPermissions_Include, ZDL_FieldPermissions_Exclude};

/// How much a verification asks, from least to most.
ZDL_ENUM(ZDL_SecurityLevel){ZDL_SecurityLevel_Compatibility, ZDL_SecurityLevel_Maximum};

/// The trust that a certificate of the options carries.
ZDL_ENUM(ZDL_TrustFlags){ZDL_TrustFlags_Signing = 1 << 0, ZDL_TrustFlags_Certification = 1 << 1};

/// Verdicts, each from the best to the worst.
ZDL_ENUM(ZDL_DocumentStatus){ZDL_DocumentStatus_NoError, ZDL_DocumentStatus_Corrupt, ZDL_DocumentStatus_Unsigned,
                             ZDL_DocumentStatus_BadByteRanges, ZDL_DocumentStatus_CannotCheck};
ZDL_ENUM(ZDL_DigestStatus){ZDL_DigestStatus_Verified,          ZDL_DigestStatus_Disabled,
                           ZDL_DigestStatus_WeakAlgorithm,     ZDL_DigestStatus_Mismatch,
                           ZDL_DigestStatus_BadSignatureValue, ZDL_DigestStatus_Unsupported};
ZDL_ENUM(ZDL_TrustStatus){ZDL_TrustStatus_Verified, ZDL_TrustStatus_Disabled, ZDL_TrustStatus_Untrusted,
                          ZDL_TrustStatus_Expired,  ZDL_TrustStatus_Revoked,  ZDL_TrustStatus_NotChecked};
ZDL_ENUM(ZDL_ModificationStatus){ZDL_ModificationStatus_Unmodified, ZDL_ModificationStatus_AllowedChanges,
                                 ZDL_ModificationStatus_Disabled, ZDL_ModificationStatus_DisallowedChanges};
/// What a later revision changed that the certification or the locks do not allow.
ZDL_ENUM(ZDL_DisallowedChangeType){ZDL_DisallowedChangeType_Form, ZDL_DisallowedChangeType_Annotation,
                                   ZDL_DisallowedChangeType_Page, ZDL_DisallowedChangeType_Other};
/// Which time a trust verification took.
ZDL_ENUM(ZDL_TimeOfTrust){ZDL_TimeOfTrust_Current, ZDL_TimeOfTrust_SigningTime, ZDL_TimeOfTrust_Timestamp};

/// The signature field of a form field; a field of another type is an error.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCreateFromField(const ZDL_Field* in_field,
                                                               ZDL_DigitalSignatureField* result);
/// A new field named `in_sig_field_name`, merged with an invisible widget on the first page.
ZDL_API ZDL_Exception ZDL_PDFDocCreateDigitalSignatureField(ZDL_PDFDoc doc, ZDL_UString in_sig_field_name,
                                                            ZDL_DigitalSignatureField* result);
/// Whether a signature field of the form is signed.
ZDL_API ZDL_Exception ZDL_PDFDocHasSignatures(ZDL_PDFDoc doc, bool* result);
/// The signature fields of the form, in its order, as ZDL_IteratorItem_DigitalSignatureField items.
ZDL_API ZDL_Exception ZDL_PDFDocGetDigitalSignatureFieldIteratorBegin(ZDL_PDFDoc doc, ZDL_Iterator* result);
/// What the document's certification allows; Unrestricted without one.
ZDL_API ZDL_Exception ZDL_PDFDocGetDigitalSignaturePermissions(ZDL_PDFDoc doc, ZDL_DocumentPermissions* result);

/// The verdict over every signed field of a document, from the worst.
ZDL_ENUM(ZDL_SignaturesVerificationStatus){
    ZDL_SignaturesVerificationStatus_Unsigned, ZDL_SignaturesVerificationStatus_Failure,
    ZDL_SignaturesVerificationStatus_Untrusted, ZDL_SignaturesVerificationStatus_Verified};
/// Verifies every signed field: Failure when one is altered, broken or changed beyond what it allows, Untrusted
/// when all are intact but one is not verified as trusted, Verified when every one is.
ZDL_API ZDL_Exception ZDL_PDFDocVerifySignedDigitalSignatures(ZDL_PDFDoc doc, ZDL_VerificationOptions opts,
                                                              ZDL_SignaturesVerificationStatus* result);

/// Whether the field holds a signature.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldHasCryptographicSignature(const ZDL_DigitalSignatureField* self,
                                                                         bool* result);
/// The /SubFilter of the field's signature; Absent when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetSubFilter(const ZDL_DigitalSignatureField* self,
                                                            ZDL_SubFilterType* result);
/// The signature's /Name; empty when missing.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetSignatureName(const ZDL_DigitalSignatureField* self,
                                                                ZDL_UString* result);
/// The signature's /Location; empty when missing.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetLocation(const ZDL_DigitalSignatureField* self, ZDL_UString* result);
/// The signature's /Reason; empty when missing.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetReason(const ZDL_DigitalSignatureField* self, ZDL_UString* result);
/// The signature's /ContactInfo; empty when missing.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetContactInfo(const ZDL_DigitalSignatureField* self,
                                                              ZDL_UString* result);
/// The M entry; a field without one is an error.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetSigningTime(const ZDL_DigitalSignatureField* self, ZDL_Date* result);
/// The number of certificates that the signature's CMS carries; a signature without a CMS is refused.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetCertCount(const ZDL_DigitalSignatureField* self, uint32_t* result);
/// The DER of certificate `in_index` (from 0) of the signature's CMS; an index past the last is refused.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetCert(const ZDL_DigitalSignatureField* self, uint32_t in_index,
                                                       ZDL_Bytes* result);
/// The certificate of the signer of the field's CMS; a new object for the caller.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetSignerCertFromCMS(const ZDL_DigitalSignatureField* self,
                                                                    ZDL_X509Certificate* result);
/// Whether the widget has a non-empty rectangle and an appearance.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldHasVisibleAppearance(const ZDL_DigitalSignatureField* self,
                                                                    bool* result);
/// Whether the signature (made or to be made) certifies the document with DocMDP.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldIsCertification(const ZDL_DigitalSignatureField* self, bool* result);
/// Whether a signature of the document locks this field.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldIsLockedByDigitalSignature(const ZDL_DigitalSignatureField* self,
                                                                          bool* result);
/// The DocMDP permissions of the field's signature.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetDocumentPermissions(const ZDL_DigitalSignatureField* self,
                                                                      ZDL_DocumentPermissions* result);
/// The names of the fields that this field's lock names.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetLockedFields(const ZDL_DigitalSignatureField* self,
                                                               ZDL_UStringList* result);
/// The field's dictionary.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetSDFObj(const ZDL_DigitalSignatureField* self, ZDL_Obj* result);
/// The /ByteRange of the field's signature; empty when the field is unsigned.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetByteRanges(const ZDL_DigitalSignatureField* self,
                                                             ZDL_ByteRangeList* result);

/// Sets /ContactInfo of the signature to be made; a signed field is refused.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetContactInfo(ZDL_DigitalSignatureField* self,
                                                              ZDL_UString in_contact_info);
/// Sets /Location of the signature to be made; a signed field is refused.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetLocation(ZDL_DigitalSignatureField* self, ZDL_UString in_location);
/// Sets /Reason of the signature to be made; a signed field is refused.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetReason(ZDL_DigitalSignatureField* self, ZDL_UString in_reason);
/// The DocMDP permissions that a certification writes.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetDocumentPermissions(ZDL_DigitalSignatureField* self,
                                                                      ZDL_DocumentPermissions in_perms);
/// The field's lock: the FieldMDP that its signature writes.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetFieldPermissions(ZDL_DigitalSignatureField* self,
                                                                   ZDL_FieldPermissions in_action,
                                                                   ZDL_UStringList in_field_names_list);
/// Signs on the next save with the key and certificates of a PKCS#12 file; a wrong password is an error now.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSave(ZDL_DigitalSignatureField* self,
                                                              ZDL_UString in_pkcs12_keyfile_path,
                                                              ZDL_UString in_password);
/// As ZDL_DigitalSignatureFieldSignOnNextSave, with the PKCS#12 data in `in_pkcs12_buffer`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSaveFromBuffer(ZDL_DigitalSignatureField* self,
                                                                        ZDL_Bytes in_pkcs12_buffer,
                                                                        ZDL_UString in_password);
/// Signs and certifies: DocMDP with the field's document permissions (no changes unless set).
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSave(ZDL_DigitalSignatureField* self,
                                                                 ZDL_UString in_pkcs12_keyfile_path,
                                                                 ZDL_UString in_password);
/// As ZDL_DigitalSignatureFieldCertifyOnNextSave, with the PKCS#12 data in `in_pkcs12_buffer`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSaveFromBuffer(ZDL_DigitalSignatureField* self,
                                                                           ZDL_Bytes in_pkcs12_buffer,
                                                                           ZDL_UString in_password);
/// Signs on the next save with the document's signature handler of that identifier.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSaveWithCustomHandler(ZDL_DigitalSignatureField* self,
                                                                               uint64_t in_signature_handler_id);
/// Signs and certifies on the next save with the document's signature handler of that identifier.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSaveWithCustomHandler(ZDL_DigitalSignatureField* self,
                                                                                  uint64_t in_signature_handler_id);
/// The same for the signature field of a form field's record.
ZDL_API ZDL_Exception ZDL_FieldUseSignatureHandler(const ZDL_Field* field, uint64_t signature_handler_id);

/// A signature handler of the key of PKCS#12 data, kept by the document; its identifier, from 1.
ZDL_API ZDL_Exception ZDL_PDFDocAddStdSignatureHandlerFromFile(ZDL_PDFDoc doc, ZDL_UString pkcs12_file,
                                                               ZDL_UString pkcs12_pass, uint64_t* result);
/// As ZDL_PDFDocAddStdSignatureHandlerFromFile, with the PKCS#12 data in `pkcs12_buffer`.
ZDL_API ZDL_Exception ZDL_PDFDocAddStdSignatureHandlerFromBuffer(ZDL_PDFDoc doc, ZDL_Bytes pkcs12_buffer,
                                                                 ZDL_UString pkcs12_pass, uint64_t* result);
/// Keeps the key of a handler of another document under a new identifier of this one.
ZDL_API ZDL_Exception ZDL_PDFDocAddSignatureHandler(ZDL_PDFDoc doc, ZDL_SignatureHandler signature_handler,
                                                    uint64_t* result);
/// Forgets the handler of that identifier; an unknown identifier is an error.
ZDL_API ZDL_Exception ZDL_PDFDocRemoveSignatureHandler(ZDL_PDFDoc doc, uint64_t signature_handler_id);
/// The handler of that identifier, which the document keeps; an unknown identifier is an error.
ZDL_API ZDL_Exception ZDL_PDFDocGetSignatureHandler(ZDL_PDFDoc doc, uint64_t signature_handler_id,
                                                    ZDL_SignatureHandler* result);
/// The handler's name.
ZDL_API ZDL_Exception ZDL_SignatureHandlerGetName(ZDL_SignatureHandler signature_handler, ZDL_UString* result);
/// Readies the handler for another signature: true while it holds its key.
ZDL_API ZDL_Exception ZDL_SignatureHandlerReset(ZDL_SignatureHandler signature_handler, bool* result);
/// Drops the key; signing with the handler is an error afterwards, and signings already asked for keep theirs.
ZDL_API ZDL_Exception ZDL_SignatureHandlerDestructor(ZDL_SignatureHandler signature_handler);

/// Removes the signature and what it would sign, so the field is empty again.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldClearSignature(ZDL_DigitalSignatureField* self);
/// Keeps in the document's /DSS the certificates and the revocation answers of `in_verification_result`, a
/// successful verification of this field, so that later verifications need no service; an edit for the next save.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldEnableLTVOfflineVerification(
    const ZDL_DigitalSignatureField* self, ZDL_VerificationResult in_verification_result, bool* result);
/// Verifies the field's signature as `in_opts` asks; the result is the caller's.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldVerify(const ZDL_DigitalSignatureField* self,
                                                      ZDL_VerificationOptions in_opts, ZDL_VerificationResult* result);

/// Signing elsewhere: prepares the signature dictionary with `in_contents_size_to_reserve` bytes for the signature.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCreateSigDictForCustomSigning(ZDL_DigitalSignatureField* self,
                                                                             ZDL_UString in_filter_name,
                                                                             ZDL_SubFilterType in_subfilter_type,
                                                                             uint32_t in_contents_size_to_reserve);
/// As ZDL_DigitalSignatureFieldCreateSigDictForCustomSigning, certifying the document with its DocMDP permissions.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCreateSigDictForCustomCertification(
    ZDL_DigitalSignatureField* self, ZDL_UString in_filter_name, ZDL_SubFilterType in_subfilter_type,
    uint32_t in_contents_size_to_reserve);
/// The M entry; null leaves it as it is.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetSigDictTimeOfSigning(ZDL_DigitalSignatureField* self,
                                                                       const ZDL_Date* in_date);
/// The field's seed value: the sub-filter that its signature takes, required when `in_make_mandatory`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldUseSubFilter(ZDL_DigitalSignatureField* self,
                                                            ZDL_SubFilterType in_subfilter_type,
                                                            bool in_make_mandatory);
/// The field's seed value: the digest algorithm that its signature takes, required when `in_make_mandatory`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSetPreferredDigestAlgorithm(ZDL_DigitalSignatureField* self,
                                                                           ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                                           bool in_make_mandatory);
/// Lays the file out for the prepared signature and gives the digest of the bytes that it covers. The layout
/// waits for ZDL_PDFDocSaveCustomSignature; an edit before that makes it stale.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldCalculateDigest(ZDL_DigitalSignatureField* self,
                                                               ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                               ZDL_Bytes* result);
/// Saves the layout with `in_signature_buf` (DER) in the field's reserved room; too large a signature is an error.
ZDL_API ZDL_Exception ZDL_PDFDocSaveCustomSignature(ZDL_PDFDoc doc, ZDL_Bytes in_signature_buf,
                                                    const ZDL_DigitalSignatureField* in_field, ZDL_UString in_path);
/// As ZDL_PDFDocSaveCustomSignature, giving the saved file's bytes.
ZDL_API ZDL_Exception ZDL_PDFDocSaveCustomSignatureBuffer(ZDL_PDFDoc doc, ZDL_Bytes in_signature_buf,
                                                          const ZDL_DigitalSignatureField* in_field, ZDL_Bytes* result);

/// A detached CMS signature of a digest, with the key of a PKCS#12 file; `in_pades_mode` adds the ESS
/// signing-certificate-v2 attribute.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSignDigestPath(ZDL_Bytes in_digest_buf,
                                                              ZDL_UString in_pkcs12_keyfile_path,
                                                              ZDL_UString in_keyfile_password, bool in_pades_mode,
                                                              ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                              ZDL_Bytes* result);
/// As the CMS signature of a digest above, with the PKCS#12 data in `in_pkcs12_buffer`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldSignDigestBuffer(ZDL_Bytes in_digest_buf, ZDL_Bytes in_pkcs12_buffer,
                                                                ZDL_UString in_keyfile_password, bool in_pades_mode,
                                                                ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                                ZDL_Bytes* result);
/// The DER of the signing-certificate-v2 attribute (RFC 5035) that names `in_signer_cert`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGenerateESSSigningCertPAdESAttribute(
    ZDL_X509Certificate in_signer_cert, ZDL_DigestAlgorithm in_digest_algorithm_type, ZDL_Bytes* result);
/// The DER SET of signed attributes: content type, message digest `in_digest_buf`, and the DER attributes of
/// `in_custom_signedattributes_buf` one after another. The signer outside signs exactly these bytes.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGenerateCMSSignedAttributes(ZDL_Bytes in_digest_buf,
                                                                           ZDL_Bytes in_custom_signedattributes_buf,
                                                                           ZDL_Bytes* result);
/// A CMS signature assembled around a signature value made elsewhere over `in_signedattributes_buf`.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGenerateCMSSignature(
    ZDL_X509Certificate in_signer_cert, ZDL_X509CertificateList in_chain_certs_list,
    ZDL_ObjectIdentifier in_digest_algorithm_oid, ZDL_ObjectIdentifier in_signature_algorithm_oid,
    ZDL_Bytes in_signature_value_buf, ZDL_Bytes in_signedattributes_buf, ZDL_Bytes* result);
/// The certificate paths of the field's CMS: one for its signer, from the signer up as far as its certificates go.
ZDL_API ZDL_Exception
ZDL_DigitalSignatureFieldGetCertPathsFromCMS_GetOutterVecSize(const ZDL_DigitalSignatureField* self, uint32_t* result);
/// Path `index` of the field's CMS: index 0, the only one, is its signer's, from the signer up as far as its
/// certificates go; new objects for the caller.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGetCertPathsFromCMS(const ZDL_DigitalSignatureField* self,
                                                                   ZDL_X509CertificateList* result, uint32_t index);

/// The offset of the range's first byte.
ZDL_API ZDL_Exception ZDL_ByteRangeGetStartOffset(const ZDL_ByteRange* self, uint64_t* result);
/// One past the last byte.
ZDL_API ZDL_Exception ZDL_ByteRangeGetEndOffset(const ZDL_ByteRange* self, uint64_t* result);
/// The number of bytes of the range.
ZDL_API ZDL_Exception ZDL_ByteRangeGetSize(const ZDL_ByteRange* self, uint64_t* result);

/// New options of the security level `in_level`; an unknown level is refused.
ZDL_API ZDL_Exception ZDL_VerificationOptionsCreate(ZDL_SecurityLevel in_level, ZDL_VerificationOptions* result);
/// Trusts one certificate (DER or PEM) for what `in_trust_flags` says.
ZDL_API ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificate(ZDL_VerificationOptions self,
                                                                   ZDL_Bytes in_certificate_buf,
                                                                   uint16_t in_trust_flags);
/// As ZDL_VerificationOptionsAddTrustedCertificate, for the certificate in the file `in_filepath`.
ZDL_API ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificateUString(ZDL_VerificationOptions self,
                                                                          ZDL_UString in_filepath,
                                                                          uint16_t in_trust_flags);
/// Trusts every certificate of a P7C bundle, for every purpose.
ZDL_API ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificates(
    ZDL_VerificationOptions self, ZDL_Bytes in_P7C_binary_DER_certificates_file_data_buf);
/// Trusts, for every purpose, each certificate that a string or stream of the FDF document holds (a trust list
/// exchanged as FDF); one that holds none is an error.
ZDL_API ZDL_Exception ZDL_VerificationOptionsLoadTrustList(ZDL_VerificationOptions self,
                                                           ZDL_FDFDoc in_fdf_cert_exchange_data);
/// Whether verification checks the changes made after signing against what the signature allows.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableModificationVerification(ZDL_VerificationOptions self,
                                                                            bool in_on_or_off);
/// Whether verification checks the signature's digest over the bytes it covers.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableDigestVerification(ZDL_VerificationOptions self, bool in_on_or_off);
/// Whether verification checks the signer's certificate against the trusted ones.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableTrustVerification(ZDL_VerificationOptions self, bool in_on_or_off);
/// Requests for revocation data go through this http proxy ("http://host:port"); empty text for none.
ZDL_API ZDL_Exception ZDL_VerificationOptionsSetRevocationProxyPrefix(ZDL_VerificationOptions self, ZDL_UString in_str);
/// Revocation asked of the CRL distribution points and OCSP responders that certificates name, over http, each
/// request limited in time. A certificate whose status no service gives fails the trust check.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableOnlineCRLRevocationChecking(ZDL_VerificationOptions self,
                                                                               bool in_on_or_off);
/// Whether revocation is asked of the OCSP responders that certificates name.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableOnlineOCSPRevocationChecking(ZDL_VerificationOptions self,
                                                                                bool in_on_or_off);
/// Both of the above.
ZDL_API ZDL_Exception ZDL_VerificationOptionsEnableOnlineRevocationChecking(ZDL_VerificationOptions self,
                                                                            bool in_on_or_off);
/// Destroys the options.
ZDL_API ZDL_Exception ZDL_VerificationOptionsDestroy(ZDL_VerificationOptions auto_dealloc_obj);

/// The field that was verified.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDigitalSignatureField(ZDL_VerificationResult self,
                                                                     ZDL_DigitalSignatureField* result);
/// True only when every check that was asked for was made and passed.
ZDL_API ZDL_Exception ZDL_VerificationResultGetVerificationStatus(ZDL_VerificationResult self, bool* result);
/// The verdict on the document: whether the field is signed, the file intact and the byte ranges sound.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDocumentStatus(ZDL_VerificationResult self, ZDL_DocumentStatus* result);
/// The verdict on the signature's digest.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDigestStatus(ZDL_VerificationResult self, ZDL_DigestStatus* result);
/// The verdict on the trust of the signer.
ZDL_API ZDL_Exception ZDL_VerificationResultGetTrustStatus(ZDL_VerificationResult self, ZDL_TrustStatus* result);
/// The verdict on the changes made after signing.
ZDL_API ZDL_Exception ZDL_VerificationResultGetPermissionsStatus(ZDL_VerificationResult self,
                                                                 ZDL_ModificationStatus* result);
/// Whether the verification checked trust.
ZDL_API ZDL_Exception ZDL_VerificationResultHasTrustVerificationResult(ZDL_VerificationResult self, bool* result);
/// The details of the trust check, new for the caller; refused when none was made.
ZDL_API ZDL_Exception ZDL_VerificationResultGetTrustVerificationResult(ZDL_VerificationResult self,
                                                                       ZDL_TrustVerificationResult* result);
/// The changes made after signing that the signature does not allow; new objects for the caller.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDisallowedChanges(ZDL_VerificationResult self,
                                                                 ZDL_DisallowedChangeList* result);
/// The digest algorithm of the signature.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDigestAlgorithm(ZDL_VerificationResult self,
                                                               ZDL_DigestAlgorithm* result);
/// The document verdict, in words.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDocumentStatusAsString(ZDL_VerificationResult self, ZDL_UString* result);
/// The digest verdict, in words.
ZDL_API ZDL_Exception ZDL_VerificationResultGetDigestStatusAsString(ZDL_VerificationResult self, ZDL_UString* result);
/// The trust verdict, in words.
ZDL_API ZDL_Exception ZDL_VerificationResultGetTrustStatusAsString(ZDL_VerificationResult self, ZDL_UString* result);
/// The verdict on later changes, in words.
ZDL_API ZDL_Exception ZDL_VerificationResultGetPermissionsStatusAsString(ZDL_VerificationResult self,
                                                                         ZDL_UString* result);
/// What the verification met and could not check.
ZDL_API ZDL_Exception ZDL_VerificationResultGetUnsupportedFeatures(ZDL_VerificationResult self,
                                                                   ZDL_UStringList* result);
/// Destroys the result.
ZDL_API ZDL_Exception ZDL_VerificationResultDestroy(ZDL_VerificationResult auto_dealloc_obj);

/// The number of the object that changed.
ZDL_API ZDL_Exception ZDL_DisallowedChangeGetObjNum(ZDL_DisallowedChange self, uint32_t* result);
/// What the change touched: a form field, an annotation, a page or another object.
ZDL_API ZDL_Exception ZDL_DisallowedChangeGetType(ZDL_DisallowedChange self, ZDL_DisallowedChangeType* result);
/// What kind of object changed, in words.
ZDL_API ZDL_Exception ZDL_DisallowedChangeGetTypeAsString(ZDL_DisallowedChange self, ZDL_UString* result);
/// Destroys the change.
ZDL_API ZDL_Exception ZDL_DisallowedChangeDestroy(ZDL_DisallowedChange auto_dealloc_obj);

/// Whether the signer's certificate was verified as trusted.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultWasSuccessful(ZDL_TrustVerificationResult self, bool* result);
/// What the trust check found, in words.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultGetResultString(ZDL_TrustVerificationResult self, ZDL_UString* result);
/// The time that trust was checked at, in seconds since 1970-01-01 UTC.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultGetTimeOfTrustVerification(ZDL_TrustVerificationResult self,
                                                                            int64_t* result);
/// The time that trust was checked at, as a ZDL_TimeOfTrust.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultGetTimeOfTrustVerificationEnum(ZDL_TrustVerificationResult self,
                                                                                ZDL_TimeOfTrust* result);
/// The path from the signer to the trusted certificate, signer first; new objects for the caller.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultGetCertPath(ZDL_TrustVerificationResult self,
                                                             ZDL_X509CertificateList* result);
/// Destroys the result.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultDestroy(ZDL_TrustVerificationResult auto_dealloc_obj);

/// An authority to ask for RFC 3161 timestamps, over http. A nonce is sent unless switched off.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationCreateFromURL(ZDL_UString in_url,
                                                                 ZDL_TimestampingConfiguration* result);
/// The address of the timestamp authority.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerURL(ZDL_TimestampingConfiguration self,
                                                                                  ZDL_UString in_url);
/// Credentials sent with HTTP basic authentication; an empty user name sends none.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerUsername(
    ZDL_TimestampingConfiguration self, ZDL_UString in_username);
/// The password sent with the user name.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerPassword(
    ZDL_TimestampingConfiguration self, ZDL_UString in_password);
/// Whether a request carries a nonce.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationSetUseNonce(ZDL_TimestampingConfiguration self, bool in_use_nonce);
/// Asks for a timestamp of random bytes and verifies the answer with `in_opts`.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationTestConfiguration(ZDL_TimestampingConfiguration self,
                                                                     ZDL_VerificationOptions in_opts,
                                                                     ZDL_TimestampingResult* result);
/// Destroys the configuration.
ZDL_API ZDL_Exception ZDL_TimestampingConfigurationDestroy(ZDL_TimestampingConfiguration auto_dealloc_obj);
/// Whether a timestamp was granted and verified.
ZDL_API ZDL_Exception ZDL_TimestampingResultGetStatus(ZDL_TimestampingResult self, bool* result);
/// What the request came to, in words.
ZDL_API ZDL_Exception ZDL_TimestampingResultGetString(ZDL_TimestampingResult self, ZDL_UString* result);
/// Whether the answer was verified.
ZDL_API ZDL_Exception ZDL_TimestampingResultHasResponseVerificationResult(ZDL_TimestampingResult self, bool* result);
/// The verification of the answer, new for the caller; refused when it was not verified.
ZDL_API ZDL_Exception ZDL_TimestampingResultGetResponseVerificationResult(
    ZDL_TimestampingResult self, ZDL_EmbeddedTimestampVerificationResult* result);
/// The token (DER), empty when none was granted.
ZDL_API ZDL_Exception ZDL_TimestampingResultGetData(ZDL_TimestampingResult self, ZDL_Bytes* result);
/// Destroys the result.
ZDL_API ZDL_Exception ZDL_TimestampingResultDestroy(ZDL_TimestampingResult auto_dealloc_obj);
/// Makes the field a document timestamp on the next save: the authority's token over the bytes it covers, checked
/// with `in_timestamp_response_verification_options`. A save whose token cannot be had or does not verify fails.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldTimestampOnNextSave(
    ZDL_DigitalSignatureField* self, ZDL_TimestampingConfiguration in_timestamping_config,
    ZDL_VerificationOptions in_timestamp_response_verification_options);

/// The contents of the field's signature with a signature timestamp embedded: the authority's token over the
/// signature value, checked with the options, as an unsigned attribute. The result's data holds the new contents,
/// which cover the same bytes; the field itself does not change.
ZDL_API ZDL_Exception ZDL_DigitalSignatureFieldGenerateContentsWithEmbeddedTimestamp(
    const ZDL_DigitalSignatureField* self, ZDL_TimestampingConfiguration in_timestamping_config,
    ZDL_VerificationOptions in_timestamp_response_verification_options, ZDL_TimestampingResult* result);

/// Whether the timestamp verified.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetVerificationStatus(
    ZDL_EmbeddedTimestampVerificationResult self, bool* result);
/// The verdict on the digest of the timestamp token's CMS.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatus(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestStatus* result);
/// The verdict on the token's message imprint against what it stamps.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatus(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestStatus* result);
/// The verdict on the trust of the authority.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustStatus(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_TrustStatus* result);
/// The verdict on the token's CMS digest, in words.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result);
/// The verdict on the message imprint, in words.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result);
/// The verdict on the authority's trust, in words.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result);
/// Whether the authority's trust was checked.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultHasTrustVerificationResult(
    ZDL_EmbeddedTimestampVerificationResult self, bool* result);
/// The details of the trust check of the authority, new for the caller; refused when none was made.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustVerificationResult(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_TrustVerificationResult* result);
/// The digest algorithm of the token's signature.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSSignatureDigestAlgorithm(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestAlgorithm* result);
/// The digest algorithm of the token's message imprint.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestAlgorithm(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestAlgorithm* result);
/// What the verification met and could not check.
ZDL_API ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetUnsupportedFeatures(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UStringList* result);
/// Destroys the result.
ZDL_API ZDL_Exception
ZDL_EmbeddedTimestampVerificationResultDestroy(ZDL_EmbeddedTimestampVerificationResult auto_dealloc_obj);
/// Whether a timestamp fixed the time of trust or came with the signature.
ZDL_API ZDL_Exception
ZDL_TrustVerificationResultHasEmbeddedTimestampVerificationResult(ZDL_TrustVerificationResult self, bool* result);
/// The verification of the timestamp that fixed the time of trust, new for the caller; refused when there was none.
ZDL_API ZDL_Exception ZDL_TrustVerificationResultGetEmbeddedTimestampVerificationResult(
    ZDL_TrustVerificationResult self, ZDL_EmbeddedTimestampVerificationResult* result);
