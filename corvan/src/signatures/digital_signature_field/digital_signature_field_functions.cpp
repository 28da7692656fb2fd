// The flat interface of signature fields and byte ranges.
#include <algorithm>

#include "corvan/signatures.h"
#include "forms/record_iterator.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/dates.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "security/openssl.hpp"
#include "signatures/cms.hpp"
#include "signatures/signature_field.hpp"
#include "signatures/signer.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::signatures::SignatureField;

namespace {

/// Runs `change` on the field of `self`, whose record stays as it was.
template <class Change>
ZDL_Exception Changing(ZDL_DigitalSignatureField* self, Change&& change) {
    // `field` is a local object made from the record, and what `change` does to it goes into the
    // document. Errors from finding the field and from `change` itself both end in `Guard`.
    return Guard([&] {
        SignatureField field = SignatureField::Of(self);
        change(field);
    });
}

/// Prepares `field` to be signed on the next save with `key`.
void SignWithKey(SignatureField& field, std::shared_ptr<const corvan::signatures::KeyMaterial> key, bool certify) {
    // Signing comes at the next save, but whatever can be refused is refused here, before
    // `Prepare` changes the field.
    field.RequireUnsigned();
    field.RequireNoOtherSigning();
    if (field.Doc().File().IsEncrypted()) throw corvan::Error("Signing an encrypted document is not supported");
    // The room has to be fixed now, because the dictionary is laid out before the signature
    // exists. It is reckoned from the key that will sign.
    const size_t reserved = corvan::signatures::ReservedSize(*key);
    const auto names = corvan::security::DistinguishedName(X509_get_subject_name(key->certificate.Get()))
                           .ValuesOf(corvan::security::ObjectIdentifier({2, 5, 4, 3}));
    // The field's seed value chooses the form; CAdES or not, the ESS attribute names the signer. A sub-filter that
    // is only preferred gives way to the default where a key cannot make it.
    ZDL_SubFilterType sub_filter = field.SeedSubFilter().value_or(ZDL_SubFilterType_adbe_pkcs7_detached);
    // Example: a seed value of adbe.x509.rsa_sha1 is neither of the two forms. If it is required
    // the call fails; if it is just preferred, the signature becomes a detached PKCS#7 one.
    if (sub_filter != ZDL_SubFilterType_adbe_pkcs7_detached && sub_filter != ZDL_SubFilterType_ETSI_CAdES_detached) {
        if (field.SeedSubFilterRequired()) {
            throw corvan::Error(
                "Signing with a key makes detached CMS signatures, not those of the field's sub-filter");
        }
        sub_filter = ZDL_SubFilterType_adbe_pkcs7_detached;
    }
    // Unlike the sub-filter, the digest of the seed value is taken whether it is required or
    // preferred.
    const ZDL_DigestAlgorithm digest = field.SeedDigest().value_or(ZDL_DigestAlgorithm_SHA256);
    // Has to come before `SignOnSave` below, which needs the number of the dictionary prepared
    // here.
    field.Prepare("Adobe.PPKLite", sub_filter, reserved, certify, names.empty() ? std::string() : names.front());
    // `key` is moved away here, so whatever needs it, such as the reserved size and the names,
    // must be worked out above. The last argument tells the signer whether to make the CAdES form,
    // and so has to agree with the sub-filter just written.
    auto signer = std::make_shared<corvan::signatures::KeySigner>(std::move(key), digest,
                                                                  sub_filter == ZDL_SubFilterType_ETSI_CAdES_detached);
    // Nothing is signed yet. The file keeps the signer, and with it a share of the key, until the
    // save.
    field.Doc().File().SignOnSave(Resolve(field.Signature())->Number(), std::move(signer));
}

// Opens PKCS#12 data with its password. `name` is the password's parameter name in the calling
// function, so that an error names the argument the caller knows. The key is shared and constant
// because a handler and a waiting signer may hold it at the same time.
std::shared_ptr<const corvan::signatures::KeyMaterial> KeyOf(std::string bytes, ZDL_UString password,
                                                             const char* name) {
    corvan::security::Secret owned(std::move(bytes));
    corvan::security::Secret secret(corvan::TextOf(password, name));
    return std::make_shared<corvan::signatures::KeyMaterial>(
        corvan::signatures::LoadPkcs12(owned.Bytes(), secret.Bytes()));
}

/// Prepares `field` to be signed on the next save with the key of PKCS#12 `bytes`, which are wiped afterwards.
void SignWithPkcs12(SignatureField& field, std::string bytes, ZDL_UString password, bool certify) {
    // `SignWithKey` asks this again, but asking here refuses a signed field before the key is
    // decrypted.
    field.RequireUnsigned();
    SignWithKey(field, KeyOf(std::move(bytes), password, "in_password"), certify);
}

/// The key of the document's handler `id`.
std::shared_ptr<const corvan::signatures::KeyMaterial> HandlerKey(corvan::Document& document, uint64_t id) {
    // The `false` leaves the handler with the document; removing a handler passes `true`. A handle
    // of 0 means that the id is unknown.
    const uint64_t handle = document.SignatureHandler(id, false);
    if (handle == 0) throw corvan::Error("The document has no signature handler " + std::to_string(id));
    // The document keeps handles as plain integers, so this cast undoes the `HandleValue` of
    // `AddHandler`. `Key` throws when the handler has no key to give.
    return Resolve(reinterpret_cast<ZDL_SignatureHandler>(uintptr_t(handle)))->Key();
}

// Wraps the key in a new handler, registers it together with `doc` and lets the document store the
// handle. The return value is the document's id for the handler, which is what the signing
// functions take, and not the handle.
uint64_t AddHandler(ZDL_PDFDoc doc, std::shared_ptr<const corvan::signatures::KeyMaterial> key) {
    const auto document = Resolve(doc);
    const auto handle = corvan::Register<ZDL_SignatureHandler>(
        std::make_shared<corvan::signatures::SignatureHandler>(std::move(key)), doc);
    return document->AddSignatureHandler(corvan::HandleValue(handle));
}

/// Whether a signed signature field of the document locks the field named `name`.
bool LockedByAnySignature(corvan::Document& document, const std::string& name) {
    for (const auto& known : corvan::signatures::FormFields(document)) {
        if (known.type != "Sig") continue;
        // A record is little more than a handle to the field's object, so a temporary one made
        // from the object number is enough to look at the field.
        ZDL_DigitalSignatureField record{corvan::ObjNode::HandleOf(document, known.number)};
        const SignatureField other = SignatureField::Of(&record);
        const auto lock = other.Lock();
        // A lock takes effect with the signature, so the lock of an unsigned field does not count
        // here.
        if (!lock || !other.IsSigned()) continue;
        const bool listed = std::find(lock->second.begin(), lock->second.end(), name) != lock->second.end();
        // With Include a field is locked when it is listed, and with the remaining action when it
        // is not. Example with the list {A}: Include gives true == true for A (locked) and true ==
        // false for B (free); the other action gives false == true for A (free) and false == false
        // for B (locked).
        if (lock->first == ZDL_FieldPermissions_All || (lock->first == ZDL_FieldPermissions_Include) == listed) {
            return true;
        }
    }
    return false;
}

// Turns a null record into an error for the byte range getters. The reference is to the caller's
// own record, not to a copy.
const ZDL_ByteRange& RangeOf(const ZDL_ByteRange* self) {
    if (self == nullptr) throw corvan::Error("No byte range was given");
    return *self;
}

// Asks for a signature dictionary but not for a signed field; contents that hold no CMS are left
// to `ParseCms`.
corvan::signatures::Cms CmsOf(const SignatureField& field) {
    if (!field.Signature()) throw corvan::Error("The field has no signature");
    return corvan::signatures::ParseCms(field.Contents());
}

/// The certificates that the field's signature carries. A PKCS#1 signature has no CMS and keeps them in /Cert, where
/// other signatures may keep them too when their CMS holds none.
std::vector<corvan::security::Certificate> CarriedCertificates(const SignatureField& field) {
    if (!field.Signature()) throw corvan::Error("The field has no signature");
    if (corvan::NameEntry(field.Signature(), "SubFilter") != "adbe.x509.rsa_sha1") {
        // The temporary CMS lives to the end of this statement, long enough for its certificates
        // to be collected into a vector. An empty vector falls through to /Cert below.
        auto certificates = corvan::signatures::CmsCertificates(CmsOf(field).get());
        if (!certificates.empty()) return certificates;
    }
    std::vector<corvan::security::Certificate> certificates;
    // The entries keep their order, so an index counts the same way in the functions for the
    // number of certificates and for one of them.
    for (const std::string& der : field.CertEntries()) {
        certificates.push_back(corvan::security::Certificate::FromBytes(der));
    }
    return certificates;
}

}  // namespace

