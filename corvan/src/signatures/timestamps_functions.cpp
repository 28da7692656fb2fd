// The flat interface of timestamp authorities, their results, and the verification results of timestamps.
#include <openssl/cms.h>
#include <openssl/rand.h>

#include "corvan/signatures.h"
#include "objects/dict_entries.hpp"
#include "runtime/strings.hpp"
#include "signatures/cms.hpp"
#include "signatures/signature_field.hpp"
#include "signatures/timestamp.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Register;
using corvan::Resolve;
using corvan::signatures::EmbeddedTimestampResult;
using corvan::signatures::TimestampingConfiguration;

namespace {

/// Room for a token with the authority's certificates.
constexpr size_t kTokenRoom = 16384;

/// Makes a document timestamp when the save lays the file out.
class TimestampSigner : public corvan::engine::SaveSigner {
public:
    // Both objects are shared, not copied: they live until the save even if their handles are
    // destroyed before it, and a setting changed in the meantime is the one that the save uses.
    TimestampSigner(std::shared_ptr<TimestampingConfiguration> configuration,
                    std::shared_ptr<corvan::signatures::VerificationOptions> options)
        : m_configuration(std::move(configuration)), m_options(std::move(options)) {}
    // Called with the bytes that the timestamp covers. Options are always passed on, so a token
    // that was granted but does not verify also throws here instead of ending up in the file. The
    // options' mutex is taken first and the configuration's inside RequestTimestamp; code that
    // needs both must keep this order.
    std::string Sign(std::string_view covered) const override {
        std::lock_guard lock(m_options->mutex);
        auto result = corvan::signatures::RequestTimestamp(*m_configuration, covered, m_options.get());
        if (!result.status) throw corvan::Error("The document timestamp failed: " + result.text);
        return result.data;
    }

private:
    std::shared_ptr<TimestampingConfiguration> m_configuration;
    std::shared_ptr<corvan::signatures::VerificationOptions> m_options;
};

// The shared body of the setters: it resolves the handle and runs `change` under the
// configuration's mutex. That mutex is not recursive, so `change` must not call anything that
// locks it again, such as RequestTimestamp. If `change` throws while reading its argument, the
// field keeps its old value and the lock is released.
template <class Change>
ZDL_Exception Configure(ZDL_TimestampingConfiguration self, Change&& change) {
    return Guard([&] {
        const auto configuration = Resolve(self);
        std::lock_guard lock(configuration->mutex);
        change(*configuration);
    });
}

// Turns text into a new ZDL_UString, the opposite direction of corvan::TextOf, which the setters
// use on their arguments.
ZDL_UString Text(const std::string& text) {
    return corvan::NewUString(text);
}

}  // namespace

// Starts with the nonce on and no username, so requests go out without authorization until one is
// set. The URL is stored as given and nothing is sent; a bad address shows only at the first
// request. Registering comes last, so a URL that cannot be read leaves no handle behind.
ZDL_Exception ZDL_TimestampingConfigurationCreateFromURL(ZDL_UString in_url, ZDL_TimestampingConfiguration* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto configuration = std::make_shared<TimestampingConfiguration>();
        configuration->url = corvan::TextOf(in_url, "in_url");
        out = Register<ZDL_TimestampingConfiguration>(std::move(configuration));
    });
}

// Takes effect with the next request, including that of a field already waiting for its save,
// because the waiting signer shares this object.
ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerURL(ZDL_TimestampingConfiguration self,
                                                                          ZDL_UString in_url) {
    return Configure(self, [&](TimestampingConfiguration& c) { c.url = corvan::TextOf(in_url, "in_url"); });
}

// An empty name turns authorization off again, whatever the password is.
ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerUsername(ZDL_TimestampingConfiguration self,
                                                                               ZDL_UString in_username) {
    return Configure(self,
                     [&](TimestampingConfiguration& c) { c.username = corvan::TextOf(in_username, "in_username"); });
}

