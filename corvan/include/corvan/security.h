// Security handlers: the encryption of a document (algorithm, key length, revision, permissions, passwords).
//
// A handler that a create function makes belongs to the caller until it is destroyed or given to a document,
// which owns it from then on. A document's full saves write the security of its handler; an appended revision
// keeps the file's own, so changed security is written only by a full save. Passwords are kept no longer than
// the handler and are wiped when it goes.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(SecurityHandler);

/// The encryption algorithms of the standard security handler, in the order of ISO 32000.
ZDL_ENUM(ZDL_CryptType){ZDL_CryptType_RC4_40, ZDL_CryptType_RC4_128, ZDL_CryptType_AES_128, ZDL_CryptType_AES_256};

/// The permissions of the P entry, by their bit positions in ISO 32000 (bit 1 is the lowest).
ZDL_ENUM(ZDL_Permission){ZDL_Permission_Print = 3,     ZDL_Permission_Modify = 4,
                         ZDL_Permission_Extract = 5,   ZDL_Permission_Annotate = 6,
                         ZDL_Permission_FillForms = 9, ZDL_Permission_ExtractAccessibility = 10,
                         ZDL_Permission_Assemble = 11, ZDL_Permission_PrintHighQuality = 12};

/// A new standard handler with every permission granted and empty passwords.
ZDL_API ZDL_Exception ZDL_SecurityHandlerCreate(ZDL_CryptType crypt_type, ZDL_SecurityHandler* result);
/// A handler named `name` ("Standard") for the encryption dictionary's V value `enc_code` (1, 2, 4 or 5) with a
/// key of `key_len` bits: 40 for V 1, 40 to 128 in steps of 8 for V 2, 128 for V 4 (AES), 256 for V 5.
ZDL_API ZDL_Exception ZDL_SecurityHandlerCreateFromEncCode(const char* name, int32_t key_len, int32_t enc_code,
                                                           ZDL_SecurityHandler* result);
/// A handler with AES-256.
ZDL_API ZDL_Exception ZDL_SecurityHandlerCreateDefault(ZDL_SecurityHandler* result);
/// An independent copy with the same settings and passwords, owned by no document.
ZDL_API ZDL_Exception ZDL_SecurityHandlerClone(ZDL_SecurityHandler sh, ZDL_SecurityHandler* result);
/// A handler that a document owns is the document's to end, and destroying it is an error.
ZDL_API ZDL_Exception ZDL_SecurityHandlerDestroy(ZDL_SecurityHandler auto_dealloc_obj);
/// Whether the P entry grants `p`.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetPermission(ZDL_SecurityHandler sh, ZDL_Permission p, bool* result);
/// Grants or withholds `perm` in the P entry that the next full save writes.
ZDL_API ZDL_Exception ZDL_SecurityHandlerSetPermission(ZDL_SecurityHandler sh, ZDL_Permission perm, bool value);
/// The key length in bits.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetKeyLength(ZDL_SecurityHandler sh, int32_t* result);
/// The V value of the encryption dictionary.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetEncryptionAlgorithmID(ZDL_SecurityHandler sh, int32_t* result);
/// The Filter name of the encryption dictionary.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetHandlerDocName(ZDL_SecurityHandler sh, const char** result);
/// Whether the settings differ from what the document's file holds; a new handler is modified.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsModified(ZDL_SecurityHandler sh, bool* result);
/// A document's own handler that is not modified leaves saves with the file's encryption.
ZDL_API ZDL_Exception ZDL_SecurityHandlerSetModified(ZDL_SecurityHandler sh, bool is_modified);
/// The R value.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetRevisionNumber(ZDL_SecurityHandler sh, int32_t* result);
/// Sets the R value: RC4 with 40 bits takes revision 2 or 3, RC4 with more bits 3 or 4, AES-128 4 and AES-256 6.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeRevisionNumber(ZDL_SecurityHandler sh, int32_t rev_num);
/// Whether metadata is encrypted; leaving it unencrypted needs revision 4 or later.
ZDL_API ZDL_Exception ZDL_SecurityHandlerSetEncryptMetadata(ZDL_SecurityHandler sh, bool encrypt_metadata);
/// Whether opening needs a password: for a new handler, whether its user password is set.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsUserPasswordRequired(ZDL_SecurityHandler sh, bool* result);
/// Whether every right needs a password: for a new handler, whether its master password is set.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsMasterPasswordRequired(ZDL_SecurityHandler sh, bool* result);
/// Whether the handler encrypts with AES rather than RC4.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsAES(ZDL_SecurityHandler sh, bool* result);
/// Whether `stream` is encrypted with AES: metadata left in clear and streams of the Identity crypt filter are not.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsAESObj(ZDL_SecurityHandler sh, ZDL_Obj stream, bool* result);
/// Whether the handler encrypts with RC4.
ZDL_API ZDL_Exception ZDL_SecurityHandlerIsRC4(ZDL_SecurityHandler sh, bool* result);
/// Whether the password given so far grants `p`: the master password grants everything.
ZDL_API ZDL_Exception ZDL_SecurityHandlerAuthorize(ZDL_SecurityHandler sh, ZDL_Permission p, bool* result);
/// Forgets the password given so far, so that nothing is authorized until another is given.
ZDL_API ZDL_Exception ZDL_SecurityHandlerAuthorizeFailed(ZDL_SecurityHandler sh);
/// Tries the password given so far once more and says whether it grants `req_opr`.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetAuthorizationData(ZDL_SecurityHandler sh, ZDL_Permission req_opr,
                                                              bool* result);
