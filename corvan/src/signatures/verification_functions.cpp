// The flat interface of verification options and results.
#include "corvan/signatures.h"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "signatures/dss.hpp"
#include "signatures/trust_list.hpp"
#include "signatures/verifier.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Register;
using corvan::Resolve;
using corvan::signatures::VerificationOptions;

namespace {

// Checks the flags, parses the certificate and only then takes the lock, so a refused input leaves
// the options as they were and parsing does not hold up a verification that runs with them.
void Trust(ZDL_VerificationOptions self, std::string_view bytes, uint16_t flags) {
    const auto options = Resolve(self);
    // Bits outside the two known ones are refused: 5 leaves 4 after the mask and throws, while 3
    // passes and trusts the certificate for both purposes. Zero passes too, and ChainTrust then
    // uses the certificate as an anchor for no purpose.
    if (flags & ~(ZDL_TrustFlags_Signing | ZDL_TrustFlags_Certification)) {
        throw corvan::Error("Unknown trust flags " + std::to_string(flags) + ": 1 signing, 2 certification");
    }
    auto certificate = corvan::security::Certificate::FromBytes(bytes);
    std::lock_guard lock(options->mutex);
    options->trusted.push_back({std::move(certificate), flags});
}

/// A bundle or a trust list is trusted for every purpose.
void TrustForEveryPurpose(ZDL_VerificationOptions self, std::vector<corvan::security::Certificate> certificates) {
    // The list is already parsed by the caller, so one lock covers the whole addition and a
    // verification sees either none or all of it.
    const auto options = Resolve(self);
    std::lock_guard lock(options->mutex);
    for (auto& certificate : certificates) {
        options->trusted.push_back({std::move(certificate), ZDL_TrustFlags_Signing | ZDL_TrustFlags_Certification});
    }
}

// Sets one boolean option, chosen by a pointer to member, so that the switches below share one
// locked path. The options are dereferenced first because a shared pointer has no ->* operator.
template <class Setting>
ZDL_Exception Switch(ZDL_VerificationOptions self, Setting setting, bool on) {
    return Guard([&] {
        const auto options = Resolve(self);
        std::lock_guard lock(options->mutex);
        (*options).*setting = on;
    });
}

}  // namespace

// Runs a verification and registers its result as a new handle, which the caller ends with
// ZDL_VerificationResultDestroy. An altered or untrusted signature is no exception here: the
// failure is in the statuses of the result.
ZDL_Exception ZDL_DigitalSignatureFieldVerify(const ZDL_DigitalSignatureField* self, ZDL_VerificationOptions in_opts,
                                              ZDL_VerificationResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto options = Resolve(in_opts);
        const auto field = corvan::signatures::SignatureField::Of(self);
        out = Register<ZDL_VerificationResult>(
            std::make_shared<corvan::signatures::VerificationResult>(corvan::signatures::Verify(field, *options)));
    });
}

// Stores what an earlier verification relied on in the document itself, so that a later one can
// run without the network: Verify reads it back through ReadStore, and ChainTrust uses the kept
// revocation data when both online checks are off.
ZDL_Exception ZDL_DigitalSignatureFieldEnableLTVOfflineVerification(const ZDL_DigitalSignatureField* self,
                                                                    ZDL_VerificationResult in_verification_result,
                                                                    bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto verification = Resolve(in_verification_result);
        const auto field = corvan::signatures::SignatureField::Of(self);
        // Both the object number and the document must match, because two documents can each have
        // a field with the same object number.
        if (!verification->field || Resolve(verification->field)->Number() != field.Number() ||
            Resolve(verification->field)->Doc() != field.DocPtr()) {
            throw corvan::Error("The verification result is of another field");
        }
        if (!verification->trust_result || !verification->trust_result->successful) {
            throw corvan::Error("Only a verification whose trust check passed is kept for later");
        }
        corvan::signatures::Store added;
        for (const auto& certificate : verification->trust_result->path)
            added.certificates.push_back(certificate.Der());
        // ChainTrust fills these lists only while it asks online. After a ChainTrust run without
        // online checks they are empty, and the certificates of the path are all that is added.
        added.evidence.ocsps = verification->trust_result->ocsps;
        added.evidence.crls = verification->trust_result->crls;
        corvan::signatures::AddToStore(field.Doc(), added);
        out = true;
    });
}