// The password has no effect on its own: RequestTimestamp builds the header only when there is a
// username.
ZDL_Exception ZDL_TimestampingConfigurationSetTimestampAuthorityServerPassword(ZDL_TimestampingConfiguration self,
                                                                               ZDL_UString in_password) {
    return Configure(self, [&](TimestampingConfiguration& c) {
        c.password = corvan::security::Secret(corvan::TextOf(in_password, "in_password"));
    });
}

// When off, the request carries no nonce and VerifyToken gets an empty one, so the answer is tied
// to the request by its imprint alone.
ZDL_Exception ZDL_TimestampingConfigurationSetUseNonce(ZDL_TimestampingConfiguration self, bool in_use_nonce) {
    return Configure(self, [&](TimestampingConfiguration& c) { c.use_nonce = in_use_nonce; });
}

// Makes a real request to the authority and verifies the answer. An authority that cannot be
// reached or that refuses is no exception here but a result whose status is false and whose text
// gives the reason.
ZDL_Exception ZDL_TimestampingConfigurationTestConfiguration(ZDL_TimestampingConfiguration self,
                                                             ZDL_VerificationOptions in_opts,
                                                             ZDL_TimestampingResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto configuration = Resolve(self);
        const auto options = Resolve(in_opts);
        // The content of the probe has no meaning. RequestTimestamp sends its digest and then
        // checks the token's imprint against the same 32 bytes.
        std::string probe(32, '\0');
        RAND_bytes(reinterpret_cast<unsigned char*>(probe.data()), int(probe.size()));
        // VerifyToken reads the options without locking them, so the lock is held here for the
        // whole exchange, network time included.
        std::lock_guard lock(options->mutex);
        out = Register<ZDL_TimestampingResult>(std::make_shared<corvan::signatures::TimestampingResult>(
            corvan::signatures::RequestTimestamp(*configuration, probe, options.get())));
    });
}

// Gives up the handle only. A signer that waits for a save holds its own reference, so its
// timestamp can still be made.
ZDL_Exception ZDL_TimestampingConfigurationDestroy(ZDL_TimestampingConfiguration auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// The requests in this interface all pass verification options, so true means that the token was
// granted and also verified.
ZDL_Exception ZDL_TimestampingResultGetStatus(ZDL_TimestampingResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->status; });
}

ZDL_Exception ZDL_TimestampingResultGetString(ZDL_TimestampingResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = Text(Resolve(self)->text); });
}

// False when the exchange ended before there was a token: a network failure, an answer that cannot
// be read or a refusal.
ZDL_Exception ZDL_TimestampingResultHasResponseVerificationResult(ZDL_TimestampingResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->verification != nullptr; });
}

// Hands out a copy under a handle of its own, which stays usable after the timestamping result is
// destroyed and needs its own Destroy call. Without a verification this is an error, so ask the
// Has function first.
ZDL_Exception ZDL_TimestampingResultGetResponseVerificationResult(ZDL_TimestampingResult self,
                                                                  ZDL_EmbeddedTimestampVerificationResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto timestamping = Resolve(self);
        if (!timestamping->verification) throw corvan::Error("The answer was not verified");
        out = Register<ZDL_EmbeddedTimestampVerificationResult>(
            std::make_shared<EmbeddedTimestampResult>(*timestamping->verification));
    });
}

// What the bytes are depends on the source of the result: the bare token after a configuration
// test, or the whole signature with the token embedded after
// GenerateContentsWithEmbeddedTimestamp. They are empty when no token was granted. A token that
// failed verification is still returned, so check the status first.
ZDL_Exception ZDL_TimestampingResultGetData(ZDL_TimestampingResult self, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& data = Resolve(self)->data;
        corvan::FillList(out, std::vector<uint8_t>(data.begin(), data.end()));
    });
}

