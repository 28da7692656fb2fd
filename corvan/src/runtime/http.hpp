// The library's one HTTP client, over libcurl: http and https only, certificates verified, a time limit on every
// request, and a stop that ends a transfer at once, also a silent one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvan::http {

struct Header {
    std::string name, value;
};

/// Refuses a header that could smuggle another one into the request: a name that is empty or holds a separator,
/// a control character or a colon, a value with a line break or a zero byte.
void CheckHeader(std::string_view name, std::string_view value);

/// What came back so far: known once the status line and headers are in.
struct Response {
    long status = 0;
    std::string content_range;  // the Content-Range header, or empty
    std::string content_type;
    std::string url;   // the address that answered, after redirects
    std::string body;  // unless the request streams it
};

struct Request {
    std::string url;
    /// Sent to the address's own host, and again after a redirect to that host; never to another one.
    std::vector<Header> headers;
    /// A POST of `body` with this type when not empty; a GET otherwise.
    std::string content_type;
    std::string_view body;
    /// Empty, or an http://host:port proxy.
    std::string proxy;
    /// Bytes first to last, both included.
    std::optional<std::pair<uint64_t, uint64_t>> range;
    /// The whole request, redirects included, and the longest silence, in milliseconds.
    long total_ms = 20000;
    long stall_ms = 10000;
    long connect_ms = 10000;
    /// Larger answers are an error, unless they stream.
    size_t max_body = size_t(64) << 20;
    /// Receives the body as it comes when set; false ends the transfer without an error.
    std::function<bool(const Response& head, std::string_view chunk)> on_data;
};

/// A transfer ended by Client::Stop.
class Interrupted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One connection's worth of state (kept-alive connections, and cookies when asked), for one thread at a time;
/// Stop may come from any thread.
class Client {
public:
    /// `cookies`: cookies that answers set are sent back on later requests of this client.
    explicit Client(bool cookies = false);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Runs the request, following up to five redirects to http or https addresses. A failure, a timeout and a
    /// body that is too large are errors; the status is the caller's to judge.
    Response Fetch(const Request& request);
    /// Ends the transfer in progress and refuses every later one.
    void Stop();
    bool Stopped() const { return m_stopped.load(); }

private:
    Response FetchOnce(const Request& request, const std::string& url, bool send_headers, long total_ms,
                       std::string& redirect);

    void* m_easy;
    void* m_multi;
    bool m_cookies;
    std::atomic<bool> m_stopped{false};
};

/// Whether `url` is an http or https address that a request can be made to.
bool IsWebAddress(const std::string& url);

}  // namespace corvan::http
