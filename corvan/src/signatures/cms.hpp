// Reading the CMS signatures that signature dictionaries hold.
#pragma once

#include <openssl/cms.h>

#include <string_view>
#include <vector>

#include "security/certificate.hpp"

namespace corvan::signatures {

using Cms = security::Owned<CMS_ContentInfo, CMS_ContentInfo_free>;

/// The CMS structure of /Contents; the zero bytes that pad it to its reserved room are ignored.
Cms ParseCms(std::string_view der);
std::vector<security::Certificate> CmsCertificates(CMS_ContentInfo* cms);
/// The one signer's information; a CMS with none or several is an error.
CMS_SignerInfo* OnlySigner(CMS_ContentInfo* cms);
/// The signer's certificate among the CMS's own.
security::Certificate SignerCertificate(CMS_ContentInfo* cms);

}  // namespace corvan::signatures
