/*
 * Opens PKCS#12 bytes into a key with its certificates, signs data with such a key and works out
 * the room that a signature needs. Opening tries the ciphers at hand first and loads OpenSSL's
 * legacy provider only when a file whose password fits still cannot be parsed. A handler hands out
 * its key as a shared pointer under a mutex, so a signer that already took the key can still use
 * it after the handler drops its own.
 */
#include "signatures/signer.hpp"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>

#include <mutex>

#include "runtime/errors.hpp"
#include "signatures/cms_builder.hpp"

namespace corvan::signatures {

namespace {

using security::Certificate;
using security::ThrowOpenSslError;

/// Older PKCS#12 files use RC2 and 3DES, which OpenSSL keeps in its legacy provider.
void LoadLegacyCiphers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading a provider by hand ends the implicit loading of the default one, so it comes first.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

// Returns false only when the password fits but the content cannot be parsed, the one case that is
// worth a second try with more ciphers; `out` is then untouched. Other failures throw.
bool TryParse(std::string_view bytes, const std::string& password, KeyMaterial& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    security::Owned<PKCS12, PKCS12_free> p12(d2i_PKCS12(nullptr, &data, long(bytes.size())));
    if (!p12) throw Error("The bytes are no PKCS#12 file");
    // The MAC is checked before parsing, so that a wrong password is told apart from a cipher that
    // is not loaded.
    if (PKCS12_verify_mac(p12.get(), password.c_str(), int(password.size())) != 1) {
        throw Error("The PKCS#12 password is wrong");
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (PKCS12_parse(p12.get(), password.c_str(), &key, &certificate, &chain) != 1) return false;
    out.key.reset(key);
    if (certificate == nullptr) {
        sk_X509_pop_free(chain, X509_free);
        throw Error("The PKCS#12 file holds no certificate for its key");
    }
    out.certificate = Certificate(security::X509Ptr(certificate));
    // A null chain is fine: sk_X509_num gives -1 for it, so the loop does not run.
    for (int i = 0; i < sk_X509_num(chain); ++i) out.chain.push_back(security::Share(sk_X509_value(chain, i)));
    sk_X509_pop_free(chain, X509_free);
    if (!out.key) throw Error("The PKCS#12 file holds no private key");
    return true;
}

}  // namespace

KeyMaterial LoadPkcs12(std::string_view bytes, const std::string& password) {
    KeyMaterial key{EvpKey(), Certificate(security::X509Ptr()), {}};
    if (!TryParse(bytes, password, key)) {
        // Drops the errors of the first try, so that a failure reports those of the second.
        ERR_clear_error();
        LoadLegacyCiphers();
        if (!TryParse(bytes, password, key)) ThrowOpenSslError("The PKCS#12 file cannot be read");
    }
    ERR_clear_error();
    return key;
}

std::string SignDetached(const KeyMaterial& key, std::string_view data, ZDL_DigestAlgorithm digest, bool cades) {
    return SignDigest(key, security::Digest(digest, data), digest, {true, !cades});
}

std::shared_ptr<const KeyMaterial> SignatureHandler::Key() const {
    std::lock_guard lock(m_mutex);
    if (!m_key) throw Error("The signature handler's key was dropped");
    return m_key;
}

void SignatureHandler::DropKey() {
    std::lock_guard lock(m_mutex);
    m_key.reset();
}

// A certificate of 1500 bytes, a chain of 1200 and a 2048-bit RSA key give 1500 + 1200 + 256 +
// 8192 = 11148 bytes.
size_t ReservedSize(const KeyMaterial& key) {
    size_t certificates = key.certificate.Der().size();
    for (const Certificate& certificate : key.chain) certificates += certificate.Der().size();
    // The signature value, the attributes and a timestamp token fit well in 8 KiB more.
    return certificates + size_t(EVP_PKEY_get_size(key.key.get())) + 8192;
}

}  // namespace corvan::signatures
