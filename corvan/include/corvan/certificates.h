// Digests, object identifiers, X.501 names and X.509 certificates: the values that signatures exchange.
//
// Every object handed out here belongs to the caller until its destroy function; none belongs to a document.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(ObjectIdentifier);
ZDL_HANDLE(X501DistinguishedName);
ZDL_HANDLE(X501AttributeTypeAndValue);
ZDL_HANDLE(X509Certificate);
ZDL_HANDLE(X509Extension);

ZDL_LIST(ZDL_X501AttributeTypeAndValueList, ZDL_X501AttributeTypeAndValue);
ZDL_LIST(ZDL_X509ExtensionList, ZDL_X509Extension);
ZDL_LIST(ZDL_X509CertificateList, ZDL_X509Certificate);

/// Digest algorithms, in the order of the DigestMethod names of ISO 32000.
ZDL_ENUM(ZDL_DigestAlgorithm){ZDL_DigestAlgorithm_SHA1, ZDL_DigestAlgorithm_SHA256, ZDL_DigestAlgorithm_SHA384,
                              ZDL_DigestAlgorithm_SHA512, ZDL_DigestAlgorithm_RIPEMD160};

/// The digest of `in_buffer`; an unknown algorithm is an error.
ZDL_API ZDL_Exception ZDL_DigestAlgorithmCalculateDigest(ZDL_DigestAlgorithm in_algorithm, ZDL_Bytes in_buffer,
                                                         ZDL_Bytes* result);

/// An identifier of at least two components whose first is 0, 1 or 2 (and the second below 40 unless the first is
/// 2), as X.660 requires; anything else is an error.
ZDL_API ZDL_Exception ZDL_ObjectIdentifierCreateFromIntArray(ZDL_UIntList in_list, ZDL_ObjectIdentifier* result);
/// The identifier of a digest algorithm.
ZDL_API ZDL_Exception ZDL_ObjectIdentifierCreateFromDigestAlgorithm(ZDL_DigestAlgorithm in_algorithm,
                                                                    ZDL_ObjectIdentifier* result);
ZDL_API ZDL_Exception ZDL_ObjectIdentifierGetRawValue(ZDL_ObjectIdentifier self, ZDL_UIntList* result);
ZDL_API ZDL_Exception ZDL_ObjectIdentifierDestroy(ZDL_ObjectIdentifier auto_dealloc_obj);

/// Whether the name holds an attribute of type `in_oid`.
ZDL_API ZDL_Exception ZDL_X501DistinguishedNameHasAttribute(ZDL_X501DistinguishedName self, ZDL_ObjectIdentifier in_oid,
                                                            bool* result);
/// The values of every attribute of type `in_oid`, as UTF-8, in the order of the name.
ZDL_API ZDL_Exception ZDL_X501DistinguishedNameGetStringValuesForAttribute(ZDL_X501DistinguishedName self,
                                                                           ZDL_ObjectIdentifier in_oid,
                                                                           ZDL_UStringList* result);
/// Each attribute of the name, in its order, as a new object.
ZDL_API ZDL_Exception ZDL_X501DistinguishedNameGetAllAttributesAndValues(ZDL_X501DistinguishedName self,
                                                                         ZDL_X501AttributeTypeAndValueList* result);
ZDL_API ZDL_Exception ZDL_X501DistinguishedNameDestroy(ZDL_X501DistinguishedName auto_dealloc_obj);
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueGetAttributeTypeOID(ZDL_X501AttributeTypeAndValue self,
                                                                       ZDL_ObjectIdentifier* result);
/// The value as UTF-8; a value that is no string is given as the hexadecimal text of its encoding, after "#".
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueGetStringValue(ZDL_X501AttributeTypeAndValue self,
                                                                  ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueDestroy(ZDL_X501AttributeTypeAndValue auto_dealloc_obj);

/// A certificate from its DER or PEM bytes.
ZDL_API ZDL_Exception ZDL_X509CertificateCreateFromBuffer(ZDL_Bytes in_cert_buf, ZDL_X509Certificate* result);
/// A certificate from a DER or PEM file.
ZDL_API ZDL_Exception ZDL_X509CertificateCreateFromFile(ZDL_UString in_filepath, ZDL_X509Certificate* result);
ZDL_API ZDL_Exception ZDL_X509CertificateGetIssuerField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result);
ZDL_API ZDL_Exception ZDL_X509CertificateGetSubjectField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result);
/// Seconds since 1970-01-01 UTC.
ZDL_API ZDL_Exception ZDL_X509CertificateGetNotBeforeEpochTime(ZDL_X509Certificate self, int64_t* result);
ZDL_API ZDL_Exception ZDL_X509CertificateGetNotAfterEpochTime(ZDL_X509Certificate self, int64_t* result);
/// The version field as encoded: 2 for a version 3 certificate.
ZDL_API ZDL_Exception ZDL_X509CertificateGetRawX509VersionNumber(ZDL_X509Certificate self, uint32_t* result);
/// A printable description of every field.
ZDL_API ZDL_Exception ZDL_X509CertificateToString(ZDL_X509Certificate self, ZDL_UString* result);
/// The digest of the DER bytes as colon-separated uppercase hexadecimal pairs.
ZDL_API ZDL_Exception ZDL_X509CertificateGetFingerprint(ZDL_X509Certificate self,
                                                        ZDL_DigestAlgorithm in_digest_algorithm, ZDL_UString* result);
/// The serial number's bytes, most significant first, as its DER content holds them.
ZDL_API ZDL_Exception ZDL_X509CertificateGetSerialNumber(ZDL_X509Certificate self, ZDL_Bytes* result);
ZDL_API ZDL_Exception ZDL_X509CertificateGetExtensions(ZDL_X509Certificate self, ZDL_X509ExtensionList* result);
/// The DER bytes.
ZDL_API ZDL_Exception ZDL_X509CertificateGetData(ZDL_X509Certificate self, ZDL_Bytes* result);
ZDL_API ZDL_Exception ZDL_X509CertificateDestroy(ZDL_X509Certificate auto_dealloc_obj);

ZDL_API ZDL_Exception ZDL_X509ExtensionIsCritical(ZDL_X509Extension self, bool* result);
ZDL_API ZDL_Exception ZDL_X509ExtensionGetObjectIdentifier(ZDL_X509Extension self, ZDL_ObjectIdentifier* result);
/// The extension's type and value in readable form.
ZDL_API ZDL_Exception ZDL_X509ExtensionToString(ZDL_X509Extension self, ZDL_UString* result);
/// The DER bytes of the extension's value (the content of its OCTET STRING).
ZDL_API ZDL_Exception ZDL_X509ExtensionGetData(ZDL_X509Extension self, ZDL_Bytes* result);
ZDL_API ZDL_Exception ZDL_X509ExtensionDestroy(ZDL_X509Extension auto_dealloc_obj);
