// The pieces of a CMS signature for a signer outside the library: signed attributes, the ESS attribute, and the
// SignedData assembled around a signature value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "security/certificate.hpp"
#include "signatures/cms.hpp"
#include "signatures/signer.hpp"

namespace corvan::signatures {

/// The signed attributes that a signature carries beside its content type and message digest.
struct SignedAttributeChoice {
    bool signing_certificate;  // the ESS signing-certificate-v2 attribute
    bool signing_time;         // left out of CAdES signatures, whose time is the dictionary's /M
};

/// A detached CMS signature whose message digest attribute is `digest`, made with `key`.
std::string SignDigest(const KeyMaterial& key, std::string_view digest, ZDL_DigestAlgorithm algorithm,
                       SignedAttributeChoice choice);
/// The DER of the signing-certificate-v2 attribute of `certificate`.
std::string EssSigningCertificateAttribute(const security::Certificate& certificate, ZDL_DigestAlgorithm algorithm);
/// The DER SET of the content type, the message digest and the attributes of `custom` (DER, one after another).
std::string SignedAttributes(std::string_view digest, std::string_view custom);
/// A ContentInfo of SignedData with one signer whose signature `value` signs `signed_attributes`.
std::string AssembleCms(const security::Certificate& signer, const std::vector<security::Certificate>& chain,
                        const security::ObjectIdentifier& digest, const security::ObjectIdentifier& signature,
                        std::string_view value, std::string_view signed_attributes);
/// The number of signers of `cms`.
size_t SignerCount(CMS_ContentInfo* cms);
/// The path from signer `index` of `cms` upwards through the certificates that it carries; empty when it does not
/// carry the signer's own.
std::vector<security::Certificate> SignerPath(CMS_ContentInfo* cms, size_t index);

}  // namespace corvan::signatures
