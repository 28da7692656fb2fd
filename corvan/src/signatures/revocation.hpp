// Whether a certificate is revoked, asked of the OCSP responders and CRL distribution points that it names.
#pragma once

#include <openssl/x509.h>

#include <string>
#include <vector>

namespace corvan::signatures {

enum class Revocation { Good, Revoked, Unknown };

struct RevocationChecks {
    bool ocsp = false, crl = false;
    std::string proxy;
};

/// Revocation data (DER) as long-term validation keeps it: answers asked for, or those a document holds.
struct Evidence {
    std::vector<std::string> ocsps, crls;
};

/// The status of `certificate`, issued by `issuer`; `anchors` must vouch for OCSP responders. `note` tells why an
/// answer is Unknown.
Revocation CheckRevocation(X509* certificate, X509* issuer, X509_STORE* anchors, const RevocationChecks& checks,
                           std::string& note, Evidence& gathered);

/// The status of `certificate` from revocation data kept earlier, without asking anyone; nonces cannot be checked,
/// and an answer past its next update still counts, as long-term validation wants.
Revocation CheckKept(X509* certificate, X509* issuer, X509_STORE* anchors, const Evidence& kept);

}  // namespace corvan::signatures