ZDL_Exception ZDL_DigitalSignatureFieldCreateFromField(const ZDL_Field* in_field, ZDL_DigitalSignatureField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (in_field == nullptr) throw corvan::Error("No field was given");
        const ZDL_DigitalSignatureField record{in_field->leaf_node};
        // The leaf node of a form field is the same kind of handle that a signature record holds.
        // `Of` looks the field up from it, and the caller gets the record made from that, not the
        // temporary one.
        out = SignatureField::Of(&record).Record();
    });
}

ZDL_Exception ZDL_PDFDocCreateDigitalSignatureField(ZDL_PDFDoc doc, ZDL_UString in_sig_field_name,
                                                    ZDL_DigitalSignatureField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& name = corvan::TextOf(in_sig_field_name, "in_sig_field_name");
        out = SignatureField::Create(*Resolve(doc), name).Record();
    });
}

ZDL_Exception ZDL_PDFDocHasSignatures(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // Set first, so that a document without signature fields answers false.
        out = false;
        for (const auto& known : corvan::signatures::FormFields(*document)) {
            ZDL_DigitalSignatureField record{corvan::ObjNode::HandleOf(*document, known.number)};
            // The type is tested first, so `Of` is not called on fields of another type.
            if (known.type == "Sig" && SignatureField::Of(&record).IsSigned()) out = true;
        }
    });
}

