/*
 * Wraps OpenSSL's X.509 objects as C++ values: digests, object identifiers, names and
 * certificates. Certificates come in from DER, PEM or a PKCS#7 bundle, and the accessors copy what
 * they read into strings and numbers, so results do not depend on OpenSSL's buffers. Object
 * identifiers pass through their dotted text in both directions. OpenSSL leaves errors in a
 * per-thread queue, so code that tries one format after another clears the queue once it has
 * succeeded.
 */
#include "security/certificate.hpp"

#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509v3.h>

#include <charconv>
#include <ctime>

#include "runtime/errors.hpp"
#include "runtime/strings.hpp"

namespace corvan::security {

namespace {

struct KnownDigest {
    ZDL_DigestAlgorithm algorithm;
    const EVP_MD* (*digest)();
};

// Read in both directions, by DigestOf and AlgorithmOf, so a digest added here becomes known to
// both. The entries hold functions because the EVP_MD pointers are not compile-time constants.
constexpr KnownDigest kDigests[] = {
    {ZDL_DigestAlgorithm_SHA1, EVP_sha1},           {ZDL_DigestAlgorithm_SHA256, EVP_sha256},
    {ZDL_DigestAlgorithm_SHA384, EVP_sha384},       {ZDL_DigestAlgorithm_SHA512, EVP_sha512},
    {ZDL_DigestAlgorithm_RIPEMD160, EVP_ripemd160},
};

// The view points into `value` and is good only while that object lives.
std::string_view BytesOf(const ASN1_STRING* value) {
    return {reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)), size_t(ASN1_STRING_length(value))};
}

std::string Utf8Of(const ASN1_STRING* value) {
    unsigned char* utf8 = nullptr;
    // OpenSSL allocates the converted text, which has to be released with OPENSSL_free after the
    // copy. A negative size means that nothing was converted.
    const int size = ASN1_STRING_to_UTF8(&utf8, value);
    if (size < 0) {
        // Not a string type: the encoding itself, as RFC 4514 writes such values.
        return "#" + Hex(BytesOf(value));
    }
    std::string text(reinterpret_cast<const char*>(utf8), size_t(size));
    OPENSSL_free(utf8);
    return text;
}

int64_t EpochOf(const ASN1_TIME* time) {
    std::tm parts{};
    // The null test must come first: ASN1_TIME_to_tm takes null to mean the current time and would
    // succeed.
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1)
        throw Error("The certificate's validity time is unreadable");
    // timegm reads the parts as UTC, whatever the local time zone; mktime would shift the result.
    return int64_t(timegm(&parts));
}

}  // namespace

const EVP_MD* DigestOf(ZDL_DigestAlgorithm algorithm) {
    for (const KnownDigest& known : kDigests) {
        if (known.algorithm == algorithm) return known.digest();
    }
    throw Error("Unknown digest algorithm " + std::to_string(int(algorithm)));
}

ZDL_DigestAlgorithm AlgorithmOf(const EVP_MD* digest) {
    for (const KnownDigest& known : kDigests) {
        // Types are compared rather than pointers, since OpenSSL can have several EVP_MD objects
        // for the same algorithm.
        if (digest != nullptr && EVP_MD_get_type(known.digest()) == EVP_MD_get_type(digest)) return known.algorithm;
    }
    throw Error(std::string("Unsupported digest algorithm ") + (digest ? EVP_MD_get0_name(digest) : "(none)"));
}

std::string Digest(ZDL_DigestAlgorithm algorithm, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, DigestOf(algorithm), nullptr) != 1) {
        ThrowOpenSslError("The digest failed");
    }
    return std::string(reinterpret_cast<const char*>(digest), size);
}

ObjectIdentifier::ObjectIdentifier(std::vector<uint32_t> components) : m_components(std::move(components)) {
    if (m_components.size() < 2) throw Error("An object identifier has at least two components");
    if (m_components[0] > 2) throw Error("The first component of an object identifier is 0, 1 or 2");
    // DER packs the first two components into one number, 40 times the first plus the second.
    // Without this limit 1.40 and 2.0 would both become 80.
    if (m_components[0] < 2 && m_components[1] >= 40) {
        throw Error("Below 0 and 1 the second component of an object identifier is less than 40");
    }
}

