/*
 * Registers the timestamping commands of the signature API on a worker, pairing each command name
 * with a ZDL_ function and a list of argument names. The commands follow one flow: a timestamping
 * configuration is created and adjusted, then tried with testConfiguration or handed to a
 * DigitalSignatureField, and outcomes are read from result objects. No timestamp is requested
 * here, because the function only makes registrations through a local CommandGroup. Two types,
 * DigitalSignatureField and TrustVerificationResult, have further commands in the Verification
 * group.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/signatures.h"

namespace zandrel {

// Names and functions follow a pattern worth keeping: "TimestampingConfiguration.setUseNonce"
// loses its dot, gains a capital S and the ZDL_ prefix, and becomes
// ZDL_TimestampingConfigurationSetUseNonce. The command name is a plain string, so the compiler
// does not notice a misspelling.
void RegisterSharedCommandGroup_Timestamps(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    // A creating command has no receiver, so its name has no "Type." prefix and starts in lower
    // case, and its list has no "self".
    group.Add("timestampingConfigurationCreateFromURL", ZDL_TimestampingConfigurationCreateFromURL, {"in_url"});
    group.Add("TimestampingConfiguration.setTimestampAuthorityServerURL",
              ZDL_TimestampingConfigurationSetTimestampAuthorityServerURL, {"self", "in_url"});
    group.Add("TimestampingConfiguration.setTimestampAuthorityServerUsername",
              ZDL_TimestampingConfigurationSetTimestampAuthorityServerUsername, {"self", "in_username"});
    group.Add("TimestampingConfiguration.setTimestampAuthorityServerPassword",
              ZDL_TimestampingConfigurationSetTimestampAuthorityServerPassword, {"self", "in_password"});
    // In the timestamp protocol a nonce is a random number sent with the request and repeated in
    // the reply, which lets a client match the two and notice a replayed reply.
    group.Add("TimestampingConfiguration.setUseNonce", ZDL_TimestampingConfigurationSetUseNonce,
              {"self", "in_use_nonce"});
    group.Add("TimestampingConfiguration.testConfiguration", ZDL_TimestampingConfigurationTestConfiguration,
              {"self", "in_opts"});
    // The destroy entries in this function label their argument auto_dealloc_obj where the other
    // methods use self. The label is data handed to Add, so it is not a free choice of wording.
    group.Add("TimestampingConfiguration.destroy", ZDL_TimestampingConfigurationDestroy, {"auto_dealloc_obj"});
    group.Add("TimestampingResult.getStatus", ZDL_TimestampingResultGetStatus, {"self"});
    group.Add("TimestampingResult.getString", ZDL_TimestampingResultGetString, {"self"});
    // The has command lets a caller find out whether there is a result before asking for it with
    // the get command below.
    group.Add("TimestampingResult.hasResponseVerificationResult", ZDL_TimestampingResultHasResponseVerificationResult,
              {"self"});
    group.Add("TimestampingResult.getResponseVerificationResult", ZDL_TimestampingResultGetResponseVerificationResult,
              {"self"});
    group.Add("TimestampingResult.getData", ZDL_TimestampingResultGetData, {"self"});
    group.Add("TimestampingResult.destroy", ZDL_TimestampingResultDestroy, {"auto_dealloc_obj"});
    group.Add("DigitalSignatureField.generateContentsWithEmbeddedTimestamp",
              ZDL_DigitalSignatureFieldGenerateContentsWithEmbeddedTimestamp,
              {"self", "in_timestamping_config", "in_timestamp_response_verification_options"});
    group.Add("DigitalSignatureField.timestampOnNextSave", ZDL_DigitalSignatureFieldTimestampOnNextSave,
              {"self", "in_timestamping_config", "in_timestamp_response_verification_options"});
    // A timestamp token carries two separate hashes: the CMS digest covers the token's own signed
    // content, while the message imprint is the hash of the data being timestamped. One can match
    // while the other does not, hence a status for each.
    group.Add("EmbeddedTimestampVerificationResult.getVerificationStatus",
              ZDL_EmbeddedTimestampVerificationResultGetVerificationStatus, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getCMSDigestStatus",
              ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatus, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getMessageImprintDigestStatus",
              ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatus, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getTrustStatus",
              ZDL_EmbeddedTimestampVerificationResultGetTrustStatus, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getCMSDigestStatusAsString",
              ZDL_EmbeddedTimestampVerificationResultGetCMSDigestStatusAsString, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getMessageImprintDigestStatusAsString",
              ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestStatusAsString, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getTrustStatusAsString",
              ZDL_EmbeddedTimestampVerificationResultGetTrustStatusAsString, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.hasTrustVerificationResult",
              ZDL_EmbeddedTimestampVerificationResultHasTrustVerificationResult, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getTrustVerificationResult",
              ZDL_EmbeddedTimestampVerificationResultGetTrustVerificationResult, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getCMSSignatureDigestAlgorithm",
              ZDL_EmbeddedTimestampVerificationResultGetCMSSignatureDigestAlgorithm, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getMessageImprintDigestAlgorithm",
              ZDL_EmbeddedTimestampVerificationResultGetMessageImprintDigestAlgorithm, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.getUnsupportedFeatures",
              ZDL_EmbeddedTimestampVerificationResultGetUnsupportedFeatures, {"self"});
    group.Add("EmbeddedTimestampVerificationResult.destroy", ZDL_EmbeddedTimestampVerificationResultDestroy,
              {"auto_dealloc_obj"});
    // These two extend TrustVerificationResult, whose wasSuccessful, getCertPath and destroy are
    // registered by the Verification group. A worker given this group alone would lack those.
    group.Add("TrustVerificationResult.hasEmbeddedTimestampVerificationResult",
              ZDL_TrustVerificationResultHasEmbeddedTimestampVerificationResult, {"self"});
    group.Add("TrustVerificationResult.getEmbeddedTimestampVerificationResult",
              ZDL_TrustVerificationResultGetEmbeddedTimestampVerificationResult, {"self"});
}

}  // namespace zandrel
