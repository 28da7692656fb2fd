// Keys from PKCS#12 data, and detached CMS signatures made with them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pdf_file.hpp"
#include "security/certificate.hpp"

namespace corvan::signatures {

using EvpKey = security::Owned<EVP_PKEY, EVP_PKEY_free>;

/// A private key with its certificate and the certificates that came with it.
struct KeyMaterial {
    EvpKey key;
    security::Certificate certificate;
    std::vector<security::Certificate> chain;
};

/// The key of PKCS#12 bytes; a wrong password is an error. Files of the older ciphers open too.
KeyMaterial LoadPkcs12(std::string_view bytes, const std::string& password);

/// A detached CMS signature of `data`; `cades` adds the ESS signing-certificate-v2 attribute.
std::string SignDetached(const KeyMaterial& key, std::string_view data, ZDL_DigestAlgorithm digest, bool cades);

/// Signs a save with a key that it holds until then.
class KeySigner : public engine::SaveSigner {
public:
    KeySigner(KeyMaterial key, ZDL_DigestAlgorithm digest, bool cades)
        : m_key(std::move(key)), m_digest(digest), m_cades(cades) {}
    std::string Sign(std::string_view covered) const override {
        return SignDetached(m_key, covered, m_digest, m_cades);
    }
    const KeyMaterial& Key() const { return m_key; }

private:
    KeyMaterial m_key;
    ZDL_DigestAlgorithm m_digest;
    bool m_cades;
};

/// The room that a signature by `key` needs in /Contents, with space for a timestamp.
size_t ReservedSize(const KeyMaterial& key);

}  // namespace corvan::signatures
