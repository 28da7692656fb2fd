// URLs in the normal form that links compare and store them in (RFC 3986, 6.2.2 and 6.2.3).
#pragma once

#include <string>

namespace corvan::annotations {

/// The scheme and host in small letters, a scheme's default port dropped, "." and ".." segments of the path
/// resolved, an empty path after a host made "/", percent-encodings in capitals and those of unreserved
/// characters decoded, and characters that a URL cannot hold percent-encoded. A normal URL stays as it is.
std::string NormalizedUrl(const std::string& url);

}  // namespace corvan::annotations