ZDL_Exception ZDL_PDFDocGetDigitalSignatureFieldIteratorBegin(ZDL_PDFDoc doc, ZDL_Iterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // The fields are gathered now, signed or not, and the iterator owns the list. Fields
        // created afterwards do not appear in it.
        std::vector<ZDL_DigitalSignatureField> fields;
        for (const auto& known : corvan::signatures::FormFields(*document)) {
            if (known.type == "Sig") fields.push_back({corvan::ObjNode::HandleOf(*document, known.number)});
        }
        out = corvan::Iterator::Publish(
            std::make_shared<
                corvan::forms::RecordIterator<ZDL_DigitalSignatureField, ZDL_IteratorItem_DigitalSignatureField>>(
                std::move(fields)));
    });
}

ZDL_Exception ZDL_PDFDocGetDigitalSignaturePermissions(ZDL_PDFDoc doc, ZDL_DocumentPermissions* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto level = corvan::signatures::CertificationLevel(*Resolve(doc));
        // A level outside the range is drawn to the nearest bound, so 0 becomes 1 and 7 becomes 3,
        // and the cast gets a value from 1 to 3. A document without a certification level is
        // unrestricted, which is a case of its own and not a level.
        out = level ? ZDL_DocumentPermissions(std::clamp(*level, 1, 3)) : ZDL_DocumentPermissions_Unrestricted;
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldHasCryptographicSignature(const ZDL_DigitalSignatureField* self, bool* result) {
    return Guard([&] { Out(result, "result") = SignatureField::Of(self).IsSigned(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetSubFilter(const ZDL_DigitalSignatureField* self, ZDL_SubFilterType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        // Read from the signature dictionary, so this tells the form of the signature itself and
        // not the one asked for by the seed value.
        out = corvan::signatures::SubFilterOf(corvan::NameEntry(field.Signature(), "SubFilter"));
    });
}

// Like the next three getters, this reads a text entry of the signature dictionary. The text does
// not come from the signer's certificate.
ZDL_Exception ZDL_DigitalSignatureFieldGetSignatureName(const ZDL_DigitalSignatureField* self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(SignatureField::Of(self).TextEntry("Name")); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetLocation(const ZDL_DigitalSignatureField* self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(SignatureField::Of(self).TextEntry("Location")); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetReason(const ZDL_DigitalSignatureField* self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(SignatureField::Of(self).TextEntry("Reason")); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetContactInfo(const ZDL_DigitalSignatureField* self, ZDL_UString* result) {
    return Guard(
        [&] { Out(result, "result") = corvan::NewUString(SignatureField::Of(self).TextEntry("ContactInfo")); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetSigningTime(const ZDL_DigitalSignatureField* self, ZDL_Date* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        // Null when the field has no dictionary. `text` then stays empty, as it does when /M is
        // absent, and no date comes out of it.
        const ZDL_Obj string =
            field.Signature() ? corvan::ObjNode::ChildOf(Resolve(field.Signature()), {"M"}) : nullptr;
        std::string text;
        if (string) Resolve(string)->Visit([&](corvan::engine::ObjCursor& c) { text = c.Bytes(); });
        // The time is the one written in the dictionary; a signing time inside the CMS is not
        // looked at.
        const auto date = corvan::dates::Parse(text);
        if (!date) throw corvan::Error("The signature has no time of signing");
        out = *date;
        // Has to follow the assignment above, which overwrites the whole record. It ties the date
        // to the string object that it was read from.
        out.mp_obj = string;
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetCertCount(const ZDL_DigitalSignatureField* self, uint32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Counts with the same function that the next getter indexes into, so the valid indices
        // run from 0 to one below this number.
        out = uint32_t(CarriedCertificates(SignatureField::Of(self)).size());
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetCert(const ZDL_DigitalSignatureField* self, uint32_t in_index,
                                               ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto certificates = CarriedCertificates(SignatureField::Of(self));
        // Indices count from 0 but the message counts from 1: index 2 of a signature with 2
        // certificates gives "has 2 certificates, not 3".
        if (in_index >= certificates.size()) {
            throw corvan::Error("The signature has " + std::to_string(certificates.size()) + " certificates, not " +
                                std::to_string(in_index + 1));
        }
        const std::string der = certificates[in_index].Der();
        corvan::FillList(out, std::vector<uint8_t>(der.begin(), der.end()));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetSignerCertFromCMS(const ZDL_DigitalSignatureField* self,
                                                            ZDL_X509Certificate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Goes through the CMS alone, without the fallback to /Cert that the two functions above
        // have. `cms` is kept in a variable because the signer's certificate is looked up through
        // its raw pointer.
        const auto cms = CmsOf(SignatureField::Of(self));
        out = corvan::Register<ZDL_X509Certificate>(
            std::make_shared<corvan::security::Certificate>(corvan::signatures::SignerCertificate(cms.get())));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldHasVisibleAppearance(const ZDL_DigitalSignatureField* self, bool* result) {
    return Guard([&] { Out(result, "result") = SignatureField::Of(self).HasVisibleAppearance(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldIsCertification(const ZDL_DigitalSignatureField* self, bool* result) {
    return Guard([&] { Out(result, "result") = SignatureField::Of(self).IsCertification(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldIsLockedByDigitalSignature(const ZDL_DigitalSignatureField* self, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        std::string name;
        // The record leads to an object, while locks list fields by name, so the name is found by
        // comparing object numbers over the form's fields.
        for (const auto& known : corvan::signatures::FormFields(field.Doc())) {
            if (known.number == field.Number()) name = known.name;
        }
        // The search runs over all signature fields, this one included, so a signed field whose
        // own lock covers it counts as locked.
        out = LockedByAnySignature(field.Doc(), name);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetDocumentPermissions(const ZDL_DigitalSignatureField* self,
                                                              ZDL_DocumentPermissions* result) {
    // Asks this one field, whereas `ZDL_PDFDocGetDigitalSignaturePermissions` answers for the
    // document.
    return Guard([&] { Out(result, "result") = SignatureField::Of(self).DocMdp(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetLockedFields(const ZDL_DigitalSignatureField* self, ZDL_UStringList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        // Whether the field is signed is not asked, so for an unsigned field the result is what
        // its lock would cover. Without a lock the list is empty.
        const auto lock = field.Lock();
        std::vector<std::string> names;
        if (lock) {
            // The lock is applied to the fields that exist, and its own list is not simply
            // returned. With fields A, B and C and the list {A}, Include gives A, the excluding
            // action gives B and C, and All gives the three. A listed name that matches no field
            // does not appear.
            for (const auto& known : corvan::signatures::FormFields(field.Doc())) {
                const bool listed =
                    std::find(lock->second.begin(), lock->second.end(), known.name) != lock->second.end();
                if (lock->first == ZDL_FieldPermissions_All ||
                    (lock->first == ZDL_FieldPermissions_Include) == listed) {
                    names.push_back(known.name);
                }
            }
        }
        corvan::FillStringList(out, names);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetSDFObj(const ZDL_DigitalSignatureField* self, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = SignatureField::Of(self).Field(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldGetByteRanges(const ZDL_DigitalSignatureField* self, ZDL_ByteRangeList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const SignatureField field = SignatureField::Of(self);
        // An unsigned field gives an empty list and no error, even if its dictionary already has
        // byte ranges.
        corvan::FillList(out, field.IsSigned() ? field.ByteRanges() : std::vector<ZDL_ByteRange>());
    });
}

// This and the next two setters write into the signature dictionary, which the signature covers.
// The check comes first because a change after signing would no longer match what was signed.
ZDL_Exception ZDL_DigitalSignatureFieldSetContactInfo(ZDL_DigitalSignatureField* self, ZDL_UString in_contact_info) {
    return Changing(self, [&](SignatureField& field) {
        field.RequireUnsigned();
        field.PutTextEntry("ContactInfo", corvan::TextOf(in_contact_info, "in_contact_info"));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSetLocation(ZDL_DigitalSignatureField* self, ZDL_UString in_location) {
    return Changing(self, [&](SignatureField& field) {
        field.RequireUnsigned();
        field.PutTextEntry("Location", corvan::TextOf(in_location, "in_location"));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSetReason(ZDL_DigitalSignatureField* self, ZDL_UString in_reason) {
    return Changing(self, [&](SignatureField& field) {
        field.RequireUnsigned();
        field.PutTextEntry("Reason", corvan::TextOf(in_reason, "in_reason"));
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSetDocumentPermissions(ZDL_DigitalSignatureField* self,
                                                              ZDL_DocumentPermissions in_perms) {
    return Changing(self, [&](SignatureField& field) { field.SetDocumentPermissions(in_perms); });
}

ZDL_Exception ZDL_DigitalSignatureFieldSetFieldPermissions(ZDL_DigitalSignatureField* self,
                                                           ZDL_FieldPermissions in_action,
                                                           ZDL_UStringList in_field_names_list) {
    return Changing(self, [&](SignatureField& field) {
        // A null pointer with a count of 0 is an empty list; with any other count the loop below
        // would read through null.
        if (in_field_names_list.items == nullptr && in_field_names_list.count != 0) {
            throw corvan::Error("The list of field names is null");
        }
        // The names are copied into strings of their own, so the caller's list is not needed after
        // the call.
        std::vector<std::string> names;
        names.reserve(in_field_names_list.count);
        for (size_t i = 0; i < in_field_names_list.count; ++i) {
            names.push_back(corvan::TextOf(in_field_names_list.items[i], "in_field_names_list"));
        }
        field.SetLock(in_action, names);
    });
}

// The key file is read and opened during this call and not at the save. A wrong path or password
// is therefore reported here, and the file may be gone by the time of the save.
ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSave(ZDL_DigitalSignatureField* self,
                                                      ZDL_UString in_pkcs12_keyfile_path, ZDL_UString in_password) {
    return Changing(self, [&](SignatureField& field) {
        SignWithPkcs12(field, corvan::ReadWholeFile(corvan::TextOf(in_pkcs12_keyfile_path, "in_pkcs12_keyfile_path")),
                       in_password, false);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSaveFromBuffer(ZDL_DigitalSignatureField* self,
                                                                ZDL_Bytes in_pkcs12_buffer, ZDL_UString in_password) {
    return Changing(self, [&](SignatureField& field) {
        // The buffer is copied because `SignWithPkcs12` takes over its bytes and wipes them; the
        // caller's buffer is not touched.
        SignWithPkcs12(field, std::string(corvan::BytesView(in_pkcs12_buffer, "in_pkcs12_buffer")), in_password, false);
    });
}

// Follows the same way as an ordinary signature. The `true` travels through `SignWithPkcs12` and
// `SignWithKey` to `Prepare`, which gets it as `certify`.
ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSave(ZDL_DigitalSignatureField* self,
                                                         ZDL_UString in_pkcs12_keyfile_path, ZDL_UString in_password) {
    return Changing(self, [&](SignatureField& field) {
        SignWithPkcs12(field, corvan::ReadWholeFile(corvan::TextOf(in_pkcs12_keyfile_path, "in_pkcs12_keyfile_path")),
                       in_password, true);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSaveFromBuffer(ZDL_DigitalSignatureField* self,
                                                                   ZDL_Bytes in_pkcs12_buffer,
                                                                   ZDL_UString in_password) {
    return Changing(self, [&](SignatureField& field) {
        SignWithPkcs12(field, std::string(corvan::BytesView(in_pkcs12_buffer, "in_pkcs12_buffer")), in_password, true);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldSignOnNextSaveWithCustomHandler(ZDL_DigitalSignatureField* self,
                                                                       uint64_t in_signature_handler_id) {
    return Changing(self, [&](SignatureField& field) {
        // The key is fetched from the handler now, and the waiting signer holds its own share of
        // it. Removing the handler before the save does not take the key from that signer.
        SignWithKey(field, HandlerKey(field.Doc(), in_signature_handler_id), false);
    });
}

ZDL_Exception ZDL_DigitalSignatureFieldCertifyOnNextSaveWithCustomHandler(ZDL_DigitalSignatureField* self,
                                                                          uint64_t in_signature_handler_id) {
    return Changing(self, [&](SignatureField& field) {
        SignWithKey(field, HandlerKey(field.Doc(), in_signature_handler_id), true);
    });
}

ZDL_Exception ZDL_FieldUseSignatureHandler(const ZDL_Field* field, uint64_t signature_handler_id) {
    return Guard([&] {
        if (field == nullptr) throw corvan::Error("No field was given");
        // Builds a signature record from the form field's leaf node, as
        // `ZDL_DigitalSignatureFieldCreateFromField` does. The signature made this way is an
        // ordinary one, not a certification.
        ZDL_DigitalSignatureField record{field->leaf_node};
        SignatureField signature = SignatureField::Of(&record);
        SignWithKey(signature, HandlerKey(signature.Doc(), signature_handler_id), false);
    });
}

ZDL_Exception ZDL_PDFDocAddStdSignatureHandlerFromFile(ZDL_PDFDoc doc, ZDL_UString pkcs12_file, ZDL_UString pkcs12_pass,
                                                       uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The result is dropped on purpose: a bad document handle is to be refused before the key
        // file is read and decrypted. `AddHandler` resolves the document again for its own use.
        Resolve(doc);
        auto key = KeyOf(corvan::ReadWholeFile(corvan::TextOf(pkcs12_file, "pkcs12_file")), pkcs12_pass, "pkcs12_pass");
        out = AddHandler(doc, std::move(key));
    });
}

ZDL_Exception ZDL_PDFDocAddStdSignatureHandlerFromBuffer(ZDL_PDFDoc doc, ZDL_Bytes pkcs12_buffer,
                                                         ZDL_UString pkcs12_pass, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Here too the document is checked before the key is opened.
        Resolve(doc);
        out = AddHandler(
            doc, KeyOf(std::string(corvan::BytesView(pkcs12_buffer, "pkcs12_buffer")), pkcs12_pass, "pkcs12_pass"));
    });
}

ZDL_Exception ZDL_PDFDocAddSignatureHandler(ZDL_PDFDoc doc, ZDL_SignatureHandler signature_handler, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        Resolve(doc);
        // The document gets a new handler that shares the key, not the caller's handler itself.
        // The caller's handle stays separate, so destroying or removing one does not act on the
        // other.
        out = AddHandler(doc, Resolve(signature_handler)->Key());
    });
}

ZDL_Exception ZDL_PDFDocRemoveSignatureHandler(ZDL_PDFDoc doc, uint64_t signature_handler_id) {
    return Guard([&] {
        // The `true` takes the id out of the document as it looks it up. This comes before
        // `Unregister`, so the document does not keep an id that leads to a handle no longer
        // registered.
        const uint64_t handle = Resolve(doc)->SignatureHandler(signature_handler_id, true);
        if (handle == 0)
            throw corvan::Error("The document has no signature handler " + std::to_string(signature_handler_id));
        // Handles to this handler that were given out by `ZDL_PDFDocGetSignatureHandler` end here
        // too, as they are the same handle.
        corvan::Unregister(reinterpret_cast<ZDL_SignatureHandler>(uintptr_t(handle)));
    });
}

ZDL_Exception ZDL_PDFDocGetSignatureHandler(ZDL_PDFDoc doc, uint64_t signature_handler_id,
                                            ZDL_SignatureHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const uint64_t handle = Resolve(doc)->SignatureHandler(signature_handler_id, false);
        if (handle == 0)
            throw corvan::Error("The document has no signature handler " + std::to_string(signature_handler_id));
        // This is the document's own handle and not a new one, so it lasts no longer than the
        // handler stays with the document.
        out = reinterpret_cast<ZDL_SignatureHandler>(uintptr_t(handle));
    });
}

ZDL_Exception ZDL_SignatureHandlerGetName(ZDL_SignatureHandler signature_handler, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(Resolve(signature_handler)->Name()); });
}

ZDL_Exception ZDL_SignatureHandlerReset(ZDL_SignatureHandler signature_handler, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Stands outside the `try`, so a bad handle is an error and not an answer of false.
        const auto handler = Resolve(signature_handler);
        try {
            // The key itself is not needed. The call shows whether the handler can still give one,
            // which is the answer. Exceptions of other types go on to `Guard`.
            handler->Key();
            out = true;
        } catch (const corvan::Error&) {
            out = false;
        }
    });
}

ZDL_Exception ZDL_SignatureHandlerDestructor(ZDL_SignatureHandler signature_handler) {
    // Drops the key but leaves the handle registered, so it can still be resolved. Taking the
    // handle away is left to `ZDL_PDFDocRemoveSignatureHandler`.
    return Guard([&] { Resolve(signature_handler)->DropKey(); });
}

ZDL_Exception ZDL_DigitalSignatureFieldClearSignature(ZDL_DigitalSignatureField* self) {
    // There is no `RequireUnsigned` before this call, unlike in the text setters, since a signed
    // field is a proper target for clearing.
    return Changing(self, [&](SignatureField& field) { field.Clear(); });
}

ZDL_Exception ZDL_ByteRangeGetStartOffset(const ZDL_ByteRange* self, uint64_t* result) {
    return Guard([&] { Out(result, "result") = RangeOf(self).m_offset; });
}

ZDL_Exception ZDL_ByteRangeGetEndOffset(const ZDL_ByteRange* self, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_ByteRange& range = RangeOf(self);
        // The test subtracts because the sum itself could wrap round, while `UINT64_MAX -
        // m_offset` cannot. With an offset of 10, the largest size let through is `UINT64_MAX -
        // 10`, which ends exactly at `UINT64_MAX`.
        if (range.m_size > UINT64_MAX - range.m_offset) throw corvan::Error("The byte range ends beyond 64 bits");
        // The end is the offset just after the last byte: an offset of 100 and a size of 50 give
        // 150, and byte 149 is the last in the range.
        out = range.m_offset + range.m_size;
    });
}

ZDL_Exception ZDL_ByteRangeGetSize(const ZDL_ByteRange* self, uint64_t* result) {
    return Guard([&] { Out(result, "result") = RangeOf(self).m_size; });
}
