// The flat interface of signatures made outside the library: the prepared dictionary, its digest, the CMS pieces
// and the save that puts the signature in.
#include "corvan/signatures.h"
#include "objects/dict_entries.hpp"
#include "runtime/dates.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "security/openssl.hpp"
#include "signatures/cms_builder.hpp"
#include "signatures/signature_field.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::signatures::SignatureField;

namespace {

// Shared body of the two custom-signing entry points, which differ in nothing but `certify`. The
// checks all come before `field.Prepare`, so a call that they refuse has not begun a signature
// dictionary.
void Prepare(ZDL_DigitalSignatureField* self, ZDL_UString filter, ZDL_SubFilterType sub_filter, uint32_t reserve,
             bool certify) {
    SignatureField field = SignatureField::Of(self);
    field.RequireUnsigned();
    field.RequireNoOtherSigning();
    const std::string& name = corvan::TextOf(filter, "in_filter_name");
    if (name.empty()) throw corvan::Error("The filter name is empty");
    if (reserve == 0) throw corvan::Error("No room is reserved for the signature");
    // The contents are written in hexadecimal, two bytes for each, into a file below 2 GiB.
    constexpr uint32_t kLargestReserve = (uint32_t(1) << 30) - 1;
    // Worked out: 1,073,741,823 reserved bytes become 2,147,483,646 hexadecimal digits, just under
    // 2 GiB (2,147,483,648). With one byte more, the digits alone would fill the 2 GiB. The rest
    // of the file needs room as well, so a reserve under this limit can still be too large for a
    // given document.
    if (reserve > kLargestReserve) {
        throw corvan::Error("The room reserved for the signature is at most " + std::to_string(kLargestReserve) +
                            " bytes, as the file stays below 2 GiB");
    }
    if (field.Doc().File().IsEncrypted()) throw corvan::Error("Signing an encrypted document is not supported");
    // No certificate is at hand here, so the last argument stays empty, where signing with a key
    // passes the common name of the certificate's subject.
    field.Prepare(name, sub_filter, reserve, certify, {});
}

/// The prepared signature dictionary of the field: its number.
int PreparedSignature(const SignatureField& field) {
    // A dictionary alone is not enough: without byte ranges and contents there is no place laid
    // out for a signature value, so such a field is refused like one without a dictionary.
    const ZDL_Obj signature = field.Signature();
    if (!signature || field.ByteRanges().empty() || field.Contents().empty()) {
        throw corvan::Error("The field's signature dictionary is not prepared for a signature");
    }
    // The file finds the dictionary by this object number, both when it lays out the bytes to hash
    // and when it puts the signature in.
    return Resolve(signature)->Number();
}

// Puts a finished signature into the prepared dictionary's place and returns the bytes of the
// file. `deliver` is handed on to the save, so a caller can write the bytes out as part of it; by
// default there is none.
std::string SaveWith(ZDL_PDFDoc doc, ZDL_Bytes signature, const ZDL_DigitalSignatureField* in_field,
                     const corvan::engine::PdfFile::Delivery& deliver = {}) {
    const auto document = Resolve(doc);
    const SignatureField field = SignatureField::Of(in_field);
    // An object number means something only within its own file. A field of another document would
    // otherwise select whatever object has the same number here.
    if (&field.Doc() != document.get()) throw corvan::Error("The field belongs to another document");
    return document->File().SaveLayoutWith(PreparedSignature(field), corvan::BytesView(signature, "in_signature_buf"),
                                           deliver);
}

// Shared by the path and buffer variants. It takes `p12` by value so that the key file's bytes can
// be moved into a `Secret` instead of being left in a caller's string.
std::string SignDigestWith(ZDL_Bytes digest, std::string p12, ZDL_UString password, bool pades,
                           ZDL_DigestAlgorithm algorithm) {
    corvan::security::Secret owned(std::move(p12));
    corvan::security::Secret secret(corvan::TextOf(password, "in_keyfile_password"));
    const auto key = corvan::signatures::LoadPkcs12(owned.Bytes(), secret.Bytes());
    // Exactly one of the two optional attributes is chosen. With `pades` true the choice is {true,
    // false}: the signing certificate is named and the time left out. With `pades` false it is
    // {false, true}, the other way round.
    return corvan::signatures::SignDigest(key, corvan::BytesView(digest, "in_digest_buf"), algorithm, {pades, !pades});
}

// Parses the contents of a signed field. The result owns the CMS structure, so callers keep it in
// a local variable for as long as they use the pointer from `get()`.
corvan::signatures::Cms CmsOf(const ZDL_DigitalSignatureField* self) {
    const SignatureField field = SignatureField::Of(self);
    if (!field.IsSigned()) throw corvan::Error("The field is not signed");
    return corvan::signatures::ParseCms(field.Contents());
}

}  // namespace