ZDL_Exception ZDL_TimestampingResultDestroy(ZDL_TimestampingResult auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Prepares the field now and leaves the request for the save, since the covered bytes exist only
// once the file is laid out. The handles are resolved and the field and document checked before
// Prepare, so a call refused by these checks leaves the signature dictionary as it was.
ZDL_Exception ZDL_DigitalSignatureFieldTimestampOnNextSave(
    ZDL_DigitalSignatureField* self, ZDL_TimestampingConfiguration in_timestamping_config,
    ZDL_VerificationOptions in_timestamp_response_verification_options) {
    return Guard([&] {
        corvan::signatures::SignatureField field = corvan::signatures::SignatureField::Of(self);
        auto signer = std::make_shared<TimestampSigner>(Resolve(in_timestamping_config),
                                                        Resolve(in_timestamp_response_verification_options));
        field.RequireUnsigned();
        field.RequireNoOtherSigning();
        if (field.Doc().File().IsEncrypted()) throw corvan::Error("Signing an encrypted document is not supported");
        // There is no key here to work out a size from, as ReservedSize does, so a fixed room is
        // set aside before the size of the token is known. The timestamp certifies nothing and
        // names no signer.
        field.Prepare("Adobe.PPKLite", ZDL_SubFilterType_ETSI_RFC3161, kTokenRoom, false, {});
        // Comes after Prepare, which sets up the dictionary that Signature returns. This type
        // marks a timestamp of the document, as opposed to a person's signature.
        corvan::PutEntry(field.Signature(), "Type", corvan::engine::Value::Name("DocTimeStamp"));
        // The signer is tied to the object number of the signature dictionary. No authority is
        // contacted until the save calls Sign.
        field.Doc().File().SignOnSave(Resolve(field.Signature())->Number(), std::move(signer));
    });
}

// Adds a timestamp to a signature that already exists. The field is only read: the new contents
// are returned in the result's data, and placing them in the file is left to the caller.
ZDL_Exception ZDL_DigitalSignatureFieldGenerateContentsWithEmbeddedTimestamp(
    const ZDL_DigitalSignatureField* self, ZDL_TimestampingConfiguration in_timestamping_config,
    ZDL_VerificationOptions in_timestamp_response_verification_options, ZDL_TimestampingResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto field = corvan::signatures::SignatureField::Of(self);
        const auto configuration = Resolve(in_timestamping_config);
        const auto options = Resolve(in_timestamp_response_verification_options);
        if (!field.IsSigned()) throw corvan::Error("The field is not signed");
        const corvan::signatures::Cms cms = corvan::signatures::ParseCms(field.Contents());
        CMS_SignerInfo* signer = corvan::signatures::OnlySigner(cms.get());
        // The token covers the signature value, not the document, and so shows that this signature
        // existed at the stamped time. The pointer belongs to `cms`, so the bytes are copied.
        const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
        const std::string signature(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                    size_t(ASN1_STRING_length(value)));
        corvan::signatures::TimestampingResult made;
        {
            // The options are needed only for the request and its verification, so their lock ends
            // before the signature is changed.
            std::lock_guard lock(options->mutex);
            made = corvan::signatures::RequestTimestamp(*configuration, signature, options.get());
        }
        // Otherwise the result goes out as it is, with nothing embedded: its data is empty, or the
        // bare token if that did not verify.
        if (made.status) {
            // An unsigned attribute lies outside what the signer signed, so adding it leaves the
            // existing signature valid. The token's DER is itself a SEQUENCE and is stored whole.
            if (CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE, made.data.data(),
                                              int(made.data.size())) != 1) {
                corvan::security::ThrowOpenSslError("The timestamp cannot be embedded");
            }
            unsigned char* der = nullptr;
            // Given a null pointer, OpenSSL allocates the buffer, which is freed after the copy.
            // From here on `data` holds the complete signature in place of the token.
            const int size = i2d_CMS_ContentInfo(cms.get(), &der);
            if (size <= 0) corvan::security::ThrowOpenSslError("The signature cannot be encoded");
            made.data.assign(reinterpret_cast<const char*>(der), size_t(size));
            OPENSSL_free(der);
        }
        out =
            Register<ZDL_TimestampingResult>(std::make_shared<corvan::signatures::TimestampingResult>(std::move(made)));
    });
}

