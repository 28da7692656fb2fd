/*
 * Asks a timestamp authority for a token over some data and checks tokens against the data that
 * they should cover. A request carries the SHA-256 digest of the data and, if wanted, a random
 * nonce, whose DER is kept to compare with the answer. The answer goes through the same
 * verification as a token from elsewhere, which has no nonce to compare. Failures of the exchange
 * and of the checks are recorded in the results; only a request that cannot be built throws here
 * by design of the flow.
 */
#include "signatures/timestamp.hpp"

#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ts.h>

#include <ctime>

#include "runtime/errors.hpp"
#include "runtime/strings.hpp"
#include "security/certificate.hpp"
#include "security/http.hpp"
#include "signatures/cms.hpp"

namespace corvan::signatures {

namespace {

using security::Owned;

std::string BytesOf(const ASN1_STRING* string) {
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(string)),
                       size_t(ASN1_STRING_length(string)));
}

/// A request for a token over `data`, with a fresh nonce when asked; the nonce's DER goes to `nonce`.
Owned<TS_REQ, TS_REQ_free> MakeRequest(std::string_view data, bool use_nonce, std::string& nonce) {
    const std::string digest = security::Digest(ZDL_DigestAlgorithm_SHA256, data);
    Owned<TS_REQ, TS_REQ_free> request(TS_REQ_new());
    Owned<TS_MSG_IMPRINT, TS_MSG_IMPRINT_free> imprint(TS_MSG_IMPRINT_new());
    Owned<X509_ALGOR, X509_ALGOR_free> algorithm(X509_ALGOR_new());
    // The conditions run in order and stop at the first failure. The OpenSSL setters for the
    // algorithm, the imprint and the nonce store copies, so the local owners still free their own
    // objects. Asking for the certificate matters later: VerifyToken gives CMS_verify no
    // certificates, so the signer's must be inside the token.
    if (!request || !imprint || !algorithm ||
        !X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr) ||
        !TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get()) ||
        !TS_MSG_IMPRINT_set_msg(imprint.get(), reinterpret_cast<unsigned char*>(const_cast<char*>(digest.data())),
                                int(digest.size())) ||
        !TS_REQ_set_version(request.get(), 1) || !TS_REQ_set_msg_imprint(request.get(), imprint.get()) ||
        !TS_REQ_set_cert_req(request.get(), 1)) {
        security::ThrowOpenSslError("The timestamp request cannot be made");
    }
    // Without a nonce the caller's string stays empty, which tells VerifyToken to skip the
    // comparison.
    if (use_nonce) {
        Owned<BIGNUM, BN_free> number(BN_new());
        Owned<ASN1_INTEGER, ASN1_INTEGER_free> integer;
        if (!number || !BN_rand(number.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) ||
            !(integer.reset(BN_to_ASN1_INTEGER(number.get(), nullptr)), integer) ||
            !TS_REQ_set_nonce(request.get(), integer.get())) {
            security::ThrowOpenSslError("The nonce cannot be made");
        }
        // DER has one encoding for each integer, so nonces can be compared as bytes: the value 5
        // is 02 01 05.
        nonce = security::DerOf<ASN1_INTEGER, i2d_ASN1_INTEGER>(integer.get());
    }
    return request;
}

// Seconds since 1970, read as UTC: 20240101000000Z gives 1704067200. A missing or unreadable time
// gives 0. Null must be caught first, since ASN1_TIME_to_tm takes it to mean the current time.
int64_t EpochOf(const ASN1_GENERALIZEDTIME* time) {
    std::tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return 0;
    return int64_t(timegm(&parts));
}

}  // namespace

