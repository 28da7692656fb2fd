// The flat interface of digests, object identifiers, names and certificates.
#include <memory>

#include "corvan/security.h"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "security/certificate.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Register;
using corvan::Resolve;
using corvan::security::Certificate;
using corvan::security::DistinguishedName;
using corvan::security::ObjectIdentifier;

namespace {

// Binary data travels as std::string inside the library. The iterator range copies it by length
// and not up to a terminator, so zero bytes inside a digest or DER value survive.
void FillBytes(ZDL_Bytes& out, const std::string& bytes) {
    corvan::FillList(out, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Callers name Handle, while Object is deduced from the argument. The parameter is taken by value,
// so a temporary is moved into the shared object and an lvalue such as a struct field is copied.
// The pairs used below follow the HandleObject specialisations in certificate.hpp.
template <class Handle, class Object>
Handle New(Object object) {
    return Register<Handle>(std::make_shared<Object>(std::move(object)));
}

}  // namespace

ZDL_Exception ZDL_DigestAlgorithmCalculateDigest(ZDL_DigestAlgorithm in_algorithm, ZDL_Bytes in_buffer,
                                                 ZDL_Bytes* result) {
    return Guard([&] {
        // The output is obtained before the digest is computed, so if Out throws, no hashing is
        // done.
        auto& out = Out(result, "result");
        FillBytes(out, corvan::security::Digest(in_algorithm, corvan::BytesView(in_buffer, "in_buffer")));
    });
}

ZDL_Exception ZDL_ObjectIdentifierCreateFromIntArray(ZDL_UIntList in_list, ZDL_ObjectIdentifier* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null pointer is accepted only together with a count of 0. The range below is then
        // empty, and the ObjectIdentifier constructor receives an empty vector. With any other
        // count the range would read through null.
        if (in_list.items == nullptr && in_list.count != 0) throw corvan::Error("The list is null");
        // The components are copied into a vector that the new object takes over, so the caller
        // may release its list after the call. A list of 1, 2, 840, 113549 stands for
        // "1.2.840.113549".
        out = New<ZDL_ObjectIdentifier>(
            ObjectIdentifier(std::vector<uint32_t>(in_list.items, in_list.items + in_list.count)));
    });
}

ZDL_Exception ZDL_ObjectIdentifierCreateFromDigestAlgorithm(ZDL_DigestAlgorithm in_algorithm,
                                                            ZDL_ObjectIdentifier* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = New<ZDL_ObjectIdentifier>(ObjectIdentifier::OfDigest(in_algorithm));
    });
}

ZDL_Exception ZDL_ObjectIdentifierGetRawValue(ZDL_ObjectIdentifier self, ZDL_UIntList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The numeric components are handed out one by one, not the dotted text, so this is the
        // counterpart of creation from an int array.
        corvan::FillList(out, Resolve(self)->Components());
    });
}

ZDL_Exception ZDL_ObjectIdentifierDestroy(ZDL_ObjectIdentifier auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_X501DistinguishedNameHasAttribute(ZDL_X501DistinguishedName self, ZDL_ObjectIdentifier in_oid,
                                                    bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Presence is asked through the same ValuesOf that serves the string query below, so true
        // here means that the query returns at least one entry for this name and identifier.
        out = !Resolve(self)->ValuesOf(*Resolve(in_oid)).empty();
    });
}

ZDL_Exception ZDL_X501DistinguishedNameGetStringValuesForAttribute(ZDL_X501DistinguishedName self,
                                                                   ZDL_ObjectIdentifier in_oid,
                                                                   ZDL_UStringList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A name may carry one attribute type several times, so the answer is a list. It is empty,
        // and not an error, where HasAttribute gives false.
        corvan::FillStringList(out, Resolve(self)->ValuesOf(*Resolve(in_oid)));
    });
}

ZDL_Exception ZDL_X501DistinguishedNameGetAllAttributesAndValues(ZDL_X501DistinguishedName self,
                                                                 ZDL_X501AttributeTypeAndValueList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::vector<ZDL_X501AttributeTypeAndValue> handles;
        for (const auto& attribute : Resolve(self)->Attributes()) {
            // The loop variable is a const reference, so New copies the pair. The new handle owns
            // its own type and value, does not depend on the name's handle, and has to be
            // destroyed separately.
            handles.push_back(New<ZDL_X501AttributeTypeAndValue>(attribute));
        }
        corvan::FillList(out, std::move(handles));
    });
}

ZDL_Exception ZDL_X501DistinguishedNameDestroy(ZDL_X501DistinguishedName auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_X501AttributeTypeAndValueGetAttributeTypeOID(ZDL_X501AttributeTypeAndValue self,
                                                               ZDL_ObjectIdentifier* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The type is an lvalue inside the resolved object and is therefore copied. Destroying the
        // attribute's handle later leaves this identifier intact.
        out = New<ZDL_ObjectIdentifier>(Resolve(self)->type);
    });
}

ZDL_Exception ZDL_X501AttributeTypeAndValueGetStringValue(ZDL_X501AttributeTypeAndValue self, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(Resolve(self)->value);
    });
}

