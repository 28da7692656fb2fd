#include "signatures/cms.hpp"

#include <openssl/err.h>

#include <algorithm>

#include "runtime/errors.hpp"

namespace corvan::signatures {

Cms ParseCms(std::string_view der) {
    const auto* data = reinterpret_cast<const unsigned char*>(der.data());
    Cms cms(d2i_CMS_ContentInfo(nullptr, &data, long(der.size())));
    if (!cms) security::ThrowOpenSslError("The signature's contents are no CMS signature");
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) throw Error("The CMS holds no signed data");
    return cms;
}

std::vector<security::Certificate> CmsCertificates(CMS_ContentInfo* cms) {
    std::vector<security::Certificate> certificates;
    STACK_OF(X509)* held = CMS_get1_certs(cms);
    certificates.reserve(size_t(std::max(sk_X509_num(held), 0)));
    for (int i = 0; i < sk_X509_num(held); ++i) certificates.push_back(security::Share(sk_X509_value(held, i)));
    sk_X509_pop_free(held, X509_free);
    return certificates;
}

CMS_SignerInfo* OnlySigner(CMS_ContentInfo* cms) {
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms);
    if (sk_CMS_SignerInfo_num(signers) != 1) throw Error("The signature has no single signer");
    return sk_CMS_SignerInfo_value(signers, 0);
}

security::Certificate SignerCertificate(CMS_ContentInfo* cms) {
    CMS_SignerInfo* signer = OnlySigner(cms);
    STACK_OF(X509)* held = CMS_get1_certs(cms);
    X509* found = nullptr;
    for (int i = 0; i < sk_X509_num(held) && !found; ++i) {
        if (CMS_SignerInfo_cert_cmp(signer, sk_X509_value(held, i)) == 0) found = sk_X509_value(held, i);
    }
    if (!found) {
        sk_X509_pop_free(held, X509_free);
        throw Error("The signature does not carry its signer's certificate");
    }
    security::Certificate certificate = security::Share(found);
    sk_X509_pop_free(held, X509_free);
    return certificate;
}

}  // namespace corvan::signatures
