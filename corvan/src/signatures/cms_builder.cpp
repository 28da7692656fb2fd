#include "signatures/cms_builder.hpp"

#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/pkcs7.h>

#include <algorithm>

#include "runtime/errors.hpp"

namespace corvan::signatures {

namespace {

using security::Certificate;
using security::ThrowOpenSslError;

/// A DER element: `tag`, the length of `content`, `content`.
std::string Der(uint8_t tag, std::string_view content) {
    std::string out(1, char(tag));
    const size_t size = content.size();
    if (size < 0x80) {
        out += char(size);
    } else {
        std::string length;
        for (size_t rest = size; rest > 0; rest >>= 8) length.insert(length.begin(), char(rest & 0xFF));
        out += char(0x80 | length.size());
        out += length;
    }
    return out + std::string(content);
}

std::string OidDer(const security::ObjectIdentifier& oid) {
    const security::Asn1Object object = oid.ToAsn1();
    return security::DerOf<ASN1_OBJECT, i2d_ASN1_OBJECT>(object.get());
}

/// An AlgorithmIdentifier; ECDSA and the digests take no parameters, the others a NULL.
std::string AlgorithmIdentifier(const security::ObjectIdentifier& oid, bool with_null) {
    return Der(0x30, OidDer(oid) + (with_null ? std::string("\x05\x00", 2) : std::string()));
}

/// The DER attributes of `bytes`, one after another.
std::vector<std::string> Attributes(std::string_view bytes) {
    std::vector<std::string> attributes;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        const unsigned char* start = at;
        security::Owned<X509_ATTRIBUTE, X509_ATTRIBUTE_free> attribute(
            d2i_X509_ATTRIBUTE(nullptr, &at, long(end - at)));
        if (!attribute) ThrowOpenSslError("The custom signed attributes are no DER attributes");
        // These two are made here; a second instance of either makes a signature that no verifier accepts.
        const int nid = OBJ_obj2nid(X509_ATTRIBUTE_get0_object(attribute.get()));
        if (nid == NID_pkcs9_contentType || nid == NID_pkcs9_messageDigest) {
            throw Error(std::string("The custom signed attributes hold a ") +
                        (nid == NID_pkcs9_contentType ? "content type" : "message digest") +
                        ", which is made from the digest given");
        }
        attributes.emplace_back(reinterpret_cast<const char*>(start), size_t(at - start));
    }
    return attributes;
}

/// The DER of an attribute holding a copy of `value`: `size` bytes, or -1 for an object of `type`.
std::string Attribute(int nid, int type, const void* value, int size) {
    security::Owned<X509_ATTRIBUTE, X509_ATTRIBUTE_free> attribute(
        X509_ATTRIBUTE_create_by_NID(nullptr, nid, type, value, size));
    if (!attribute) ThrowOpenSslError("An attribute cannot be made");
    return security::DerOf<X509_ATTRIBUTE, i2d_X509_ATTRIBUTE>(attribute.get());
}

/// Frees a list whose attributes are borrowed.
void FreeAttributeList(STACK_OF(X509_ATTRIBUTE) * list) {
    sk_X509_ATTRIBUTE_free(list);
}

/// Signs the signer's attributes as they stand. The engine's own signing adds a signing time, which a CAdES
/// signature must not carry: its time is the signature dictionary's /M.
void SignAttributesAsTheyStand(CMS_SignerInfo* signer, const KeyMaterial& key, const EVP_MD* md) {
    const int kind = EVP_PKEY_get_base_id(key.key.get());
    if (kind != EVP_PKEY_RSA && kind != EVP_PKEY_EC) throw Error("CAdES signatures are made with RSA or EC keys");
    security::Owned<STACK_OF(X509_ATTRIBUTE), FreeAttributeList> attributes(sk_X509_ATTRIBUTE_new_null());
    for (int i = 0; attributes && i < CMS_signed_get_attr_count(signer); ++i) {
        if (!sk_X509_ATTRIBUTE_push(attributes.get(), CMS_signed_get_attr(signer, i))) attributes.reset();
    }
    unsigned char* der = nullptr;
    // The DER SET orders its elements, as the SignerInfo will when it is written.
    const int size = attributes ? ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(attributes.get()), &der,
                                                ASN1_ITEM_rptr(PKCS7_ATTR_SIGN))
                                : -1;
    if (size <= 0) ThrowOpenSslError("The signed attributes cannot be encoded");
    const std::string encoded(reinterpret_cast<const char*>(der), size_t(size));
    OPENSSL_free(der);
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.data());
    security::DigestContext context(EVP_MD_CTX_new());
    size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, md, nullptr, key.key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, bytes, encoded.size()) != 1) {
        ThrowOpenSslError("The key cannot sign");
    }
    std::string value(length, '\0');
    auto* out = reinterpret_cast<unsigned char*>(value.data());
    if (EVP_DigestSign(context.get(), out, &length, bytes, encoded.size()) != 1 ||
        ASN1_STRING_set(CMS_SignerInfo_get0_signature(signer), out, int(length)) != 1) {
        ThrowOpenSslError("The digest cannot be signed");
    }
}

}  // namespace