ObjectIdentifier ObjectIdentifier::FromAsn1(const ASN1_OBJECT* object) {
    char dotted[256];
    // The final 1 asks for digits even where OpenSSL knows a name. The result is the full length
    // needed, so a value that reaches the buffer size means the text was cut.
    const int size = OBJ_obj2txt(dotted, sizeof dotted, object, 1);
    if (size <= 0 || size_t(size) >= sizeof dotted) throw Error("The object identifier is unreadable");
    std::vector<uint32_t> components;
    for (const char *at = dotted, *end = dotted + size; at < end;) {
        uint32_t component = 0;
        const auto [next, error] = std::from_chars(at, end, component);
        if (error != std::errc())
            throw Error(std::string("The object identifier ") + dotted + " has a component beyond 32 bits");
        components.push_back(component);
        // from_chars stops at the dot, which is stepped over here; after the last component there
        // is none to skip. "1.2.840" gives 1, 2 and 840.
        at = next + (next < end ? 1 : 0);
    }
    return ObjectIdentifier(std::move(components));
}

ObjectIdentifier ObjectIdentifier::OfDigest(ZDL_DigestAlgorithm algorithm) {
    // OBJ_nid2obj returns an entry of OpenSSL's built-in table here, not a new object.
    // ASN1_OBJECT_free leaves such entries alone, so an owner can hold one.
    const Asn1Object object(OBJ_nid2obj(EVP_MD_get_type(DigestOf(algorithm))));
    return FromAsn1(object.get());
}

std::string ObjectIdentifier::Dotted() const {
    std::string text;
    for (uint32_t component : m_components) text += (text.empty() ? "" : ".") + std::to_string(component);
    return text;
}

Asn1Object ObjectIdentifier::ToAsn1() const {
    Asn1Object object(OBJ_txt2obj(Dotted().c_str(), 1));
    if (!object) ThrowOpenSslError("The object identifier " + Dotted() + " cannot be encoded");
    return object;
}

DistinguishedName::DistinguishedName(const X509_NAME* name) {
    // Attributes keep the order of the encoded name, and a type that occurs more than once keeps
    // each of its values.
    for (int i = 0, n = X509_NAME_entry_count(name); i < n; ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        m_attributes.push_back(
            {ObjectIdentifier::FromAsn1(X509_NAME_ENTRY_get_object(entry)), Utf8Of(X509_NAME_ENTRY_get_data(entry))});
    }
}

// A type that the name lacks gives an empty list, not an error.
std::vector<std::string> DistinguishedName::ValuesOf(const ObjectIdentifier& type) const {
    std::vector<std::string> values;
    for (const auto& attribute : m_attributes) {
        if (attribute.type == type) values.push_back(attribute.value);
    }
    return values;
}

Certificate Certificate::FromBytes(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // DER is tried first, then PEM. d2i_X509 advances the pointer it is given, hence the separate
    // `data` variable.
    X509Ptr parsed(d2i_X509(nullptr, &data, long(bytes.size())));
    if (!parsed) {
        Bio bio = ReadingBio(bytes);
        parsed.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    }
    if (!parsed) ThrowOpenSslError("The bytes are no X.509 certificate");
    // When PEM succeeds, the failed DER attempt has still left errors queued, which a later
    // OpenSSL call could seem to have caused.
    ERR_clear_error();
    return Certificate(std::move(parsed));
}

// Tries the formats in turn: one DER certificate, a PKCS#7 bundle in DER or PEM, then a run of PEM
// certificates. The first form that parses decides, so the forms are not mixed.
std::vector<Certificate> Certificate::AllFromBytes(std::string_view bytes) {
    std::vector<Certificate> certificates;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (X509Ptr single{d2i_X509(nullptr, &data, long(bytes.size()))}) {
        certificates.emplace_back(std::move(single));
        return certificates;
    }
    data = reinterpret_cast<const unsigned char*>(bytes.data());
    Owned<PKCS7, PKCS7_free> bundle(d2i_PKCS7(nullptr, &data, long(bytes.size())));
    if (!bundle) {
        Bio bio = ReadingBio(bytes);
        bundle.reset(PEM_read_bio_PKCS7(bio.get(), nullptr, nullptr, nullptr));
    }
    if (bundle && PKCS7_type_is_signed(bundle.get()) && bundle->d.sign != nullptr) {
        // The bundle owns this stack and frees its certificates on return, so Share takes a
        // reference of its own to each. A bundle without certificates may have a null stack;
        // sk_X509_num then gives -1 and the loop does not run.
        STACK_OF(X509)* held = bundle->d.sign->cert;
        for (int i = 0; i < sk_X509_num(held); ++i) certificates.push_back(Share(sk_X509_value(held, i)));
    } else {
        Bio bio = ReadingBio(bytes);
        // Each call reads on from where the last one stopped and passes over PEM blocks of other
        // kinds.
        while (X509* next = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            certificates.emplace_back(X509Ptr(next));
        }
    }
    // The loop above ends through a failed read, which queues an error even when certificates were
    // found.
    ERR_clear_error();
    if (certificates.empty()) throw Error("The bytes hold no X.509 certificate");
    return certificates;
}

