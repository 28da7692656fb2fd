#include "security/http.hpp"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/http.h>
#include <openssl/x509v3.h>

#include "runtime/errors.hpp"
#include "security/openssl.hpp"

namespace corvan::security {

namespace {

struct UrlParts {
    char *host = nullptr, *port = nullptr, *path = nullptr;
    ~UrlParts() {
        OPENSSL_free(host);
        OPENSSL_free(port);
        OPENSSL_free(path);
    }
};

}  // namespace

std::string HttpRequest(const std::string& url, const std::string& proxy, const std::string& content_type,
                        std::string_view body, const std::string& authorization) {
    UrlParts parts;
    int tls = 0;
    if (OSSL_HTTP_parse_url(url.c_str(), &tls, nullptr, &parts.host, &parts.port, nullptr, &parts.path, nullptr,
                            nullptr) != 1) {
        ERR_clear_error();
        throw Error("\"" + url + "\" is no address that can be asked");
    }
    // OpenSSL's TLS is not linked here, and an answer that it cannot check would be worth nothing.
    if (tls) throw Error("Only http addresses can be asked, not \"" + url + "\"");
    Bio request = body.empty() && content_type.empty() ? Bio() : ReadingBio(body);
    STACK_OF(CONF_VALUE)* headers = nullptr;
    if (!authorization.empty() && !X509V3_add_value("Authorization", authorization.c_str(), &headers)) {
        ThrowOpenSslError("The request cannot be made");
    }
    struct HeadersOwner {
        STACK_OF(CONF_VALUE) * headers;
        ~HeadersOwner() { sk_CONF_VALUE_pop_free(headers, X509V3_conf_free); }
    } owner{headers};
    Bio answer(OSSL_HTTP_transfer(nullptr, parts.host, parts.port, parts.path, 0,
                                  proxy.empty() ? nullptr : proxy.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  0, headers, content_type.empty() ? nullptr : content_type.c_str(), request.get(),
                                  nullptr,
                                  /*expect_asn1=*/1, size_t(16) << 20, kRequestSeconds, 0));
    if (!answer) ThrowOpenSslError("The request to \"" + url + "\" failed");
    std::string bytes;
    char chunk[8192];
    for (int got; (got = BIO_read(answer.get(), chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(got));
    ERR_clear_error();
    return bytes;
}

}  // namespace corvan::security
