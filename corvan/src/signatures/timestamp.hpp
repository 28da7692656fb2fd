// RFC 3161 timestamps: tokens asked of an authority, with a nonce and their imprint checked, and tokens verified.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvan/signatures.h"
#include "runtime/handles.hpp"
#include "security/openssl.hpp"
#include "signatures/verifier.hpp"

namespace corvan::signatures {

struct TimestampingConfiguration {
    std::string url, username;
    security::Secret password;
    bool use_nonce = true;
    mutable std::mutex mutex;
};

struct TimestampingResult {
    bool status = false;
    std::string text;
    std::string data;  // the token (DER), when the authority granted one
    std::shared_ptr<EmbeddedTimestampResult> verification;
};

/// Asks the authority of `configuration` for a token over `data`; with `options`, the answer is verified too.
/// A failure of the exchange is a result whose status is false and whose text says why.
TimestampingResult RequestTimestamp(const TimestampingConfiguration& configuration, std::string_view data,
                                    const VerificationOptions* options);

/// Verifies the token `token` (DER) over `data`; `nonce` (DER of an INTEGER) must match when it is not empty.
EmbeddedTimestampResult VerifyToken(std::string_view token, std::string_view data, const VerificationOptions& options,
                                    const std::string& nonce = {});

}  // namespace corvan::signatures

namespace corvan {
template <>
struct HandleObject<ZDL_TimestampingConfiguration> {
    using type = signatures::TimestampingConfiguration;
};
template <>
struct HandleObject<ZDL_TimestampingResult> {
    using type = signatures::TimestampingResult;
};
template <>
struct HandleObject<ZDL_EmbeddedTimestampVerificationResult> {
    using type = signatures::EmbeddedTimestampResult;
};
}  // namespace corvan