/// Gives `doc` a copy of this handler's security for its next full saves.
ZDL_API ZDL_Exception ZDL_SecurityHandlerEditSecurityData(ZDL_SecurityHandler sh, ZDL_PDFDoc doc, bool* result);
/// A new indirect encryption dictionary in `doc` for its first identifier (made if missing); the trailer does not
/// name it.
ZDL_API ZDL_Exception ZDL_SecurityHandlerFillEncryptDict(ZDL_SecurityHandler sh, ZDL_PDFDoc doc, ZDL_Obj* result);

/// New passwords for the next full save. Text is converted as the revision asks (PDFDocEncoding up to revision 4,
/// UTF-8 after); bytes and counted characters are taken as they are. A count beyond the text is an error.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password);
/// A new user password of the bytes of `password_buf`, taken as they are.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf);
/// A new user password of the first `pwd_length` bytes of `password`, taken as they are; a count past its zero byte is
/// refused.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                                    uint64_t pwd_length);
/// A new owner password of the text `password`, converted as the revision asks.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password);
/// A new owner password of the bytes of `password_buf`, taken as they are.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf);
/// A new owner password of the first `pwd_length` bytes of `password`, taken as they are; a count past its zero byte is
/// refused.
ZDL_API ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                                      uint64_t pwd_length);
/// Gives a password: a document's handler opens the document with it; a wrong one is an error.
ZDL_API ZDL_Exception ZDL_SecurityHandlerInitPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password);
/// Gives the password of the bytes of `password_buf`, taken as they are.
ZDL_API ZDL_Exception ZDL_SecurityHandlerInitPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf);
/// Gives the password `password`, up to its zero byte, converted as the revision asks.
ZDL_API ZDL_Exception ZDL_SecurityHandlerInitPassword(ZDL_SecurityHandler sh, const char* password);
/// Gives the password of the first `pwd_length` bytes of `password`, taken as they are; a count past its zero byte is
/// refused.
ZDL_API ZDL_Exception ZDL_SecurityHandlerInitPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                              uint64_t pwd_length);
/// The user password as set or as given, empty when unknown; lent until the handler changes.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetUserPasswordSize(ZDL_SecurityHandler sh, uint32_t* result);
/// The user password's bytes, lent until the handler changes; ZDL_SecurityHandlerGetUserPasswordSize counts them.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetUserPassword(ZDL_SecurityHandler sh, const char** result);
/// The number of bytes of the owner password as set or as given.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetMasterPasswordSize(ZDL_SecurityHandler sh, uint32_t* result);
/// The owner password's bytes as set or as given, empty when unknown; lent until the handler changes.
ZDL_API ZDL_Exception ZDL_SecurityHandlerGetMasterPassword(ZDL_SecurityHandler sh, const char** result);

/// A handler of the custom kind: AES-256 whose passwords stand for the number `custom_id`. Its documents open in
/// this library once ZDL_CorvanAddZandrelCustomHandler made the number known. 32 bits are no strong protection.
ZDL_API ZDL_Exception ZDL_ZandrelCustomSecurityHandlerCreate(uint32_t custom_id, ZDL_SecurityHandler* result);
/// Makes a custom handler's number known, library-wide: ZDL_PDFDocInitSecurityHandler then tries it.
ZDL_API ZDL_Exception ZDL_CorvanAddZandrelCustomHandler(uint32_t custom_id);

