// Verification of a signature: its byte ranges, digest and signature value, the trust in its signer, and what
// later revisions changed against what its certification and locks allow.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/signatures.h"
#include "runtime/handles.hpp"
#include "security/certificate.hpp"
#include "signatures/signature_field.hpp"

namespace corvan::signatures {

struct VerificationOptions {
    ZDL_SecurityLevel level = ZDL_SecurityLevel_Compatibility;
    struct Trusted {
        security::Certificate certificate;
        uint16_t flags;
    };
    std::vector<Trusted> trusted;
    bool modification = true, digest = true, trust = true;
    bool online_crl = false, online_ocsp = false;
    std::string revocation_proxy;
    mutable std::mutex mutex;
};

struct EmbeddedTimestampResult;

struct TrustResult {
    /// The timestamp that fixed the time of trust, or that the signature carries.
    std::shared_ptr<EmbeddedTimestampResult> timestamp;
    bool successful = false;
    std::string text;
    int64_t time = 0;
    ZDL_TimeOfTrust when = ZDL_TimeOfTrust_Current;
    std::vector<security::Certificate> path;
    /// The revocation answers that the check gathered, for long-term validation.
    std::vector<std::string> ocsps, crls;
};

struct EmbeddedTimestampResult {
    bool verified = false;
    ZDL_DigestStatus cms_digest = ZDL_DigestStatus_Unsupported;
    ZDL_DigestStatus imprint = ZDL_DigestStatus_Unsupported;
    ZDL_TrustStatus trust = ZDL_TrustStatus_NotChecked;
    ZDL_DigestAlgorithm cms_algorithm = ZDL_DigestAlgorithm_SHA256;
    ZDL_DigestAlgorithm imprint_algorithm = ZDL_DigestAlgorithm_SHA256;
    std::optional<TrustResult> trust_result;
    std::vector<std::string> unsupported;
    int64_t time = 0;  // the authority's time, seconds since 1970
};

struct Change {
    uint32_t number;
    ZDL_DisallowedChangeType type;
};

struct VerificationResult {
    ZDL_Obj field = nullptr;
    ZDL_DocumentStatus document = ZDL_DocumentStatus_NoError;
    ZDL_DigestStatus digest = ZDL_DigestStatus_Unsupported;
    ZDL_TrustStatus trust = ZDL_TrustStatus_NotChecked;
    ZDL_ModificationStatus modification = ZDL_ModificationStatus_Disabled;
    ZDL_DigestAlgorithm algorithm = ZDL_DigestAlgorithm_SHA256;
    std::vector<Change> changes;
    std::vector<std::string> unsupported;
    std::optional<TrustResult> trust_result;
    /// Whether every check that was asked for was made and passed.
    bool Verified() const;
};

VerificationResult Verify(const SignatureField& field, const VerificationOptions& options);

/// The trust in `leaf` through the certificates `carried`, to an anchor of `options` with one of the flags
/// `wanted`, at time `at` (0: now), for an X509_PURPOSE; revocation as `options` ask.
/// `kept` is the revocation data that the document holds, used when no service is asked.
TrustResult ChainTrust(const security::Certificate& leaf, const std::vector<security::Certificate>& carried,
                       const VerificationOptions& options, uint16_t wanted, int purpose, int64_t at,
                       ZDL_TrustStatus& status, const struct Evidence* kept = nullptr);

const char* TextOf(ZDL_DocumentStatus status);
const char* TextOf(ZDL_DigestStatus status);
const char* TextOf(ZDL_TrustStatus status);
const char* TextOf(ZDL_ModificationStatus status);
const char* TextOf(ZDL_DisallowedChangeType type);

}  // namespace corvan::signatures

namespace corvan {
template <>
struct HandleObject<ZDL_VerificationOptions> {
    using type = signatures::VerificationOptions;
};
template <>
struct HandleObject<ZDL_VerificationResult> {
    using type = signatures::VerificationResult;
};
template <>
struct HandleObject<ZDL_DisallowedChange> {
    using type = signatures::Change;
};
template <>
struct HandleObject<ZDL_TrustVerificationResult> {
    using type = signatures::TrustResult;
};
}  // namespace corvan