// First step of signing outside the library. After it come an optional time of signing, the
// digest, a signature made from that digest, and one of the two saves. An error thrown inside
// `Guard` reaches the caller as the returned exception.
ZDL_Exception ZDL_DigitalSignatureFieldCreateSigDictForCustomSigning(ZDL_DigitalSignatureField* self,
                                                                     ZDL_UString in_filter_name,
                                                                     ZDL_SubFilterType in_subfilter_type,
                                                                     uint32_t in_contents_size_to_reserve) {
    return Guard([&] { Prepare(self, in_filter_name, in_subfilter_type, in_contents_size_to_reserve, false); });
}

// The same first step for a certification; the later steps do not differ.
ZDL_Exception ZDL_DigitalSignatureFieldCreateSigDictForCustomCertification(ZDL_DigitalSignatureField* self,
                                                                           ZDL_UString in_filter_name,
                                                                           ZDL_SubFilterType in_subfilter_type,
                                                                           uint32_t in_contents_size_to_reserve) {
    return Guard([&] { Prepare(self, in_filter_name, in_subfilter_type, in_contents_size_to_reserve, true); });
}

// Belongs before the digest is calculated: /M lies in the signature dictionary, which the
// signature covers, so a time set later would not be the one that was hashed.
ZDL_Exception ZDL_DigitalSignatureFieldSetSigDictTimeOfSigning(ZDL_DigitalSignatureField* self,
                                                               const ZDL_Date* in_date) {
    return Guard([&] {
        SignatureField field = SignatureField::Of(self);
        // A null date succeeds and changes nothing. The field has been resolved by then, but
        // whether it is signed is not looked at.
        if (in_date == nullptr) return;
        // The date and the field's state are checked before `MakeSignature`, so a refused date
        // leaves the dictionary alone.
        if (!corvan::dates::IsValid(*in_date)) throw corvan::Error("The date is not valid");
        field.RequireUnsigned();
        corvan::PutEntry(field.MakeSignature(), "M", corvan::engine::Value::String(corvan::dates::Format(*in_date)));
    });
}

// Stores a seed value in the field for a later signing with a key, which reads it to choose its
// form. `Prepare` above does not consult it: there the sub-filter is the caller's argument.
ZDL_Exception ZDL_DigitalSignatureFieldUseSubFilter(ZDL_DigitalSignatureField* self,
                                                    ZDL_SubFilterType in_subfilter_type, bool in_make_mandatory) {
    return Guard([&] { SignatureField::Of(self).SetSeedSubFilter(in_subfilter_type, in_make_mandatory); });
}

// Also a seed value. Signing with a key takes its digest algorithm from here and falls back to
// SHA-256, while the digest function below goes by its own argument.
ZDL_Exception ZDL_DigitalSignatureFieldSetPreferredDigestAlgorithm(ZDL_DigitalSignatureField* self,
                                                                   ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                                   bool in_make_mandatory) {
    return Guard([&] { SignatureField::Of(self).SetSeedDigest(in_digest_algorithm_type, in_make_mandatory); });
}

ZDL_Exception ZDL_DigitalSignatureFieldCalculateDigest(ZDL_DigitalSignatureField* self,
                                                       ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                       ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        // The result is not used. The call stands here so that an algorithm it refuses ends the
        // function before the file is laid out.
        corvan::security::DigestOf(in_digest_algorithm_type);
        // The bytes to hash come from laying out the file around the prepared dictionary, so
        // changes to the document belong before this call. The signature saved later has to be
        // made from this digest.
        const std::string covered = field.Doc().File().LayOutSignature(PreparedSignature(field));
        corvan::FillBytes(out, corvan::security::Digest(in_digest_algorithm_type, covered));
    });
}

ZDL_Exception ZDL_PDFDocSaveCustomSignature(ZDL_PDFDoc doc, ZDL_Bytes in_signature_buf,
                                            const ZDL_DigitalSignatureField* in_field, ZDL_UString in_path) {
    return Guard([&] {
        const std::string path = corvan::TextOf(in_path, "in_path");
        // The path is checked before the save begins, so an unusable one costs no work.
        corvan::RequireFilePath(path);
        // The file is written from within the save, through the callback, so a failed write is an
        // error of the save itself. The returned bytes are not needed here.
        SaveWith(doc, in_signature_buf, in_field,
                 [&](const std::string& bytes) { corvan::WriteFileAtomically(path, bytes); });
    });
}

ZDL_Exception ZDL_PDFDocSaveCustomSignatureBuffer(ZDL_PDFDoc doc, ZDL_Bytes in_signature_buf,
                                                  const ZDL_DigitalSignatureField* in_field, ZDL_Bytes* result) {
    return Guard([&] {
        // The result pointer is checked before the save, so a bad one is reported without the
        // document being saved.
        auto& out = Out(result, "result");
        corvan::FillBytes(out, SaveWith(doc, in_signature_buf, in_field));
    });
}