std::string Certificate::Der() const {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, and the caller frees it with
    // OPENSSL_free.
    const int size = i2d_X509(m_x509.get(), &der);
    if (size < 0) ThrowOpenSslError("The certificate cannot be encoded");
    std::string bytes(reinterpret_cast<const char*>(der), size_t(size));
    OPENSSL_free(der);
    return bytes;
}

std::string Certificate::Text() const {
    Bio bio(BIO_new(BIO_s_mem()));
    // Without ESC_MSB, letters beyond ASCII in names are printed as UTF-8 and not as backslash
    // escapes.
    if (!bio || X509_print_ex(bio.get(), m_x509.get(), XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB, 0) != 1) {
        ThrowOpenSslError("The certificate cannot be printed");
    }
    return BioText(bio.get());
}

std::string Certificate::Fingerprint(ZDL_DigestAlgorithm algorithm) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The digest covers the whole DER encoding, signature included. With SHA-256 the text has 32
    // pairs of digits and 31 colons, 95 characters.
    if (X509_digest(m_x509.get(), DigestOf(algorithm), digest, &size) != 1) ThrowOpenSslError("The digest failed");
    return Hex(std::string_view(reinterpret_cast<const char*>(digest), size), ":");
}

// Gives the content bytes of the DER integer, not a number, so serials of any length fit. A
// leading zero that marks a positive value stays: 200 is encoded as 02 02 00 C8 and gives 00 C8.
std::string Certificate::SerialNumber() const {
    const ASN1_INTEGER* serial = X509_get0_serialNumber(m_x509.get());
    unsigned char* der = nullptr;
    const int size = i2d_ASN1_INTEGER(serial, &der);
    if (size < 2) ThrowOpenSslError("The serial number cannot be encoded");
    // Past the tag and the length octets lies the content.
    const unsigned char* content = der;
    long length = 0;
    int tag = 0, tag_class = 0;
    // Moves `content` past the header while `der` keeps the start of the allocation for
    // OPENSSL_free.
    ASN1_get_object(&content, &length, &tag, &tag_class, size);
    std::string bytes(reinterpret_cast<const char*>(content), size_t(length));
    OPENSSL_free(der);
    return bytes;
}

int64_t Certificate::NotBefore() const {
    return EpochOf(X509_get0_notBefore(m_x509.get()));
}

int64_t Certificate::NotAfter() const {
    return EpochOf(X509_get0_notAfter(m_x509.get()));
}

std::vector<Extension> Certificate::Extensions() const {
    std::vector<Extension> extensions;
    for (int i = 0, n = X509_get_ext_count(m_x509.get()); i < n; ++i) {
        X509_EXTENSION* extension = X509_get_ext(m_x509.get(), i);
        const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(extension);
        // The raw value is stored whether or not OpenSSL can print the extension, so `text` is
        // only a readable form of it.
        Extension out{ObjectIdentifier::FromAsn1(X509_EXTENSION_get_object(extension)),
                      X509_EXTENSION_get_critical(extension) != 0,
                      std::string(BytesOf(value)),
                      {}};
        Bio bio(BIO_new(BIO_s_mem()));
        i2a_ASN1_OBJECT(bio.get(), X509_EXTENSION_get_object(extension));
        BIO_puts(bio.get(), out.critical ? " (critical): " : ": ");
        // OpenSSL cannot print extension types it does not know; their bytes are then written in
        // hexadecimal and the queued error is dropped. A known one reads like "X509v3 Basic
        // Constraints (critical): CA:TRUE".
        if (X509V3_EXT_print(bio.get(), extension, 0, 0) != 1) {
            ERR_clear_error();
            BIO_puts(bio.get(), Hex(BytesOf(value)).c_str());
        }
        out.text = BioText(bio.get());
        extensions.push_back(std::move(out));
    }
    return extensions;
}

Certificate Share(X509* certificate) {
    // The new Certificate gets its own reference, so the caller's stays with the caller. The
    // argument must not be null.
    X509_up_ref(certificate);
    return Certificate(X509Ptr(certificate));
}

}  // namespace corvan::security