// Folds the signed fields into one status. The first signature that is not intact ends the loop
// with Failure; otherwise one that misses Verified() makes the whole Untrusted. Of two intact
// signatures, one trusted and one not, the result is Untrusted; a document without a signed field
// gives Unsigned.
ZDL_Exception ZDL_PDFDocVerifySignedDigitalSignatures(ZDL_PDFDoc doc, ZDL_VerificationOptions opts,
                                                      ZDL_SignaturesVerificationStatus* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const auto options = Resolve(opts);
        out = ZDL_SignaturesVerificationStatus_Unsigned;
        bool all_trusted = true, any = false;
        for (const auto& known : corvan::signatures::FormFields(*document)) {
            if (known.type != "Sig") continue;
            const ZDL_DigitalSignatureField record{corvan::ObjNode::HandleOf(*document, known.number)};
            const auto field = corvan::signatures::SignatureField::Of(&record);
            if (!field.IsSigned()) continue;
            any = true;
            // Verify takes the options' lock itself, once for each signed field, so none is taken
            // here.
            const auto verification = corvan::signatures::Verify(field, *options);
            // Trust has no part in this test. A digest status of WeakAlgorithm or Unsupported is
            // neither Verified nor Disabled and so counts as Failure, not as Untrusted.
            const bool intact = verification.document == ZDL_DocumentStatus_NoError &&
                                (verification.digest == ZDL_DigestStatus_Verified ||
                                 verification.digest == ZDL_DigestStatus_Disabled) &&
                                verification.modification != ZDL_ModificationStatus_DisallowedChanges;
            if (!intact) {
                out = ZDL_SignaturesVerificationStatus_Failure;
                return;
            }
            all_trusted = all_trusted && verification.Verified();
        }
        if (any) {
            out = all_trusted ? ZDL_SignaturesVerificationStatus_Verified : ZDL_SignaturesVerificationStatus_Untrusted;
        }
    });
}

ZDL_Exception ZDL_VerificationOptionsCreate(ZDL_SecurityLevel in_level, ZDL_VerificationOptions* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A C caller can pass any integer as the enum, so the value is checked before it can reach
        // the comparisons in the digest checks.
        if (in_level != ZDL_SecurityLevel_Compatibility && in_level != ZDL_SecurityLevel_Maximum) {
            throw corvan::Error("Unknown security level " + std::to_string(int(in_level)));
        }
        auto options = std::make_shared<VerificationOptions>();
        options->level = in_level;
        out = Register<ZDL_VerificationOptions>(std::move(options));
    });
}

ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificate(ZDL_VerificationOptions self, ZDL_Bytes in_certificate_buf,
                                                           uint16_t in_trust_flags) {
    return Guard([&] { Trust(self, corvan::BytesView(in_certificate_buf, "in_certificate_buf"), in_trust_flags); });
}

ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificateUString(ZDL_VerificationOptions self, ZDL_UString in_filepath,
                                                                  uint16_t in_trust_flags) {
    return Guard([&] {
        // The handle is resolved before the file is read, so a wrong handle is reported first;
        // Trust resolves it again for its own use.
        Resolve(self);
        Trust(self, corvan::ReadWholeFile(corvan::TextOf(in_filepath, "in_filepath")), in_trust_flags);
    });
}

ZDL_Exception ZDL_VerificationOptionsAddTrustedCertificates(ZDL_VerificationOptions self,
                                                            ZDL_Bytes in_P7C_binary_DER_certificates_file_data_buf) {
    return Guard([&] {
        Resolve(self);
        TrustForEveryPurpose(
            self, corvan::security::Certificate::AllFromBytes(corvan::BytesView(
                      in_P7C_binary_DER_certificates_file_data_buf, "in_P7C_binary_DER_certificates_file_data_buf")));
    });
}

// Each certificate of the list gets both trust flags. A document without a certificate makes
// TrustListCertificates throw, so the call fails instead of leaving the options silently
// unchanged.
ZDL_Exception ZDL_VerificationOptionsLoadTrustList(ZDL_VerificationOptions self, ZDL_FDFDoc in_fdf_cert_exchange_data) {
    return Guard([&] {
        Resolve(self);
        TrustForEveryPurpose(self, corvan::signatures::TrustListCertificates(*Resolve(in_fdf_cert_exchange_data)));
    });
}

// When off, Verify does not call CheckChanges, and the later revisions are not compared.
ZDL_Exception ZDL_VerificationOptionsEnableModificationVerification(ZDL_VerificationOptions self, bool in_on_or_off) {
    return Switch(self, &VerificationOptions::modification, in_on_or_off);
}