ZDL_Exception ZDL_X501AttributeTypeAndValueDestroy(ZDL_X501AttributeTypeAndValue auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_X509CertificateCreateFromBuffer(ZDL_Bytes in_cert_buf, ZDL_X509Certificate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // FromBytes looks at the content to tell DER from PEM, so the caller does not say which
        // one the buffer holds.
        out = New<ZDL_X509Certificate>(Certificate::FromBytes(corvan::BytesView(in_cert_buf, "in_cert_buf")));
    });
}

ZDL_Exception ZDL_X509CertificateCreateFromFile(ZDL_UString in_filepath, ZDL_X509Certificate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The named string keeps the bytes alive while FromBytes works on a view of them. Passing
        // the file's content on this way makes files and buffers accept the same formats.
        const std::string bytes = corvan::ReadWholeFile(corvan::TextOf(in_filepath, "in_filepath"));
        out = New<ZDL_X509Certificate>(Certificate::FromBytes(bytes));
    });
}

ZDL_Exception ZDL_X509CertificateGetIssuerField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // X509_get_issuer_name returns a pointer that belongs to the certificate and must not be
        // freed here. DistinguishedName stores only its own attribute list, so the result can
        // outlive the certificate's handle.
        out = New<ZDL_X501DistinguishedName>(DistinguishedName(X509_get_issuer_name(Resolve(self)->Get())));
    });
}

ZDL_Exception ZDL_X509CertificateGetSubjectField(ZDL_X509Certificate self, ZDL_X501DistinguishedName* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The pointer is borrowed from the certificate, as for the issuer, and is read out
        // completely while the name is constructed.
        out = New<ZDL_X501DistinguishedName>(DistinguishedName(X509_get_subject_name(Resolve(self)->Get())));
    });
}

ZDL_Exception ZDL_X509CertificateGetNotBeforeEpochTime(ZDL_X509Certificate self, int64_t* result) {
    // In an assignment the right side is evaluated first, so NotBefore() has finished before Out
    // is called. If it throws, the caller's variable is not written.
    return Guard([&] { Out(result, "result") = Resolve(self)->NotBefore(); });
}

ZDL_Exception ZDL_X509CertificateGetNotAfterEpochTime(ZDL_X509Certificate self, int64_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->NotAfter(); });
}

ZDL_Exception ZDL_X509CertificateGetRawX509VersionNumber(ZDL_X509Certificate self, uint32_t* result) {
    // X.509 stores the version counted from zero, and the raw number is passed on unchanged: a
    // version 3 certificate gives 2.
    return Guard([&] { Out(result, "result") = Resolve(self)->RawVersion(); });
}

ZDL_Exception ZDL_X509CertificateToString(ZDL_X509Certificate self, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(Resolve(self)->Text());
    });
}

ZDL_Exception ZDL_X509CertificateGetFingerprint(ZDL_X509Certificate self, ZDL_DigestAlgorithm in_digest_algorithm,
                                                ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The fingerprint leaves as text, unlike the digest function above, which fills a byte
        // list.
        out = corvan::NewUString(Resolve(self)->Fingerprint(in_digest_algorithm));
    });
}

ZDL_Exception ZDL_X509CertificateGetSerialNumber(ZDL_X509Certificate self, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A serial number can be longer than the widest built-in integer, so it is returned as
        // bytes and not as a number.
        FillBytes(out, Resolve(self)->SerialNumber());
    });
}

ZDL_Exception ZDL_X509CertificateGetExtensions(ZDL_X509Certificate self, ZDL_X509ExtensionList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::vector<ZDL_X509Extension> handles;
        for (auto& extension : Resolve(self)->Extensions()) {
            // Extensions() builds a fresh vector for this call, so its elements can be moved into
            // their handles. The attributes of a name are copied instead, because they still
            // belong to the name.
            handles.push_back(New<ZDL_X509Extension>(std::move(extension)));
        }
        corvan::FillList(out, std::move(handles));
    });
}

ZDL_Exception ZDL_X509CertificateGetData(ZDL_X509Certificate self, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Certificate keeps only the parsed X509, so PEM text given at creation does not come back
        // here. The bytes are the encoding made by Der().
        FillBytes(out, Resolve(self)->Der());
    });
}

ZDL_Exception ZDL_X509CertificateDestroy(ZDL_X509Certificate auto_dealloc_obj) {
    // Only this handle is given up. Names and extensions obtained from the certificate are
    // registered objects of their own, and each needs its own destroy call.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_X509ExtensionIsCritical(ZDL_X509Extension self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->critical; });
}

ZDL_Exception ZDL_X509ExtensionGetObjectIdentifier(ZDL_X509Extension self, ZDL_ObjectIdentifier* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = New<ZDL_ObjectIdentifier>(Resolve(self)->type);
    });
}

ZDL_Exception ZDL_X509ExtensionToString(ZDL_X509Extension self, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The text was stored when the extension was read from the certificate, so nothing is
        // decoded at this point.
        out = corvan::NewUString(Resolve(self)->text);
    });
}

ZDL_Exception ZDL_X509ExtensionGetData(ZDL_X509Extension self, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // These are the DER bytes of the extension's value alone; its type and critical flag have
        // their own getters.
        FillBytes(out, Resolve(self)->value);
    });
}

ZDL_Exception ZDL_X509ExtensionDestroy(ZDL_X509Extension auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
