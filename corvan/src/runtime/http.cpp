/*
 * Runs HTTP requests over one libcurl easy handle driven through a multi handle, so that another
 * thread can wake and stop a waiting transfer. Fetch checks the headers, then calls FetchOnce for
 * each hop and decides itself whether to follow a redirect and whether the request's headers go
 * along. During a hop curl calls OnHeader and OnBody on the same thread; they fill a Transfer on
 * FetchOnce's stack, and its flags tell FetchOnce afterwards how to read curl's result. A client
 * is reused between requests, with its options reset before each hop.
 */
#include "runtime/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>

#include "runtime/errors.hpp"

namespace corvan::http {

namespace {

constexpr int kMaxRedirects = 5;
constexpr char kProtocols[] = "http,https";

// curl_global_init has to come before other curl use, and several clients may be made at once on
// different threads.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlOwner {
    CURLU* url = curl_url();
    ~UrlOwner() { curl_url_cleanup(url); }
};

struct SlistOwner {
    curl_slist* list = nullptr;
    ~SlistOwner() { curl_slist_free_all(list); }
    void Append(const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) throw Error("No memory for the request's headers");
        list = grown;
    }
};

/// One part of a parsed address, empty when it has none.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
    std::string value(text);
    curl_free(text);
    return value;
}

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