// Runs the imprint, nonce, signature and trust checks one after the other, so that a failure in
// one still leaves the others reported. It takes no lock on `options`; the callers in the flat
// interface hold its mutex around the call.
EmbeddedTimestampResult VerifyToken(std::string_view token, std::string_view data, const VerificationOptions& options,
                                    const std::string& nonce) {
    EmbeddedTimestampResult result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(token.data());
    Owned<PKCS7, PKCS7_free> pkcs7(d2i_PKCS7(nullptr, &bytes, long(token.size())));
    Owned<TS_TST_INFO, TS_TST_INFO_free> info(pkcs7 ? PKCS7_to_TS_TST_INFO(pkcs7.get()) : nullptr);
    // One test covers both failures, since a token that is no PKCS7 leaves `info` null too.
    if (!info) {
        ERR_clear_error();
        result.unsupported.push_back("a timestamp token that cannot be read");
        return result;
    }
    result.time = EpochOf(TS_TST_INFO_get_time(info.get()));
    // The imprint: the authority's digest of what it stamped, against ours.
    TS_MSG_IMPRINT* imprint = TS_TST_INFO_get_msg_imprint(info.get());
    const ASN1_OBJECT* algorithm_object = nullptr;
    X509_ALGOR_get0(&algorithm_object, nullptr, nullptr, TS_MSG_IMPRINT_get_algo(imprint));
    try {
        result.imprint_algorithm = security::AlgorithmOf(EVP_get_digestbyobj(algorithm_object));
        // The data is hashed with the algorithm that the token names, not with the SHA-256 of
        // MakeRequest, so tokens that were requested elsewhere can be checked as well.
        result.imprint = security::Digest(result.imprint_algorithm, data) == BytesOf(TS_MSG_IMPRINT_get_msg(imprint))
                             ? ZDL_DigestStatus_Verified
                             : ZDL_DigestStatus_Mismatch;
    } catch (const Error&) {
        result.unsupported.push_back("the imprint's digest algorithm");
    }
    // An answer to another request, a replayed one for instance, carries another nonce.
    bool nonce_matches = true;
    if (!nonce.empty()) {
        const ASN1_INTEGER* got = TS_TST_INFO_get_nonce(info.get());
        // A token without a nonce counts as a mismatch when one was sent. The mismatch is also
        // written to the imprint status, where a caller can see it.
        nonce_matches = got && security::DerOf<ASN1_INTEGER, i2d_ASN1_INTEGER>(got) == nonce;
        if (!nonce_matches) result.imprint = ZDL_DigestStatus_Mismatch;
    }
    // The signature of the authority over the token's content.
    try {
        Cms cms = ParseCms(token);
        X509_ALGOR* digest_algorithm = nullptr;
        CMS_SignerInfo_get0_algs(OnlySigner(cms.get()), nullptr, nullptr, &digest_algorithm, nullptr);
        const ASN1_OBJECT* digest_object = nullptr;
        X509_ALGOR_get0(&digest_object, nullptr, nullptr, digest_algorithm);
        result.cms_algorithm = security::AlgorithmOf(EVP_get_digestbyobj(digest_object));
        // This checks the content digest and the signature value only; the flag leaves the
        // certificate chain to ChainTrust below. CMS_BINARY keeps the content from being converted
        // as text.
        const bool signed_right =
            CMS_verify(cms.get(), nullptr, nullptr, nullptr, nullptr, CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) == 1;
        ERR_clear_error();
        result.cms_digest = signed_right ? ZDL_DigestStatus_Verified : ZDL_DigestStatus_BadSignatureValue;
        if (!options.trust) {
            result.trust = ZDL_TrustStatus_Disabled;
        } else {
            result.trust_result = ChainTrust(SignerCertificate(cms.get()), CmsCertificates(cms.get()), options,
                                             ZDL_TrustFlags_Signing | ZDL_TrustFlags_Certification,
                                             X509_PURPOSE_TIMESTAMP_SIGN, 0, result.trust);
        }
    } catch (const Error& error) {
        result.unsupported.push_back(error.what());
    }
    // Disabled trust counts as a pass, so a matching imprint and a good signature are then enough.
    // A single entry in `unsupported` makes the result false, whatever the other checks found.
    result.verified = nonce_matches && result.imprint == ZDL_DigestStatus_Verified &&
                      result.cms_digest == ZDL_DigestStatus_Verified &&
                      (result.trust == ZDL_TrustStatus_Verified || result.trust == ZDL_TrustStatus_Disabled) &&
                      result.unsupported.empty();
    return result;
}

TimestampingResult RequestTimestamp(const TimestampingConfiguration& configuration, std::string_view data,
                                    const VerificationOptions* options) {
    TimestampingResult result;
    std::string url, authorization;
    bool use_nonce = true;
    {
        // The lock covers only the copying of the settings, so a slow authority does not block the
        // setters. An empty username means no authorization header, even when a password is set.
        std::lock_guard lock(configuration.mutex);
        url = configuration.url;
        use_nonce = configuration.use_nonce;
        if (!configuration.username.empty()) {
            security::Secret credentials(configuration.username + ":" + configuration.password.Bytes());
            authorization = "Basic " + Base64(credentials.Bytes());
        }
    }
    security::Secret header(authorization);
    security::Wipe(authorization);
    std::string nonce;
    const auto request = MakeRequest(data, use_nonce, nonce);
    std::string answer;
    try {
        answer = security::HttpRequest(url, {}, "application/timestamp-query",
                                       security::DerOf<TS_REQ, i2d_TS_REQ>(request.get()), header.Bytes());
    } catch (const Error& error) {
        result.text = error.what();
        return result;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(answer.data());
    Owned<TS_RESP, TS_RESP_free> response(d2i_TS_RESP(nullptr, &bytes, long(answer.size())));
    if (!response) {
        ERR_clear_error();
        result.text = "The authority's answer is no timestamp response";
        return result;
    }
    // RFC 3161 gives 0 for granted and 1 for granted with changes. A status of 2 ends in the
    // refusal below, and so does a 0 that comes without a token.
    const long status = ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(TS_RESP_get_status_info(response.get())));
    PKCS7* token = TS_RESP_get_token(response.get());
    if ((status != 0 && status != 1) || !token) {
        result.text = "The authority refused the request (status " + std::to_string(status) + ")";
        return result;
    }
    // The token still belongs to `response`, so its bytes are copied out here.
    result.data = security::DerOf<PKCS7, i2d_PKCS7>(token);
    if (options) {
        result.verification =
            std::make_shared<EmbeddedTimestampResult>(VerifyToken(result.data, data, *options, nonce));
        // With options, success means verified and not just granted. A token that fails keeps its
        // bytes in `data` and its findings in `verification`, while the status is false.
        result.status = result.verification->verified;
        result.text = result.status ? "The authority granted a timestamp, and it is verified"
                                    : "The authority's timestamp does not verify";
    } else {
        result.status = true;
        result.text = "The authority granted a timestamp";
    }
    return result;
}

}  // namespace corvan::signatures