std::string SignDigest(const KeyMaterial& key, std::string_view digest, ZDL_DigestAlgorithm algorithm,
                       SignedAttributeChoice choice) {
    const EVP_MD* md = security::DigestOf(algorithm);
    if (digest.size() != size_t(EVP_MD_get_size(md))) {
        throw Error("The digest has " + std::to_string(digest.size()) + " bytes, not the " +
                    std::to_string(EVP_MD_get_size(md)) + " of its algorithm");
    }
    const int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    Cms cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    CMS_SignerInfo* signer = cms ? CMS_add1_signer(cms.get(), key.certificate.Get(), key.key.get(), md,
                                                   flags | (choice.signing_certificate ? CMS_CADES : 0))
                                 : nullptr;
    if (!signer) ThrowOpenSslError("The key cannot sign");
    if (CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, digest.data(),
                                    int(digest.size())) != 1 ||
        (CMS_signed_get_attr_by_NID(signer, NID_pkcs9_contentType, -1) < 0 &&
         CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_contentType, V_ASN1_OBJECT, OBJ_nid2obj(NID_pkcs7_data), -1) !=
             1)) {
        ThrowOpenSslError("The digest cannot be signed");
    }
    if (!choice.signing_time) {
        SignAttributesAsTheyStand(signer, key, md);
    } else if (CMS_SignerInfo_sign(signer) != 1) {
        ThrowOpenSslError("The digest cannot be signed");
    }
    for (const Certificate& certificate : key.chain) {
        if (CMS_add1_cert(cms.get(), certificate.Get()) != 1) ERR_clear_error();
    }
    return security::DerOf<CMS_ContentInfo, i2d_CMS_ContentInfo>(cms.get());
}

std::string EssSigningCertificateAttribute(const Certificate& certificate, ZDL_DigestAlgorithm algorithm) {
    security::Owned<ESS_SIGNING_CERT_V2, ESS_SIGNING_CERT_V2_free> value(
        OSSL_ESS_signing_cert_v2_new_init(security::DigestOf(algorithm), certificate.Get(), nullptr, 1));
    if (!value) ThrowOpenSslError("The signing certificate attribute cannot be made");
    const std::string der = security::DerOf<ESS_SIGNING_CERT_V2, i2d_ESS_SIGNING_CERT_V2>(value.get());
    return Attribute(NID_id_smime_aa_signingCertificateV2, V_ASN1_SEQUENCE, der.data(), int(der.size()));
}