// When off, the digest status becomes Disabled, which Verified() accepts like Verified. The tests
// for an unsupported digest algorithm or key still run first and can give Unsupported instead.
ZDL_Exception ZDL_VerificationOptionsEnableDigestVerification(ZDL_VerificationOptions self, bool in_on_or_off) {
    return Switch(self, &VerificationOptions::digest, in_on_or_off);
}

// When off, a CMS or PKCS#1 signature gets the trust status Disabled, which Verified() accepts,
// and no chain is built for its signer.
ZDL_Exception ZDL_VerificationOptionsEnableTrustVerification(ZDL_VerificationOptions self, bool in_on_or_off) {
    return Switch(self, &VerificationOptions::trust, in_on_or_off);
}

ZDL_Exception ZDL_VerificationOptionsSetRevocationProxyPrefix(ZDL_VerificationOptions self, ZDL_UString in_str) {
    return Guard([&] {
        const auto options = Resolve(self);
        const std::string& proxy = corvan::TextOf(in_str, "in_str");
        // The rfind call with position 0 is a prefix test and is case-sensitive, so an https or an
        // upper-case scheme is refused. An empty string passes and clears a proxy that was set
        // before.
        if (!proxy.empty() && proxy.rfind("http://", 0) != 0) throw corvan::Error("A proxy is an http:// address");
        std::lock_guard lock(options->mutex);
        options->revocation_proxy = proxy;
    });
}

// Either online switch alone makes ChainTrust ask online for the certificates below the anchor,
// and the revocation data that the document keeps is then not used.
ZDL_Exception ZDL_VerificationOptionsEnableOnlineCRLRevocationChecking(ZDL_VerificationOptions self,
                                                                       bool in_on_or_off) {
    return Switch(self, &VerificationOptions::online_crl, in_on_or_off);
}

ZDL_Exception ZDL_VerificationOptionsEnableOnlineOCSPRevocationChecking(ZDL_VerificationOptions self,
                                                                        bool in_on_or_off) {
    return Switch(self, &VerificationOptions::online_ocsp, in_on_or_off);
}

// Both flags change under one lock, so a verification does not run with one of them old and the
// other new.
ZDL_Exception ZDL_VerificationOptionsEnableOnlineRevocationChecking(ZDL_VerificationOptions self, bool in_on_or_off) {
    return Guard([&] {
        const auto options = Resolve(self);
        std::lock_guard lock(options->mutex);
        options->online_crl = options->online_ocsp = in_on_or_off;
    });
}

ZDL_Exception ZDL_VerificationOptionsDestroy(ZDL_VerificationOptions auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_VerificationResultGetDigitalSignatureField(ZDL_VerificationResult self,
                                                             ZDL_DigitalSignatureField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out.mp_field_dict_obj = Resolve(self)->field;
    });
}

ZDL_Exception ZDL_VerificationResultGetVerificationStatus(ZDL_VerificationResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->Verified(); });
}

ZDL_Exception ZDL_VerificationResultGetDocumentStatus(ZDL_VerificationResult self, ZDL_DocumentStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->document; });
}

ZDL_Exception ZDL_VerificationResultGetDigestStatus(ZDL_VerificationResult self, ZDL_DigestStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->digest; });
}

ZDL_Exception ZDL_VerificationResultGetTrustStatus(ZDL_VerificationResult self, ZDL_TrustStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->trust; });
}

ZDL_Exception ZDL_VerificationResultGetPermissionsStatus(ZDL_VerificationResult self, ZDL_ModificationStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->modification; });
}

ZDL_Exception ZDL_VerificationResultHasTrustVerificationResult(ZDL_VerificationResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->trust_result.has_value(); });
}

// The new handle holds a copy of the trust result, so it stays usable after the verification
// result is destroyed; it needs its own ZDL_TrustVerificationResultDestroy.
ZDL_Exception ZDL_VerificationResultGetTrustVerificationResult(ZDL_VerificationResult self,
                                                               ZDL_TrustVerificationResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto verification = Resolve(self);
        if (!verification->trust_result) throw corvan::Error("The verification made no trust verification");
        out = Register<ZDL_TrustVerificationResult>(
            std::make_shared<corvan::signatures::TrustResult>(*verification->trust_result));
    });
}

