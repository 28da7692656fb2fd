/*
 * Decides whether a certificate is revoked, either by asking over HTTP or from answers kept
 * earlier. Online, OCSP comes before CRLs, and the URLs are tried in turn until one gives Good or
 * Revoked; the raw bytes of that answer then join the gathered evidence. Offline, the kept OCSP
 * answers are again tried before the kept CRLs, with signatures checked but neither nonces nor
 * update times. SignedStatus serves both ways for OCSP, and an answer that fails its checks is
 * passed over, so it never counts as Good.
 */
#include "signatures/revocation.hpp"

#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <optional>

#include "runtime/errors.hpp"
#include "security/http.hpp"
#include "security/openssl.hpp"

namespace corvan::signatures {

namespace {

using security::Owned;

/// What an OCSP answer says of one certificate, and the window in which it holds.
struct OcspStatus {
    // Matches none of OpenSSL's certificate status values, which are 0 and above.
    int status = -1;
    // Both times point into the OCSP response they were found in, so they may be used only while
    // that response is alive.
    ASN1_GENERALIZEDTIME* this_update = nullptr;
    ASN1_GENERALIZEDTIME* next_update = nullptr;
};

/// The status `basic` gives the certificate `id`; nothing when the answer is not signed by `issuer` or a responder
/// that `anchors` trust, or does not name the certificate.
std::optional<OcspStatus> SignedStatus(OCSP_BASICRESP* basic, OCSP_CERTID* id, X509* issuer, X509_STORE* anchors) {
    // The issuer is offered as a possible signer of the answer. The stack merely borrows it, which
    // is why sk_X509_free releases the stack alone and leaves the certificate to the caller.
    STACK_OF(X509)* known = sk_X509_new_null();
    sk_X509_push(known, issuer);
    const int verified = OCSP_basic_verify(basic, known, anchors, 0);
    sk_X509_free(known);
    OcspStatus found;
    int reason = 0;
    ASN1_GENERALIZEDTIME* revoked_at = nullptr;
    if (verified != 1 || OCSP_resp_find_status(basic, id, &found.status, &reason, &revoked_at, &found.this_update,
                                               &found.next_update) != 1) {
        return std::nullopt;
    }
    return found;
}

Revocation AskOcsp(const std::string& url, X509* certificate, X509* issuer, X509_STORE* anchors,
                   const RevocationChecks& checks, std::string& note, std::string& evidence) {
    // SHA-1 serves here to identify the issuer's name and key, not to sign anything. The same id
    // is later used to find the certificate's entry in the answer.
    Owned<OCSP_CERTID, OCSP_CERTID_free> id(OCSP_cert_to_id(EVP_sha1(), certificate, issuer));
    Owned<OCSP_REQUEST, OCSP_REQUEST_free> request(OCSP_REQUEST_new());
    // The request takes ownership of the id it is given, so it gets a duplicate and `id` stays
    // usable for the lookup below. The null nonce with length -1 lets OpenSSL generate a random
    // one of its default length.
    if (!id || !request || !OCSP_request_add0_id(request.get(), OCSP_CERTID_dup(id.get())) ||
        !OCSP_request_add1_nonce(request.get(), nullptr, -1)) {
        security::ThrowOpenSslError("The OCSP request cannot be made");
    }
    const std::string answer = security::HttpRequest(
        url, checks.proxy, "application/ocsp-request",
        security::DerOf<OCSP_REQUEST, i2d_OCSP_REQUEST>(request.get(), "A request cannot be encoded"));
    // Set before any check has passed; the caller keeps it only when the result is Good or
    // Revoked.
    evidence = answer;
    // The d2i functions move the pointer they are given, so they work on this copy.
    const auto* data = reinterpret_cast<const unsigned char*>(answer.data());
    Owned<OCSP_RESPONSE, OCSP_RESPONSE_free> response(d2i_OCSP_RESPONSE(nullptr, &data, long(answer.size())));
    if (!response || OCSP_response_status(response.get()) != OCSP_RESPONSE_STATUS_SUCCESSFUL) {
        note = "the OCSP responder at " + url + " gave no answer";
        return Revocation::Unknown;
    }
    Owned<OCSP_BASICRESP, OCSP_BASICRESP_free> basic(OCSP_response_get1_basic(response.get()));
    // An answer without our nonce may be an old one played back.
    if (!basic || OCSP_check_nonce(request.get(), basic.get()) != 1) {
        note = "the OCSP answer from " + url + " does not carry the request's nonce";
        return Revocation::Unknown;
    }
    const auto found = SignedStatus(basic.get(), id.get(), issuer, anchors);
    // The clocks may differ by 300 seconds, and -1 sets no limit on the age of the answer. With a
    // next update 240 seconds ago the answer still holds; with one 360 seconds ago it does not.
    if (!found || OCSP_check_validity(found->this_update, found->next_update, 300, -1) != 1) {
        note = "the OCSP answer from " + url + " cannot be trusted";
        return Revocation::Unknown;
    }
    if (found->status == V_OCSP_CERTSTATUS_REVOKED) return Revocation::Revoked;
    if (found->status == V_OCSP_CERTSTATUS_GOOD) return Revocation::Good;
    note = "the OCSP responder at " + url + " does not know the certificate";
    return Revocation::Unknown;
}

Revocation AskCrl(const std::string& url, X509* certificate, X509* issuer, const RevocationChecks& checks,
                  std::string& note, std::string& evidence) {
    const std::string answer = security::HttpRequest(url, checks.proxy, "", "");
    evidence = answer;
    const auto* data = reinterpret_cast<const unsigned char*>(answer.data());
    Owned<X509_CRL, X509_CRL_free> crl(d2i_X509_CRL(nullptr, &data, long(answer.size())));
    // Servers may deliver a CRL as DER or as PEM; the PEM reading is tried only after DER has
    // failed.
    if (!crl) {
        security::Bio bio = security::ReadingBio(answer);
        crl.reset(PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr));
    }
    // The next update is optional in a CRL. Without one the staleness test is skipped; with one, a
    // time that cannot be compared gives 0 and counts as stale.
    const ASN1_TIME* next = crl ? X509_CRL_get0_nextUpdate(crl.get()) : nullptr;
    // The name test picks out CRLs of another issuer, and the signature test proves that this
    // issuer's key signed the list.
    if (!crl || X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0 ||
        X509_CRL_verify(crl.get(), X509_get0_pubkey(issuer)) != 1 || (next && X509_cmp_current_time(next) <= 0)) {
        note = "the CRL at " + url + " is missing, stale or not the issuer's";
        return Revocation::Unknown;
    }
    X509_REVOKED* entry = nullptr;
    // OpenSSL gives 2 for an entry that takes the certificate off the list again, so only 1 means
    // revoked.
    return X509_CRL_get0_by_cert(crl.get(), &entry, certificate) == 1 ? Revocation::Revoked : Revocation::Good;
}

std::vector<std::string> CrlUrls(X509* certificate) {
    std::vector<std::string> urls;
    auto* points = static_cast<STACK_OF(DIST_POINT)*>(
        X509_get_ext_d2i(certificate, NID_crl_distribution_points, nullptr, nullptr));
    // A certificate without the extension gives a null stack, whose count is -1, so the loop does
    // not run and the result is empty.
    for (int i = 0; i < sk_DIST_POINT_num(points); ++i) {
        const DIST_POINT* point = sk_DIST_POINT_value(points, i);
        // Type 0 is a full name. The other form is relative to the CRL issuer's name and holds no
        // URL.
        if (!point->distpoint || point->distpoint->type != 0) continue;
        const GENERAL_NAMES* names = point->distpoint->name.fullname;
        for (int k = 0; k < sk_GENERAL_NAME_num(names); ++k) {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, k);
            if (name->type != GEN_URI) continue;
            const ASN1_IA5STRING* uri = name->d.uniformResourceIdentifier;
            // The length is passed along because an ASN.1 string is counted and need not end at
            // its first zero byte.
            urls.emplace_back(reinterpret_cast<const char*>(ASN1_STRING_get0_data(uri)),
                              size_t(ASN1_STRING_length(uri)));
        }
    }
    sk_DIST_POINT_pop_free(points, DIST_POINT_free);
    return urls;
}

}  // namespace

