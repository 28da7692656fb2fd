// Owners of OpenSSL objects, and its errors as ours.
#pragma once

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvan::security {

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* object) const { Free(object); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

using Bio = Owned<BIO, BIO_free_all>;
using X509Ptr = Owned<X509, X509_free>;
using X509NamePtr = Owned<X509_NAME, X509_NAME_free>;
using X509ExtensionPtr = Owned<X509_EXTENSION, X509_EXTENSION_free>;
using Asn1Object = Owned<ASN1_OBJECT, ASN1_OBJECT_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using CipherContext = Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

/// Throws our error with `what` and the first reason OpenSSL queued, clearing its queue.
[[noreturn]] void ThrowOpenSslError(const std::string& what);

/// The DER encoding of `value` by OpenSSL's `Encode`; our error with `what` when it cannot be made.
template <class T, int (*Encode)(const T*, unsigned char**)>
std::string DerOf(const T* value, const std::string& what = "A value cannot be encoded") {
    unsigned char* der = nullptr;
    const int size = Encode(value, &der);
    if (size <= 0) ThrowOpenSslError(what);
    std::string bytes(reinterpret_cast<const char*>(der), size_t(size));
    OPENSSL_free(der);
    return bytes;
}

/// A memory source over `bytes`, which must outlive it.
Bio ReadingBio(std::string_view bytes);
/// Everything written to a memory sink.
std::string BioText(BIO* bio);

/// Overwrites `secret` before it is released, so that keys and passwords do not linger in freed memory.
void Wipe(std::string& secret);

/// A string that wipes itself when it goes.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string bytes) : m_bytes(std::move(bytes)) {}
    Secret(const Secret& other) : m_bytes(other.m_bytes) {}
    Secret& operator=(const Secret& other) {
        if (this != &other) {
            Wipe(m_bytes);
            m_bytes = other.m_bytes;
        }
        return *this;
    }
    ~Secret() { Wipe(m_bytes); }
    const std::string& Bytes() const { return m_bytes; }
    bool Empty() const { return m_bytes.empty(); }

private:
    std::string m_bytes;
};

}  // namespace corvan::security
