// Requests to the servers that signatures name (revocation and timestamp services), through the library's one
// HTTP client, each with a time limit so that a silent server cannot hold the library.
#pragma once

#include <string>
#include <string_view>

namespace corvan::security {

/// The longest that one request may take, in seconds.
inline constexpr int kRequestSeconds = 20;

/// The DER body of the answer to a GET of `url`, or to a POST of `body` with `content_type` when that is not empty.
/// `proxy` is empty or an http://host:port address. Anything but http and https, an answer other than 200, a
/// failure and a timeout are errors.
/// `authorization` is the value of an Authorization header, or empty.
std::string HttpRequest(const std::string& url, const std::string& proxy, const std::string& content_type,
                        std::string_view body, const std::string& authorization = {});

}  // namespace corvan::security