/// The document's handler: the one it was given, or one that describes its file's encryption; null when it has
/// neither.
ZDL_API ZDL_Exception ZDL_PDFDocGetSecurityHandler(ZDL_PDFDoc doc, ZDL_SecurityHandler* result);
/// The document takes `no_own_handler` over; an encrypted file needs its master password for this.
ZDL_API ZDL_Exception ZDL_PDFDocSetSecurityHandler(ZDL_PDFDoc doc, ZDL_SecurityHandler no_own_handler);
/// Full saves write the document unencrypted; an encrypted file needs its master password for this.
ZDL_API ZDL_Exception ZDL_PDFDocRemoveSecurity(ZDL_PDFDoc doc);
/// As ZDL_PDFDocInitSecurityHandler.
ZDL_API ZDL_Exception ZDL_SDFDocInitSecurityHandler(ZDL_SDFDoc doc, void* custom_data, bool* result);
/// As ZDL_PDFDocGetSecurityHandler.
ZDL_API ZDL_Exception ZDL_SDFDocGetSecurityHandler(ZDL_SDFDoc doc, ZDL_SecurityHandler* result);
/// As ZDL_PDFDocSetSecurityHandler.
ZDL_API ZDL_Exception ZDL_SDFDocSetSecurityHandler(ZDL_SDFDoc doc, ZDL_SecurityHandler no_own_handler);
/// As ZDL_PDFDocRemoveSecurity.
ZDL_API ZDL_Exception ZDL_SDFDocRemoveSecurity(ZDL_SDFDoc doc);

// Digests, object identifiers, X.501 names and X.509 certificates: the values that signatures exchange.
//
// Every object handed out here belongs to the caller until its destroy function; none belongs to a document.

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
/// The identifier's components, from the first.
ZDL_API ZDL_Exception ZDL_ObjectIdentifierGetRawValue(ZDL_ObjectIdentifier self, ZDL_UIntList* result);
/// Destroys the identifier.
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
/// Destroys the name.
ZDL_API ZDL_Exception ZDL_X501DistinguishedNameDestroy(ZDL_X501DistinguishedName auto_dealloc_obj);
/// The attribute's type, a new identifier the caller destroys.
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueGetAttributeTypeOID(ZDL_X501AttributeTypeAndValue self,
                                                                       ZDL_ObjectIdentifier* result);
/// The value as UTF-8; a value that is no string is given as the hexadecimal text of its encoding, after "#".
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueGetStringValue(ZDL_X501AttributeTypeAndValue self,
                                                                  ZDL_UString* result);
/// Destroys the attribute.
ZDL_API ZDL_Exception ZDL_X501AttributeTypeAndValueDestroy(ZDL_X501AttributeTypeAndValue auto_dealloc_obj);

/// A certificate from its DER or PEM bytes.
ZDL_API ZDL_Exception ZDL_X509CertificateCreateFromBuffer(ZDL_Bytes in_cert_buf, ZDL_X509Certificate* result);
/// A certificate from a DER or PEM file.
ZDL_API ZDL_Exception ZDL_X509CertificateCreateFromFile(ZDL_UString in_filepath, ZDL_X509Certificate* result);
/// The issuer's name, a new object the caller destroys.
ZDL_API ZDL_Exception ZDL_X509CertificateGetIssuerField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result);
/// The subject's name, a new object the caller destroys.
ZDL_API ZDL_Exception ZDL_X509CertificateGetSubjectField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result);
/// The start of the certificate's validity, in seconds since 1970-01-01 UTC.
ZDL_API ZDL_Exception ZDL_X509CertificateGetNotBeforeEpochTime(ZDL_X509Certificate self, int64_t* result);
/// The end of the certificate's validity, in seconds since 1970-01-01 UTC.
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
/// The certificate's extensions, new objects the caller destroys.
ZDL_API ZDL_Exception ZDL_X509CertificateGetExtensions(ZDL_X509Certificate self, ZDL_X509ExtensionList* result);
/// The DER bytes.
ZDL_API ZDL_Exception ZDL_X509CertificateGetData(ZDL_X509Certificate self, ZDL_Bytes* result);
/// Destroys the certificate handle.
ZDL_API ZDL_Exception ZDL_X509CertificateDestroy(ZDL_X509Certificate auto_dealloc_obj);

/// Whether the extension is marked critical.
ZDL_API ZDL_Exception ZDL_X509ExtensionIsCritical(ZDL_X509Extension self, bool* result);
/// The extension's type, a new identifier the caller destroys.
ZDL_API ZDL_Exception ZDL_X509ExtensionGetObjectIdentifier(ZDL_X509Extension self, ZDL_ObjectIdentifier* result);
/// The extension's type and value in readable form.
ZDL_API ZDL_Exception ZDL_X509ExtensionToString(ZDL_X509Extension self, ZDL_UString* result);
/// The DER bytes of the extension's value (the content of its OCTET STRING).
ZDL_API ZDL_Exception ZDL_X509ExtensionGetData(ZDL_X509Extension self, ZDL_Bytes* result);
/// Destroys the extension.
ZDL_API ZDL_Exception ZDL_X509ExtensionDestroy(ZDL_X509Extension auto_dealloc_obj);