/// The scheme, host and port of an http or https address; anything else is an error.
Origin OriginOf(const std::string& address) {
    UrlOwner parsed;
    if (!parsed.url || curl_url_set(parsed.url, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        throw Error("\"" + address + "\" is no address that can be asked");
    }
    // The default port is filled in, so an http address without a port compares equal to the same
    // one with port 80.
    Origin origin{Part(parsed.url, CURLUPART_SCHEME), Part(parsed.url, CURLUPART_HOST),
                  Part(parsed.url, CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (origin.scheme != "http" && origin.scheme != "https") {
        throw Error("Only http and https addresses can be asked, not \"" + address + "\"");
    }
    if (origin.host.empty()) throw Error("\"" + address + "\" names no host");
    return origin;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// The result is a view into `text`. Curl passes header lines with their line end, so " bytes
// 0-99/200\r\n" becomes "bytes 0-99/200".
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return text;
}

/// What one transfer collects; the callbacks run inside curl on the fetching thread.
struct Transfer {
    const Request* request;
    CURL* easy;
    Response response;
    bool head_done = false;
    bool cancelled_by_reader = false;
    bool too_large = false;
    std::exception_ptr failure;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // A new status line (after a 100 Continue, say) starts the headers over.
    if (StartsWithNoCase(line, "HTTP/")) {
        transfer.response.content_range.clear();
        transfer.response.content_type.clear();
    } else if (StartsWithNoCase(line, "content-range:")) {
        transfer.response.content_range = Trimmed(line.substr(14));
    } else if (StartsWithNoCase(line, "content-type:")) {
        transfer.response.content_type = Trimmed(line.substr(13));
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.head_done) {
        // Read at the first chunk, so that a reader already sees the status; an answer without a
        // body gets it in FetchOnce.
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        transfer.head_done = true;
    }
    const Request& request = *transfer.request;
    // The reader gets the body of each answer, a redirect's or an error's included, and has to
    // look at the status itself.
    if (request.on_data) {
        try {
            if (!request.on_data(transfer.response, {data, bytes})) {
                transfer.cancelled_by_reader = true;
                return CURL_WRITEFUNC_ERROR;
            }
        } catch (...) {
            // An exception must not pass through curl's C code; it is kept here and thrown again
            // once curl has returned.
            transfer.failure = std::current_exception();
            return CURL_WRITEFUNC_ERROR;
        }
        return bytes;
    }
    // Checked before appending, so the body never exceeds max_body: with a limit of 100 and 90
    // bytes held, 10 more fit and 11 fail.
    if (transfer.response.body.size() + bytes > request.max_body) {
        transfer.too_large = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

}  // namespace

void CheckHeader(std::string_view name, std::string_view value) {
    if (name.empty()) throw Error("A header needs a name");
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Leaves the bytes 33 to 126 without the colon, so spaces and non-ASCII letters are
        // refused too.
        if (u <= ' ' || u >= 127 || c == ':') {
            throw Error("The header name \"" + std::string(name) + "\" holds a character that names cannot hold");
        }
    }
    for (const char c : value) {
        // A zero byte would also cut the line short, as SlistOwner passes it on as a C string.
        if (c == '\r' || c == '\n' || c == '\0') {
            throw Error("The value of header \"" + std::string(name) + "\" holds a line break or a zero byte");
        }
    }
}

bool IsWebAddress(const std::string& url) {
    try {
        OriginOf(url);
        return true;
    } catch (const Error&) {
        return false;
    }
}

Client::Client(bool cookies) {
    InitOnce();
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    // The destructor does not run when a constructor throws, so whichever handle was made is freed
    // here.
    if (!m_easy || !m_multi) {
        if (m_easy) curl_easy_cleanup(m_easy);
        if (m_multi) curl_multi_cleanup(m_multi);
        throw Error("The HTTP client cannot be made");
    }
    m_cookies = cookies;
}

Client::~Client() {
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

void Client::Stop() {
    // The flag is set before the wakeup, so the fetching thread finds it when its poll returns. It
    // is not cleared again.
    m_stopped = true;
    curl_multi_wakeup(m_multi);
}

Response Client::Fetch(const Request& request) {
    for (const Header& header : request.headers) CheckHeader(header.name, header.value);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.total_ms);
    std::string url = request.url;
    const Origin first = OriginOf(url);
    // Once a redirect leaves the first scheme, host and port this stays false, even if a later one
    // leads back.
    bool same_origin = true;
    for (int hop = 0;; ++hop) {
        // All hops share one deadline. At least 1 ms is passed, because curl takes a timeout of 0
        // as none.
        const long left = std::max<long>(
            1, long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                        .count()));
        std::string redirect;
        Response response = FetchOnce(request, url, same_origin, left, redirect);
        // A request with a content type is a POST and is not repeated elsewhere: its 3xx answer
        // goes to the caller as it is.
        if (redirect.empty() || response.status < 300 || response.status >= 400 || !request.content_type.empty()) {
            return response;
        }
        // Hops 0 to 5 make six requests at most; a sixth redirect is the error.
        if (hop == kMaxRedirects) throw Error("Too many redirects from \"" + request.url + "\"");
        // Custom headers may carry credentials: they go to the first host alone.
        if (!(OriginOf(redirect) == first)) same_origin = false;
        url = redirect;
    }
}

Response Client::FetchOnce(const Request& request, const std::string& url, bool send_headers, long total_ms,
                           std::string& redirect) {
    if (m_stopped) throw Interrupted("The transfer was stopped");
    CURL* easy = m_easy;
    CURLM* multi = m_multi;
    Transfer transfer{&request, easy};
    transfer.response.url = url;
    SlistOwner headers;
    if (send_headers) {
        for (const Header& header : request.headers) {
            // "Name;" is curl's form for a header with an empty value; "Name:" would take the
            // header out instead.
            headers.Append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
        }
    }
    // Without this, curl adds "Expect: 100-continue" to larger posts and waits a second for the answer.
    if (!request.content_type.empty()) {
        headers.Append("Content-Type: " + request.content_type);
        headers.Append("Expect:");
    }
    const std::string range =
        request.range ? std::to_string(request.range->first) + "-" + std::to_string(request.range->second) : "";

    // Options outlast a transfer, and the last one's point to a Transfer and a header list that
    // are gone.
    curl_easy_reset(easy);
    // An empty file name turns the cookie engine on without reading any file; the reset kept its cookies.
    if (m_cookies) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    // Curl must not follow by itself: Fetch checks each target and decides about the headers. The
    // target is still reported by CURLINFO_REDIRECT_URL.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total_ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(request.connect_ms, total_ms));
    // Silence: less than a byte a second for the stall time ends the transfer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Curl counts whole seconds and 0 would turn the check off: 2500 ms become 2 s, and 400 ms
    // become 1 s.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.stall_ms / 1000));
    // Not copied by curl, so `headers` has to live until the transfer is over.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);  // byte ranges count bytes of the file itself
    if (!request.proxy.empty())
        curl_easy_setopt(easy, CURLOPT_PROXY, request.proxy.c_str());
    else
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy from the environment
    if (!range.empty()) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    if (!request.content_type.empty()) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Its length is the next option, so the body needs no terminating zero.
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        if (done) break;
        if (m_stopped) break;
        curl_multi_poll(multi, nullptr, 0, 250, nullptr);
        if (m_stopped) break;
    }
    // Comes before all the throws below, since the easy handle must be free again for the next
    // request.
    curl_multi_remove_handle(multi, easy);
    // A transfer that finished before the stop was noticed still counts.
    if (!done && m_stopped) throw Interrupted("The transfer was stopped");
    // The reader's exception and the size limit come first: both also show up as a plain write
    // error in `result`.
    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (transfer.too_large) throw Error("The answer from \"" + url + "\" is too large");
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.cancelled_by_reader)) {
        throw Error("The request to \"" + url + "\" failed: " + curl_easy_strerror(result));
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    char* location = nullptr;
    // The string belongs to curl and may be gone with the next transfer, so it is copied.
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect = location;
    return transfer.response;
}

}  // namespace corvan::http