Revocation CheckRevocation(X509* certificate, X509* issuer, X509_STORE* anchors, const RevocationChecks& checks,
                           std::string& note, Evidence& gathered) {
    // Stays in place when both checks are off or the certificate names no URL; otherwise each
    // failed attempt overwrites it, so the last failure is the one reported.
    note = "the certificate names no revocation service that was to be asked";
    // Turns an Error from one URL into Unknown with its message as the note, so that a failing
    // server does not keep the next one from being asked.
    auto ask = [&](auto&& question) {
        try {
            return question();
        } catch (const Error& error) {
            note = error.what();
            return Revocation::Unknown;
        }
    };
    if (checks.ocsp) {
        STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(certificate);
        for (int i = 0; i < sk_OPENSSL_STRING_num(urls); ++i) {
            const std::string url = sk_OPENSSL_STRING_value(urls, i);
            std::string evidence;
            const Revocation answer =
                ask([&] { return AskOcsp(url, certificate, issuer, anchors, checks, note, evidence); });
            if (answer != Revocation::Unknown) {
                gathered.ocsps.push_back(evidence);
                // The URL list belongs to this function, so it is freed both here, before the
                // early return, and after the loop.
                X509_email_free(urls);
                return answer;
            }
        }
        X509_email_free(urls);
    }
    // Reached when OCSP was off or gave no definite answer, so CRLs act as the fallback.
    if (checks.crl) {
        for (const std::string& url : CrlUrls(certificate)) {
            std::string evidence;
            const Revocation answer = ask([&] { return AskCrl(url, certificate, issuer, checks, note, evidence); });
            if (answer != Revocation::Unknown) {
                gathered.crls.push_back(evidence);
                return answer;
            }
        }
    }
    // Failed parsing and verification leave entries in OpenSSL's error queue, which a later,
    // unrelated error report could otherwise pick up.
    ERR_clear_error();
    return Revocation::Unknown;
}