// Needs no field and no document, just the digest and a key. The result is a whole CMS signature,
// ready to be handed to one of the saves above.
ZDL_Exception ZDL_DigitalSignatureFieldSignDigestPath(ZDL_Bytes in_digest_buf, ZDL_UString in_pkcs12_keyfile_path,
                                                      ZDL_UString in_keyfile_password, bool in_pades_mode,
                                                      ZDL_DigestAlgorithm in_digest_algorithm_type, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string p12 = corvan::ReadWholeFile(corvan::TextOf(in_pkcs12_keyfile_path, "in_pkcs12_keyfile_path"));
        corvan::FillBytes(out, SignDigestWith(in_digest_buf, std::move(p12), in_keyfile_password, in_pades_mode,
                                              in_digest_algorithm_type));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSignDigestBuffer(ZDL_Bytes in_digest_buf, ZDL_Bytes in_pkcs12_buffer,
                                                        ZDL_UString in_keyfile_password, bool in_pades_mode,
                                                        ZDL_DigestAlgorithm in_digest_algorithm_type,
                                                        ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The key data is copied because `SignDigestWith` takes over the string it is given. Its
        // `Secret` holds that copy, and the caller's buffer is not changed.
        corvan::FillBytes(
            out, SignDigestWith(in_digest_buf, std::string(corvan::BytesView(in_pkcs12_buffer, "in_pkcs12_buffer")),
                                in_keyfile_password, in_pades_mode, in_digest_algorithm_type));
    });
}

// The returned attribute can be passed as the custom attributes of the next function, which sets
// it beside the content type and the message digest.
ZDL_Exception ZDL_DigitalSignatureFieldGenerateESSSigningCertPAdESAttribute(
    ZDL_X509Certificate in_signer_cert, ZDL_DigestAlgorithm in_digest_algorithm_type, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::FillBytes(out, corvan::signatures::EssSigningCertificateAttribute(*Resolve(in_signer_cert),
                                                                                  in_digest_algorithm_type));
    });
}

// The result is what the outside signer signs. The same bytes go into
// `ZDL_DigitalSignatureFieldGenerateCMSSignature` together with the signature value, since that
// value holds for no other attributes.
ZDL_Exception ZDL_DigitalSignatureFieldGenerateCMSSignedAttributes(ZDL_Bytes in_digest_buf,
                                                                   ZDL_Bytes in_custom_signedattributes_buf,
                                                                   ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::FillBytes(out,
                          corvan::signatures::SignedAttributes(
                              corvan::BytesView(in_digest_buf, "in_digest_buf"),
                              corvan::BytesView(in_custom_signedattributes_buf, "in_custom_signedattributes_buf")));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGenerateCMSSignature(ZDL_X509Certificate in_signer_cert,
                                                            ZDL_X509CertificateList in_chain_certs_list,
                                                            ZDL_ObjectIdentifier in_digest_algorithm_oid,
                                                            ZDL_ObjectIdentifier in_signature_algorithm_oid,
                                                            ZDL_Bytes in_signature_value_buf,
                                                            ZDL_Bytes in_signedattributes_buf, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null pointer with a count of 0 is a valid empty chain. With any other count the loop
        // below would read through null.
        if (in_chain_certs_list.items == nullptr && in_chain_certs_list.count != 0) {
            throw corvan::Error("The certificate list is null");
        }
        std::vector<corvan::security::Certificate> chain;
        chain.reserve(in_chain_certs_list.count);
        // The certificates are copied out of their handles, so the chain is a list of its own.
        for (size_t i = 0; i < in_chain_certs_list.count; ++i) chain.push_back(*Resolve(in_chain_certs_list.items[i]));
        corvan::FillBytes(out, corvan::signatures::AssembleCms(
                                   *Resolve(in_signer_cert), chain, *Resolve(in_digest_algorithm_oid),
                                   *Resolve(in_signature_algorithm_oid),
                                   corvan::BytesView(in_signature_value_buf, "in_signature_value_buf"),
                                   corvan::BytesView(in_signedattributes_buf, "in_signedattributes_buf")));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetCertPathsFromCMS_GetOutterVecSize(const ZDL_DigitalSignatureField* self,
                                                                            uint32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto cms = CmsOf(self);
        // This count is the bound for `index` in the next function: with 2 signers the indices are
        // 0 and 1.
        out = uint32_t(corvan::signatures::SignerCount(cms.get()));  // one path for each signer
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetCertPathsFromCMS(const ZDL_DigitalSignatureField* self,
                                                           ZDL_X509CertificateList* result, uint32_t index) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto cms = CmsOf(self);
        std::vector<ZDL_X509Certificate> handles;
        // The path is empty when the CMS lacks the signer's certificate, and then the caller gets
        // an empty list and no error.
        for (auto& certificate : corvan::signatures::SignerPath(cms.get(), index)) {
            // A new certificate object is registered for each step of the path on every call, so
            // the handles do not depend on `cms`, which ends with this function.
            handles.push_back(
                corvan::Register<ZDL_X509Certificate>(std::make_shared<corvan::security::Certificate>(certificate)));
        }
        corvan::FillList(out, std::move(handles));
    });
}
