// Object identifiers, X.501 names and X.509 certificates, read field by field through OpenSSL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvan/security.h"
#include "runtime/handles.hpp"
#include "security/openssl.hpp"

namespace corvan::security {

/// The OpenSSL digest of an algorithm of ours; an unknown one is an error.
const EVP_MD* DigestOf(ZDL_DigestAlgorithm algorithm);
/// Ours for an OpenSSL digest, or an error when we have none.
ZDL_DigestAlgorithm AlgorithmOf(const EVP_MD* digest);
std::string Digest(ZDL_DigestAlgorithm algorithm, std::string_view bytes);

class ObjectIdentifier {
public:
    explicit ObjectIdentifier(std::vector<uint32_t> components);
    static ObjectIdentifier FromAsn1(const ASN1_OBJECT* object);
    static ObjectIdentifier OfDigest(ZDL_DigestAlgorithm algorithm);
    const std::vector<uint32_t>& Components() const { return m_components; }
    /// The dotted text, "1.2.840.113549".
    std::string Dotted() const;
    Asn1Object ToAsn1() const;
    bool operator==(const ObjectIdentifier& other) const { return m_components == other.m_components; }

private:
    std::vector<uint32_t> m_components;
};

struct AttributeTypeAndValue {
    ObjectIdentifier type;
    std::string value;  // UTF-8
};

class DistinguishedName {
public:
    explicit DistinguishedName(const X509_NAME* name);
    const std::vector<AttributeTypeAndValue>& Attributes() const { return m_attributes; }
    std::vector<std::string> ValuesOf(const ObjectIdentifier& type) const;

private:
    std::vector<AttributeTypeAndValue> m_attributes;
};

struct Extension {
    ObjectIdentifier type;
    bool critical;
    std::string value;  // DER
    std::string text;
};

class Certificate {
public:
    explicit Certificate(X509Ptr certificate) : m_x509(std::move(certificate)) {}
    /// Copies share the one certificate, which counts its references.
    Certificate(const Certificate& other) : m_x509(Shared(other.Get())) {}
    Certificate& operator=(const Certificate& other) {
        m_x509 = X509Ptr(Shared(other.Get()));
        return *this;
    }
    Certificate(Certificate&&) = default;
    Certificate& operator=(Certificate&&) = default;
    /// DER or PEM bytes; anything else is an error.
    static Certificate FromBytes(std::string_view bytes);
    /// Every certificate of PEM text, of a DER certificate, or of a DER or PEM PKCS#7 bundle.
    static std::vector<Certificate> AllFromBytes(std::string_view bytes);

    X509* Get() const { return m_x509.get(); }
    std::string Der() const;
    std::string Text() const;
    std::string Fingerprint(ZDL_DigestAlgorithm algorithm) const;
    std::string SerialNumber() const;
    int64_t NotBefore() const;
    int64_t NotAfter() const;
    uint32_t RawVersion() const { return uint32_t(X509_get_version(m_x509.get())); }
    std::vector<Extension> Extensions() const;
    /// Whether the two are the same certificate, byte for byte.
    bool operator==(const Certificate& other) const { return X509_cmp(Get(), other.Get()) == 0; }

private:
    static X509* Shared(X509* certificate) {
        if (certificate) X509_up_ref(certificate);
        return certificate;
    }
    X509Ptr m_x509;
};

/// A copy that owns its own reference.
Certificate Share(X509* certificate);

}  // namespace corvan::security

namespace corvan {
template <>
struct HandleObject<ZDL_ObjectIdentifier> {
    using type = security::ObjectIdentifier;
};
template <>
struct HandleObject<ZDL_X501DistinguishedName> {
    using type = security::DistinguishedName;
};
template <>
struct HandleObject<ZDL_X501AttributeTypeAndValue> {
    using type = security::AttributeTypeAndValue;
};
template <>
struct HandleObject<ZDL_X509Certificate> {
    using type = security::Certificate;
};
template <>
struct HandleObject<ZDL_X509Extension> {
    using type = security::Extension;
};
}  // namespace corvan