Revocation CheckKept(X509* certificate, X509* issuer, X509_STORE* anchors, const Evidence& kept) {
    Owned<OCSP_CERTID, OCSP_CERTID_free> id(OCSP_cert_to_id(EVP_sha1(), certificate, issuer));
    // The first kept answer that says Good or Revoked decides. One that cannot be parsed or
    // verified, or that has an unknown status, leads on to the next.
    for (const std::string& der : kept.ocsps) {
        const auto* data = reinterpret_cast<const unsigned char*>(der.data());
        Owned<OCSP_RESPONSE, OCSP_RESPONSE_free> response(d2i_OCSP_RESPONSE(nullptr, &data, long(der.size())));
        Owned<OCSP_BASICRESP, OCSP_BASICRESP_free> basic(response ? OCSP_response_get1_basic(response.get()) : nullptr);
        if (!basic || !id) continue;
        // Kept answers are judged as of the signing, so their window is not checked against today.
        if (const auto found = SignedStatus(basic.get(), id.get(), issuer, anchors)) {
            if (found->status == V_OCSP_CERTSTATUS_REVOKED) return Revocation::Revoked;
            if (found->status == V_OCSP_CERTSTATUS_GOOD) return Revocation::Good;
        }
    }
    for (const std::string& der : kept.crls) {
        const auto* data = reinterpret_cast<const unsigned char*>(der.data());
        Owned<X509_CRL, X509_CRL_free> crl(d2i_X509_CRL(nullptr, &data, long(der.size())));
        // The next update is not looked at here, unlike in AskCrl, and only DER is read.
        if (!crl || X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0 ||
            X509_CRL_verify(crl.get(), X509_get0_pubkey(issuer)) != 1) {
            continue;
        }
        X509_REVOKED* entry = nullptr;
        // The first CRL signed by the issuer settles the status; later ones are not read.
        return X509_CRL_get0_by_cert(crl.get(), &entry, certificate) == 1 ? Revocation::Revoked : Revocation::Good;
    }
    ERR_clear_error();
    return Revocation::Unknown;
}

}  // namespace corvan::signatures
