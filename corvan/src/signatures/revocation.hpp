// Whether a certificate is revoked, asked of the OCSP responders and CRL distribution points that it names.
#pragma once

#include <openssl/x509.h>

#include <string>

namespace corvan::signatures {

enum class Revocation { Good, Revoked, Unknown };

struct RevocationChecks {
    bool ocsp = false, crl = false;
    std::string proxy;
};

/// The status of `certificate`, issued by `issuer`; `anchors` must vouch for OCSP responders. `note` tells why an
/// answer is Unknown.
Revocation CheckRevocation(X509* certificate, X509* issuer, X509_STORE* anchors, const RevocationChecks& checks,
                           std::string& note);

}  // namespace corvan::signatures
