/*
 * Sends one request through the shared HTTP client and returns the body of a 200 answer, turning
 * any other status into an error. The header list that may hold a password is wiped on both the
 * normal and the failing path.
 */
#include "security/http.hpp"

#include "runtime/errors.hpp"
#include "runtime/http.hpp"
#include "security/openssl.hpp"

namespace corvan::security {

namespace {

/// The Authorization header may carry a password.
void WipeHeaders(http::Request& request) {
    for (http::Header& header : request.headers) Wipe(header.value);
}

}  // namespace

std::string HttpRequest(const std::string& url, const std::string& proxy, const std::string& content_type,
                        std::string_view body, const std::string& authorization) {
    http::Request request;
    request.url = url;
    request.proxy = proxy;
    request.content_type = content_type;
    request.body = body;
    if (!authorization.empty()) request.headers.push_back({"Authorization", authorization});
    // The client counts in milliseconds, so 20 seconds become 20000.
    request.total_ms = kRequestSeconds * 1000L;
    // The limit is 16 MiB, 16777216 bytes.
    request.max_body = size_t(16) << 20;
    http::Client client;
    http::Response response;
    try {
        response = client.Fetch(request);
    } catch (...) {
        // Wiping comes before the rethrow, because the request is destroyed as the exception
        // leaves.
        WipeHeaders(request);
        throw;
    }
    WipeHeaders(request);
    if (response.status != 200) {
        throw Error("The request to \"" + url + "\" was answered " + std::to_string(response.status));
    }
    return response.body;
}

}  // namespace corvan::security
