/*
 * Turns OpenSSL's queued errors into exceptions, wraps memory BIOs and erases secrets in place.
 */
#include "security/openssl.hpp"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include "runtime/errors.hpp"

namespace corvan::security {

void ThrowOpenSslError(const std::string& what) {
    // The oldest entry is taken before the queue is emptied, so later failures do not report
    // leftovers of this one.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) throw Error(what);
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    throw Error(what + " (" + reason + ")");
}

Bio ReadingBio(std::string_view bytes) {
    Bio bio(BIO_new_mem_buf(bytes.data(), int(bytes.size())));
    if (!bio) ThrowOpenSslError("Out of memory");
    return bio;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, size_t(size)) : std::string();
}

void Wipe(std::string& secret) {
    // OPENSSL_cleanse is not optimised away as a plain memset could be. It must run before
    // clear(), which resets the size.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace corvan::security
