// Keys from PKCS#12 data, and detached CMS signatures made with them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "corvan/signatures.h"
#include "engine/pdf_file.hpp"
#include "runtime/handles.hpp"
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

/// A detached CMS signature of `data` naming its signer's certificate; `cades` leaves out the signing time.
std::string SignDetached(const KeyMaterial& key, std::string_view data, ZDL_DigestAlgorithm digest, bool cades);

/// A key that a document keeps under an identifier, to sign its fields with. Its destructor function drops the
/// key, after which it signs nothing.
class SignatureHandler {
public:
    explicit SignatureHandler(std::shared_ptr<const KeyMaterial> key) : m_key(std::move(key)) {}
    /// The Filter that its signatures name.
    std::string Name() const { return "Adobe.PPKLite"; }
    std::shared_ptr<const KeyMaterial> Key() const;
    void DropKey();

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const KeyMaterial> m_key;
};

/// Signs a save with a key that it holds until then.
class KeySigner : public engine::SaveSigner {
public:
    KeySigner(std::shared_ptr<const KeyMaterial> key, ZDL_DigestAlgorithm digest, bool cades)
        : m_key(std::move(key)), m_digest(digest), m_cades(cades) {}
    std::string Sign(std::string_view covered) const override {
        return SignDetached(*m_key, covered, m_digest, m_cades);
    }

private:
    std::shared_ptr<const KeyMaterial> m_key;
    ZDL_DigestAlgorithm m_digest;
    bool m_cades;
};

/// The room that a signature by `key` needs in /Contents, with space for a timestamp.
size_t ReservedSize(const KeyMaterial& key);

}  // namespace corvan::signatures

namespace corvan {
template <>
struct HandleObject<ZDL_SignatureHandler> {
    using type = signatures::SignatureHandler;
};
}  // namespace corvan