// The combined verdict of VerifyToken; the getters below give its parts and show which check
// failed.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetVerificationStatus(ZDL_EmbeddedTimestampVerificationResult self,
                                                                           bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->verified; });
}

// Tells whether the authority's signature over the token's content holds. A failed check is
// reported as BadSignatureValue, whether the digest or the signature was at fault.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatus(ZDL_EmbeddedTimestampVerificationResult self,
                                                                        ZDL_DigestStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->cms_digest; });
}

// A mismatch has two possible causes: the token covers other data, or its nonce is missing or
// differs from the one sent.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatus(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->imprint; });
}

// Disabled means that the options turned trust off; the verdict then rests on the other checks.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustStatus(ZDL_EmbeddedTimestampVerificationResult self,
                                                                    ZDL_TrustStatus* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->trust; });
}

ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = Text(corvan::signatures::TextOf(Resolve(self)->cms_digest)); });
}

ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = Text(corvan::signatures::TextOf(Resolve(self)->imprint)); });
}

ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustStatusAsString(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = Text(corvan::signatures::TextOf(Resolve(self)->trust)); });
}

// False when trust was turned off, and also when the token could not be read far enough to reach
// the chain.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultHasTrustVerificationResult(
    ZDL_EmbeddedTimestampVerificationResult self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->trust_result.has_value(); });
}

// Returns a separate copy with its own handle, independent of the timestamp's result.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetTrustVerificationResult(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_TrustVerificationResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto timestamp = Resolve(self);
        if (!timestamp->trust_result) throw corvan::Error("The timestamp's trust was not verified");
        out = Register<ZDL_TrustVerificationResult>(
            std::make_shared<corvan::signatures::TrustResult>(*timestamp->trust_result));
    });
}

// The digest algorithm that the authority's signer names for its CMS signature. It can differ from
// the imprint's, which the requester chooses.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetCMSSignatureDigestAlgorithm(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestAlgorithm* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->cms_algorithm; });
}

// Read from the token itself. For tokens requested through this interface SHA-256 was asked for.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestAlgorithm(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_DigestAlgorithm* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->imprint_algorithm; });
}

// Holds a text for each step that could not be carried out, such as a token that cannot be read.
// One entry is enough to make the verification status false, so this list can explain a failure
// when the separate statuses do not.
ZDL_Exception ZDL_EmbeddedTimestampVerificationResultGetUnsupportedFeatures(
    ZDL_EmbeddedTimestampVerificationResult self, ZDL_UStringList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::FillStringList(out, Resolve(self)->unsupported);
    });
}

ZDL_Exception ZDL_EmbeddedTimestampVerificationResultDestroy(ZDL_EmbeddedTimestampVerificationResult auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Concerns a timestamp that took part in a trust verification, the reverse of the trust result
// that a timestamp carries.
ZDL_Exception ZDL_TrustVerificationResultHasEmbeddedTimestampVerificationResult(ZDL_TrustVerificationResult self,
                                                                                bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->timestamp != nullptr; });
}

// Copies the timestamp's result into a new handle, so it outlives the trust result. Having no
// timestamp is an error, which the Has function lets a caller avoid.
ZDL_Exception ZDL_TrustVerificationResultGetEmbeddedTimestampVerificationResult(
    ZDL_TrustVerificationResult self, ZDL_EmbeddedTimestampVerificationResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto trust = Resolve(self);
        if (!trust->timestamp) throw corvan::Error("No timestamp was part of the trust verification");
        out = Register<ZDL_EmbeddedTimestampVerificationResult>(
            std::make_shared<EmbeddedTimestampResult>(*trust->timestamp));
    });
}
