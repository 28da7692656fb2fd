/*
 * Brings a URL to one normal spelling so that equal links compare equal as strings. NormalizedUrl
 * splits the text into scheme, authority, path, query and fragment, treats each by its own rules
 * and joins them again. NormalEncoding does the percent-encoding for every part after the scheme,
 * and WithoutDotSegments then shortens the path. Text without a valid scheme gets the
 * percent-encoding step only.
 */
#include "annotations/url.hpp"

#include <cctype>
#include <vector>

namespace corvan::annotations {

namespace {

bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool Reserved(unsigned char c) {
    return std::string_view(":/?#[]@!$&'()*+,;=").find(char(c)) != std::string_view::npos;
}

// Gives -1 for anything but a hex digit, which callers test before using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Percent-encodings in capitals, those of unreserved characters decoded, and other bytes encoded.
std::string NormalEncoding(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Both digits must exist and be hex. Any other percent sign falls through to the last
        // branch and is encoded itself, so "100%" becomes "100%25".
        if (c == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            const unsigned char decoded =
                static_cast<unsigned char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Only unreserved characters may be decoded, as a decoded delimiter would change the
            // meaning: "%7e" becomes "~", but "%2f" becomes "%2F".
            if (Unreserved(decoded)) {
                out += char(decoded);
            } else {
                out += '%', out += kHex[decoded >> 4], out += kHex[decoded & 15];
            }
            i += 2;
        } else if (Unreserved(c) || Reserved(c)) {
            out += char(c);
        } else {
            out += '%', out += kHex[c >> 4], out += kHex[c & 15];
        }
    }
    return out;
}

/// RFC 3986, 5.2.4.
std::string WithoutDotSegments(const std::string& path) {
    std::vector<std::string> kept;
    size_t start = 0;
    const bool absolute = !path.empty() && path[0] == '/';
    std::string rest = absolute ? path.substr(1) : path;
    // Remembers that the path ended in a dot segment, which stands for a directory and so needs a
    // closing slash: "/a/b/../c/." gives "/a/c/".
    bool trailing = false;
    // The equal case lets the empty segment after a final slash be kept, so "/a/" keeps its slash.
    while (start <= rest.size()) {
        const size_t slash = rest.find('/', start);
        const std::string segment = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const bool last = slash == std::string::npos;
        if (segment == ".") {
            trailing = last;
        } else if (segment == "..") {
            // A ".." with nothing left to remove is dropped, so a path cannot climb above its
            // root.
            if (!kept.empty()) kept.pop_back();
            trailing = last;
        } else {
            kept.push_back(segment);
            trailing = false;
        }
        if (last) break;
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
    if (trailing && !out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string NormalizedUrl(const std::string& url) {
    // scheme ":" [ "//" authority ] path [ "?" query ] [ "#" fragment ]
    size_t colon = url.find(':');
    // A scheme begins with a letter and has only letters, digits, "+", "-" and "." before the
    // colon.
    bool has_scheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
    for (size_t i = 1; has_scheme && i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        has_scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
    }
    if (!has_scheme) return NormalEncoding(url);
    const std::string scheme = Lower(url.substr(0, colon));
    std::string rest = url.substr(colon + 1);
    std::string fragment, query;
    // The fragment is cut off before the query, because a "?" after the "#" belongs to the
    // fragment. Both keep their leading sign for the joining at the end.
    if (const size_t hash = rest.find('#'); hash != std::string::npos) fragment = rest.substr(hash), rest.resize(hash);
    if (const size_t question = rest.find('?'); question != std::string::npos)
        query = rest.substr(question), rest.resize(question);
    std::string authority, path = rest;
    const bool has_authority = rest.rfind("//", 0) == 0;
    if (has_authority) {
        const size_t slash = rest.find('/', 2);
        authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        path = slash == std::string::npos ? "" : rest.substr(slash);
        std::string userinfo;
        // User information keeps its "@" and its case; only the host is put in small letters.
        if (const size_t at = authority.rfind('@'); at != std::string::npos)
            userinfo = authority.substr(0, at + 1), authority = authority.substr(at + 1);
        std::string port;
        const size_t port_colon = authority.rfind(':');
        // A colon with a "]" after it lies inside an IPv6 address and starts no port: "[::1]" has
        // none, "[::1]:80" has 80.
        if (port_colon != std::string::npos && authority.find(']', port_colon) == std::string::npos)
            port = authority.substr(port_colon + 1), authority.resize(port_colon);
        const bool default_port = port.empty() || (scheme == "http" && port == "80") ||
                                  (scheme == "https" && port == "443") || (scheme == "ftp" && port == "21");
        authority = NormalEncoding(userinfo) + Lower(NormalEncoding(authority)) + (default_port ? "" : ":" + port);
        if (path.empty()) path = "/";
    }
    // Encoding comes first so that encoded dots count as dot segments too: "/a/%2e%2e/b" becomes
    // "/b".
    path = WithoutDotSegments(NormalEncoding(path));
    return scheme + ":" + (has_authority ? "//" + authority : "") + path + NormalEncoding(query) +
           NormalEncoding(fragment);
}

}  // namespace corvan::annotations