// Each change is copied under a handle of its own, to be ended with ZDL_DisallowedChangeDestroy.
// The list is empty when CheckChanges found nothing to report or did not run.
ZDL_Exception ZDL_VerificationResultGetDisallowedChanges(ZDL_VerificationResult self,
                                                         ZDL_DisallowedChangeList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::vector<ZDL_DisallowedChange> handles;
        for (const auto& change : Resolve(self)->changes) {
            handles.push_back(Register<ZDL_DisallowedChange>(std::make_shared<corvan::signatures::Change>(change)));
        }
        corvan::FillList(out, std::move(handles));
    });
}

// The value is set only once the digest step is reached; for an unsigned field or bad byte ranges
// it is still the initial one.
ZDL_Exception ZDL_VerificationResultGetDigestAlgorithm(ZDL_VerificationResult self, ZDL_DigestAlgorithm* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->algorithm; });
}

ZDL_Exception ZDL_VerificationResultGetDocumentStatusAsString(ZDL_VerificationResult self, ZDL_UString* result) {
    return Guard(
        [&] { Out(result, "result") = corvan::NewUString(corvan::signatures::TextOf(Resolve(self)->document)); });
}

ZDL_Exception ZDL_VerificationResultGetDigestStatusAsString(ZDL_VerificationResult self, ZDL_UString* result) {
    return Guard(
        [&] { Out(result, "result") = corvan::NewUString(corvan::signatures::TextOf(Resolve(self)->digest)); });
}

ZDL_Exception ZDL_VerificationResultGetTrustStatusAsString(ZDL_VerificationResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(corvan::signatures::TextOf(Resolve(self)->trust)); });
}

ZDL_Exception ZDL_VerificationResultGetPermissionsStatusAsString(ZDL_VerificationResult self, ZDL_UString* result) {
    return Guard(
        [&] { Out(result, "result") = corvan::NewUString(corvan::signatures::TextOf(Resolve(self)->modification)); });
}

// Names what kept a check from running, such as an unknown sub-filter or a digest algorithm that
// is not supported. Any entry makes Verified() false.
ZDL_Exception ZDL_VerificationResultGetUnsupportedFeatures(ZDL_VerificationResult self, ZDL_UStringList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::FillStringList(out, Resolve(self)->unsupported);
    });
}

// Ends this handle only; trust results and changes fetched earlier are copies with handles of
// their own.
ZDL_Exception ZDL_VerificationResultDestroy(ZDL_VerificationResult auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_DisallowedChangeGetObjNum(ZDL_DisallowedChange self, uint32_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->number; });
}

ZDL_Exception ZDL_DisallowedChangeGetType(ZDL_DisallowedChange self, ZDL_DisallowedChangeType* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->type; });
}

ZDL_Exception ZDL_DisallowedChangeGetTypeAsString(ZDL_DisallowedChange self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(corvan::signatures::TextOf(Resolve(self)->type)); });
}

ZDL_Exception ZDL_DisallowedChangeDestroy(ZDL_DisallowedChange auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// True when ChainTrust ended with the status Verified, so a chain whose revocation could not be
// checked is not successful.
ZDL_Exception ZDL_TrustVerificationResultWasSuccessful(ZDL_TrustVerificationResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->successful; });
}

ZDL_Exception ZDL_TrustVerificationResultGetResultString(ZDL_TrustVerificationResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString(Resolve(self)->text); });
}

// Seconds since the epoch: the time of a verified timestamp, else the clock at the verification.
ZDL_Exception ZDL_TrustVerificationResultGetTimeOfTrustVerification(ZDL_TrustVerificationResult self, int64_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->time; });
}

ZDL_Exception ZDL_TrustVerificationResultGetTimeOfTrustVerificationEnum(ZDL_TrustVerificationResult self,
                                                                        ZDL_TimeOfTrust* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->when; });
}

// The path runs from the signer's certificate at index 0 up to the anchor. When no chain could be
// completed, it holds only what OpenSSL had built so far.
ZDL_Exception ZDL_TrustVerificationResultGetCertPath(ZDL_TrustVerificationResult self,
                                                     ZDL_X509CertificateList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::vector<ZDL_X509Certificate> handles;
        for (const auto& certificate : Resolve(self)->path) {
            handles.push_back(Register<ZDL_X509Certificate>(
                std::make_shared<corvan::security::Certificate>(corvan::security::Share(certificate.Get()))));
        }
        corvan::FillList(out, std::move(handles));
    });
}

ZDL_Exception ZDL_TrustVerificationResultDestroy(ZDL_TrustVerificationResult auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