std::string SignedAttributes(std::string_view digest, std::string_view custom) {
    if (digest.empty()) throw Error("The digest is empty");
    std::vector<std::string> attributes = Attributes(custom);
    attributes.push_back(Attribute(NID_pkcs9_contentType, V_ASN1_OBJECT, OBJ_nid2obj(NID_pkcs7_data), -1));
    attributes.push_back(Attribute(NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, digest.data(), int(digest.size())));
    // DER orders the elements of a SET by their encodings.
    std::sort(attributes.begin(), attributes.end());
    std::string content;
    for (const std::string& attribute : attributes) content += attribute;
    return Der(0x31, content);
}

std::string AssembleCms(const Certificate& signer, const std::vector<Certificate>& chain,
                        const security::ObjectIdentifier& digest, const security::ObjectIdentifier& signature,
                        std::string_view value, std::string_view signed_attributes) {
    if (signed_attributes.empty() || uint8_t(signed_attributes[0]) != 0x31) {
        throw Error("The signed attributes are no DER SET");
    }
    if (value.empty()) throw Error("The signature value is empty");
    const bool ecdsa = signature.Components().size() > 5 && signature.Dotted().rfind("1.2.840.10045.4", 0) == 0;
    const std::string digest_algorithm = AlgorithmIdentifier(digest, false);
    const std::string issuer_and_serial =
        Der(0x30, security::DerOf<X509_NAME, i2d_X509_NAME>(X509_get_issuer_name(signer.Get())) +
                      security::DerOf<ASN1_INTEGER, i2d_ASN1_INTEGER>(X509_get0_serialNumber(signer.Get())));
    std::string attributes(signed_attributes);
    attributes[0] = char(0xA0);  // [0] IMPLICIT in place of SET
    const std::string signer_info =
        Der(0x30, std::string("\x02\x01\x01", 3) + issuer_and_serial + digest_algorithm + attributes +
                      AlgorithmIdentifier(signature, !ecdsa) + Der(0x04, value));
    std::string certificates = signer.Der();
    for (const Certificate& certificate : chain) certificates += certificate.Der();
    const security::ObjectIdentifier data({1, 2, 840, 113549, 1, 7, 1});
    const security::ObjectIdentifier signed_data({1, 2, 840, 113549, 1, 7, 2});
    const std::string content =
        Der(0x30, std::string("\x02\x01\x01", 3) + Der(0x31, digest_algorithm) + Der(0x30, OidDer(data)) +
                      Der(0xA0, certificates) + Der(0x31, signer_info));
    std::string cms = Der(0x30, OidDer(signed_data) + Der(0xA0, content));
    ParseCms(cms);  // what others cannot read is refused here
    return cms;
}

size_t SignerCount(CMS_ContentInfo* cms) {
    return size_t(std::max(sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms)), 0));
}

std::vector<Certificate> SignerPath(CMS_ContentInfo* cms, size_t index) {
    const size_t signers = SignerCount(cms);
    if (index >= signers) {
        throw Error("The signature has " + std::to_string(signers) + " signers, not " + std::to_string(index + 1));
    }
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), int(index));
    const std::vector<Certificate> carried = CmsCertificates(cms);
    const auto own = std::find_if(carried.begin(), carried.end(),
                                  [&](const Certificate& c) { return CMS_SignerInfo_cert_cmp(signer, c.Get()) == 0; });
    if (own == carried.end()) return {};
    std::vector<Certificate> path{*own};
    // Each step takes the carried certificate that issued the last one, until a root or a repeat.
    for (size_t guard = 0; guard < carried.size(); ++guard) {
        X509* last = path.back().Get();
        if (X509_check_issued(last, last) == X509_V_OK) break;
        const auto issuer = std::find_if(carried.begin(), carried.end(), [&](const Certificate& candidate) {
            return X509_check_issued(candidate.Get(), last) == X509_V_OK &&
                   std::none_of(path.begin(), path.end(), [&](const Certificate& seen) { return seen == candidate; });
        });
        if (issuer == carried.end()) break;
        path.push_back(*issuer);
    }
    return path;
}

}  // namespace corvan::signatures
