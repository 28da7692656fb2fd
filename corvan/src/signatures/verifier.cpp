/*
 * Judges one signed field of a PDF by four questions: whether its byte ranges cover a revision,
 * whether digest and signature value hold, whether the signer is trusted, and whether later
 * revisions changed only what they may. Verify puts them in that order to CMS, PKCS#1 and document
 * timestamp signatures and gathers the answers in one VerificationResult. Bad byte ranges or
 * damaged contents end the run early, while a digest mismatch does not keep trust and changes from
 * being checked. Verify holds the options' mutex throughout, and the helpers read the options
 * under it.
 */
#include "signatures/verifier.hpp"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "objects/dict_entries.hpp"
#include "runtime/errors.hpp"
#include "signatures/cms.hpp"
#include "signatures/dss.hpp"
#include "signatures/revocation.hpp"
#include "signatures/timestamp.hpp"

namespace corvan::signatures {

namespace {

using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;
using security::Certificate;

/// A document of its own over some bytes, for reading a revision; it ends with this object.
class RevisionDocument {
public:
    explicit RevisionDocument(const std::string& bytes)
        : m_handle(Document::Open(
              engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {}
    ~RevisionDocument() { Unregister(m_handle); }
    // A copy would unregister the same handle a second time.
    RevisionDocument(const RevisionDocument&) = delete;
    RevisionDocument& operator=(const RevisionDocument&) = delete;
    Document& Get() const { return *Resolve(m_handle); }

private:
    ZDL_PDFDoc m_handle;
};

// Decodes the text between the angle brackets of /Contents in pairs of digits. White space is
// skipped, a last digit without a partner counts as followed by 0, and any other character throws:
// "4a5" gives the bytes 4A 50.
std::string HexDecoded(std::string_view hex) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    int high = -1;
    for (char c : hex) {
        const int v = value(c);
        if (v < 0) {
            if (std::isspace(uint8_t(c))) continue;
            throw Error("The signature's contents are no hexadecimal string");
        }
        if (high < 0) {
            high = v;
        } else {
            bytes += char(high << 4 | v);
            high = -1;
        }
    }
    if (high >= 0) bytes += char(high << 4);
    return bytes;
}

/// Whether the ranges cover all of a revision but the /Contents string, whose bytes they leave out exactly.
bool CoversRevision(const std::vector<ZDL_ByteRange>& ranges, const std::string& bytes, const std::string& contents,
                    size_t& end) {
    // Exactly two ranges are accepted, the first from byte 0, so that the string between them is
    // the only thing left out of the revision.
    if (ranges.size() != 2 || ranges[0].m_offset != 0) return false;
    // With ranges of 100 bytes from 0 and 50 bytes from 180, the brackets are bytes 100 and 179,
    // the digits are the 78 bytes from 101, and end is 230.
    const uint64_t open = ranges[0].m_size, close = ranges[1].m_offset;
    // The gap must have room for both brackets, so close is at least open + 2. The second range's
    // size is compared with the file's before the subtraction, which would wrap otherwise.
    if (close <= open + 1 || ranges[1].m_size > bytes.size() || close > bytes.size() - ranges[1].m_size) return false;
    end = size_t(close + ranges[1].m_size);
    if (bytes[size_t(open)] != '<' || bytes[size_t(close - 1)] != '>') return false;
    // The raw text in the gap must decode to the same bytes that the parsed field gives, which
    // ties the gap to this field's own /Contents.
    if (HexDecoded(std::string_view(bytes).substr(size_t(open + 1), size_t(close - open - 2))) != contents)
        return false;
    // The revision ends with its end-of-file marker and the line end after it.
    size_t last = end;
    while (last > 0 && std::isspace(uint8_t(bytes[last - 1]))) --last;
    // At most two bytes may follow the marker, enough for a CR LF pair; more white space inside
    // the range makes the check fail.
    return last >= 5 && bytes.compare(last - 5, 5, "%%EOF") == 0 && end - last <= 2;
}

// Finds the digest that the signer put into the signed attributes. The pointer belongs to signer
// and must not be freed; null means that the attribute is missing or holds no octet string.
const ASN1_OCTET_STRING* MessageDigestOf(CMS_SignerInfo* signer) {
    const int at = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_messageDigest, -1);
    X509_ATTRIBUTE* attribute = at < 0 ? nullptr : CMS_signed_get_attr(signer, at);
    ASN1_TYPE* value = attribute ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    return value && value->type == V_ASN1_OCTET_STRING ? value->value.octet_string : nullptr;
}

// Checks in two steps: the digest of the covered bytes against the messageDigest attribute, then
// the signature over the signed attributes. Both are needed, because CMS_SignerInfo_verify looks
// at the attributes alone and says nothing of the covered bytes. Each failure has a status of its
// own and returns at once.
void CheckDigest(CMS_ContentInfo* cms, const std::string& covered, const VerificationOptions& options,
                 VerificationResult& result) {
    CMS_SignerInfo* signer = OnlySigner(cms);
    X509_ALGOR* digest_algorithm = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, nullptr, &digest_algorithm, nullptr);
    const ASN1_OBJECT* digest_object = nullptr;
    X509_ALGOR_get0(&digest_object, nullptr, nullptr, digest_algorithm);
    const EVP_MD* digest = EVP_get_digestbyobj(digest_object);
    try {
        // The algorithm is read before the options are asked, so the result names it even when the
        // digest check is off.
        result.algorithm = security::AlgorithmOf(digest);
    } catch (const Error&) {
        result.digest = ZDL_DigestStatus_Unsupported;
        result.unsupported.push_back("digest algorithm");
        return;
    }
    if (!options.digest) {
        result.digest = ZDL_DigestStatus_Disabled;
        return;
    }
    const ASN1_OCTET_STRING* expected = MessageDigestOf(signer);
    if (!expected) {
        result.digest = ZDL_DigestStatus_Unsupported;
        result.unsupported.push_back("signature without signed attributes");
        return;
    }
    const std::string actual = security::Digest(result.algorithm, covered);
    if (actual != std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(expected)),
                              size_t(ASN1_STRING_length(expected)))) {
        result.digest = ZDL_DigestStatus_Mismatch;
        return;
    }
    // CMS_SignerInfo_verify needs the signer's public key, which this call attaches from the
    // certificates inside the CMS itself.
    CMS_set1_signers_certs(cms, nullptr, 0);
    if (CMS_SignerInfo_verify(signer) != 1) {
        ERR_clear_error();
        result.digest = ZDL_DigestStatus_BadSignatureValue;
        return;
    }
    // A weak algorithm is reported only after everything else passed, and only at the Maximum
    // level; at Compatibility a right SHA-1 signature is Verified.
    const bool weak = result.algorithm == ZDL_DigestAlgorithm_SHA1 || result.algorithm == ZDL_DigestAlgorithm_RIPEMD160;
    result.digest =
        weak && options.level == ZDL_SecurityLevel_Maximum ? ZDL_DigestStatus_WeakAlgorithm : ZDL_DigestStatus_Verified;
}

/// The trust in `signer` through the certificates that the signature and the document carry, at the time that a
/// verified `timestamp` fixes, else now.
void CheckSignerTrust(const Certificate& signer, std::vector<Certificate> carried,
                      std::shared_ptr<EmbeddedTimestampResult> timestamp, bool certification,
                      const VerificationOptions& options, const Store& kept, VerificationResult& result) {
    const uint16_t wanted = certification ? ZDL_TrustFlags_Certification : ZDL_TrustFlags_Signing;
    // A timestamp that is not itself verified does not fix the time: 0 makes ChainTrust use the
    // present. It is still kept in the result.
    const bool at_timestamp = timestamp && timestamp->verified;
    // The certificates of the document's store only help to build the chain. They are passed as
    // carried ones and do not become anchors.
    for (const std::string& der : kept.certificates) carried.push_back(Certificate::FromBytes(der));
    TrustResult trust = ChainTrust(signer, carried, options, wanted, X509_PURPOSE_ANY,
                                   at_timestamp ? timestamp->time : 0, result.trust, &kept.evidence);
    if (at_timestamp) trust.when = ZDL_TimeOfTrust_Timestamp;
    trust.timestamp = std::move(timestamp);
    result.trust_result = std::move(trust);
}

void CheckTrust(CMS_ContentInfo* cms, bool certification, const VerificationOptions& options, const Store& kept,
                VerificationResult& result) {
    if (!options.trust) {
        result.trust = ZDL_TrustStatus_Disabled;
        return;
    }
    CMS_SignerInfo* signer_info = OnlySigner(cms);
    // A timestamp that the signature carries fixes the time of trust, once it is itself verified.
    std::shared_ptr<EmbeddedTimestampResult> timestamp;
    // The token is an unsigned attribute, since it is made over the finished signature value and
    // so cannot be among the attributes that the signature covers.
    const int at = CMS_unsigned_get_attr_by_NID(signer_info, NID_id_smime_aa_timeStampToken, -1);
    if (X509_ATTRIBUTE* attribute = at < 0 ? nullptr : CMS_unsigned_get_attr(signer_info, at)) {
        ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
        const ASN1_OCTET_STRING* signature = CMS_SignerInfo_get0_signature(signer_info);
        // For a SEQUENCE, ASN1_TYPE keeps the whole DER encoding with its tag and length, so the
        // bytes can go to VerifyToken as they are.
        if (value && value->type == V_ASN1_SEQUENCE) {
            const std::string token(reinterpret_cast<const char*>(value->value.sequence->data),
                                    size_t(value->value.sequence->length));
            timestamp = std::make_shared<EmbeddedTimestampResult>(
                VerifyToken(token,
                            std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(signature)),
                                             size_t(ASN1_STRING_length(signature))),
                            options));
        }
    }
    CheckSignerTrust(SignerCertificate(cms), CmsCertificates(cms), std::move(timestamp), certification, options, kept,
                     result);
}

/// The certificates of a PKCS#1 signature's /Cert, its signer's first; an error without one.
std::vector<Certificate> Pkcs1Certificates(const SignatureField& field) {
    std::vector<Certificate> certificates;
    for (const std::string& der : field.CertEntries()) certificates.push_back(Certificate::FromBytes(der));
    if (certificates.empty()) throw Error("The signature carries no signer's certificate");
    return certificates;
}

/// The RSA value of a PKCS#1 signature's contents: the DER of an octet string around it, or the bare value that
/// some writers store; either is followed by the zeros that fill the reserved room.
std::string Pkcs1Value(const std::string& contents, const Certificate& signer) {
    EVP_PKEY* key = X509_get0_pubkey(signer.Get());
    if (!key) security::ThrowOpenSslError("The signer's certificate holds no readable key");
    const size_t key_size = size_t(EVP_PKEY_get_size(key));
    const auto* next = reinterpret_cast<const unsigned char*>(contents.data());
    // d2i reads one DER value and ignores the zeros behind it. Its failure is no error, as the
    // bytes may be a bare value, so OpenSSL's error queue is cleared.
    security::Owned<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free> wrapped(
        d2i_ASN1_OCTET_STRING(nullptr, &next, long(contents.size())));
    ERR_clear_error();
    // The length test tells the forms apart: a bare value that happens to parse as an octet string
    // is taken as wrapped only if that string is also of the key's length, 256 bytes for a
    // 2048-bit key.
    if (wrapped && size_t(ASN1_STRING_length(wrapped.get())) == key_size) {
        return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(wrapped.get())), key_size);
    }
    if (contents.size() < key_size) throw Error("The signature's value is shorter than its signer's key");
    return contents.substr(0, key_size);
}

/// The SHA-1 digest that `value` signs with `key`, from the DigestInfo that the key recovers; none when the value
/// was not made by the key or signs another algorithm.
std::optional<std::string> SignedSha1(EVP_PKEY* key, const std::string& value) {
    // No digest is set on the context, so that the recovery returns the whole DigestInfo after
    // removing the PKCS#1 padding; the algorithm inside can then be checked.
    security::Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new(key, nullptr));
    std::string info(value.size(), '\0');
    size_t size = info.size();
    const bool recovered =
        context && EVP_PKEY_verify_recover_init(context.get()) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_verify_recover(context.get(), reinterpret_cast<unsigned char*>(info.data()), &size,
                                reinterpret_cast<const unsigned char*>(value.data()), value.size()) == 1;
    ERR_clear_error();
    if (!recovered) return std::nullopt;
    const auto* next = reinterpret_cast<const unsigned char*>(info.data());
    security::Owned<X509_SIG, X509_SIG_free> digest_info(d2i_X509_SIG(nullptr, &next, long(size)));
    ERR_clear_error();
    if (!digest_info || next != reinterpret_cast<const unsigned char*>(info.data()) + size) return std::nullopt;
    const X509_ALGOR* algorithm = nullptr;
    const ASN1_OCTET_STRING* digest = nullptr;
    X509_SIG_get0(digest_info.get(), &algorithm, &digest);
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    if (OBJ_obj2nid(object) != NID_sha1) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(digest)),
                       size_t(ASN1_STRING_length(digest)));
}

// Fills the digest status of a PKCS#1 signature, whose algorithm is fixed to SHA-1 by its
// sub-filter. The key is not null here because Pkcs1Value, which Verify calls first, throws
// without one.
void CheckPkcs1Digest(const Certificate& signer, const std::string& value, const std::string& covered,
                      const VerificationOptions& options, VerificationResult& result) {
    result.algorithm = ZDL_DigestAlgorithm_SHA1;
    EVP_PKEY* key = X509_get0_pubkey(signer.Get());
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        result.digest = ZDL_DigestStatus_Unsupported;
        result.unsupported.push_back("signer's key that is not RSA");
        return;
    }
    if (!options.digest) {
        result.digest = ZDL_DigestStatus_Disabled;
        return;
    }
    const std::optional<std::string> signed_digest = SignedSha1(key, value);
    if (!signed_digest) {
        result.digest = ZDL_DigestStatus_BadSignatureValue;
    } else if (*signed_digest != security::Digest(ZDL_DigestAlgorithm_SHA1, covered)) {
        result.digest = ZDL_DigestStatus_Mismatch;
    } else {
        // SHA-1 counts as weak at the Maximum level, so a right signature of this kind does not
        // reach Verified there.
        result.digest =
            options.level == ZDL_SecurityLevel_Maximum ? ZDL_DigestStatus_WeakAlgorithm : ZDL_DigestStatus_Verified;
    }
}

/// What an object is, as far as changes to it matter.
struct Look {
    bool present = false;
    std::string text, data, type, subtype, field_type;
    bool has_fields = false, has_parent = false;
    int parent = 0;                              // the object that /Parent refers to
    std::map<std::string, std::string> entries;  // each entry's PDF text, resolved
};

// Reads an object in two rounds: first its own text, data and keys, then the value behind each key
// with references resolved. For ChangedKeys, a value that moved unchanged from the dictionary into
// an object of its own is therefore no change. A number that is not in use gives a Look with
// present false and no entries.
Look LookAt(engine::PdfFile& file, int number) {
    Look look;
    if (!file.Stored(number).in_use) return look;
    file.Visit(ObjAddress{number, {}}, [&](ObjCursor& c) {
        look.present = true;
        look.text = c.PdfText();
        if (c.Kind() == ObjKind::Stream) look.data = c.StreamData(false, true);
        if (c.Kind() != ObjKind::Dict && c.Kind() != ObjKind::Stream) return;
        for (const std::string& key : c.Keys()) look.entries[key];
        if (auto parent = c.ChildAt({"Parent"}); parent && parent->indirect) look.parent = parent->number;
    });
    for (auto& [key, text] : look.entries) {
        file.Visit(ObjAddress{number, {{key}}}, [&](ObjCursor& c) {
            text = c.PdfText();
            if (c.Kind() != ObjKind::Name) return;
            if (key == "Type") look.type = c.Name();
            if (key == "Subtype") look.subtype = c.Name();
            if (key == "FT") look.field_type = c.Name();
        });
    }
    look.has_fields = look.entries.count("Fields") != 0;
    look.has_parent = look.entries.count("Parent") != 0;
    return look;
}

/// The keys whose values differ between two dictionaries.
std::vector<std::string> ChangedKeys(const Look& before, const Look& after) {
    // A key counts as changed when it was added, has another text or was removed: going from A 1,
    // B 2 to B 3, C 4 gives B, C and then A.
    std::vector<std::string> keys;
    for (const auto& [key, text] : after.entries) {
        const auto old = before.entries.find(key);
        if (old == before.entries.end() || old->second != text) keys.push_back(key);
    }
    for (const auto& [key, text] : before.entries) {
        if (!after.entries.count(key)) keys.push_back(key);
    }
    return keys;
}

bool OnlyAmong(const std::vector<std::string>& keys, std::initializer_list<const char*> allowed) {
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
    });
}

/// Whether a change to a part of the form is one that filling it in or signing it makes, which levels 2 and 3 of
/// a certification allow (and an approval signature too): a value chosen, an appearance drawn, a signature made in
/// a field of its own. Moving a widget, or adding a field or a widget that is not a signature made, is not.
bool FormChangeAllowed(const Look& before, const Look& after, int number, const std::set<int>& signed_fields) {
    if (after.type == "Sig" || after.has_fields) return true;
    // An object that is new in the later revision passes here only as a signed signature field or
    // as a part whose parent is one.
    if (!before.present) return signed_fields.count(number) || (after.parent && signed_fields.count(after.parent));
    return OnlyAmong(ChangedKeys(before, after), {"V", "I", "AS", "AP", "M"});
}

bool Locked(const std::optional<std::pair<ZDL_FieldPermissions, std::vector<std::string>>>& lock,
            const std::string& name) {
    if (!lock || name.empty()) return false;
    const bool listed = std::find(lock->second.begin(), lock->second.end(), name) != lock->second.end();
    // All locks each named field. Include locks the listed names, and any other setting locks
    // those not listed: with a list that holds A, Include compares true with true and locks A,
    // while the opposite setting compares false with true and leaves A open.
    return lock->first == ZDL_FieldPermissions_All || (lock->first == ZDL_FieldPermissions_Include) == listed;
}

// Compares the signed revision with the whole file, object by object, and records the changes that
// the certification level or the field's lock forbids. Both are opened as documents of their own,
// so the comparison does not work on the document that the caller has open.
void CheckChanges(const SignatureField& field, const std::string& bytes, size_t end, VerificationResult& result) {
    if (end == bytes.size()) {
        result.modification = ZDL_ModificationStatus_Unmodified;
        return;
    }
    const RevisionDocument signed_revision(bytes.substr(0, end));
    const RevisionDocument latest(bytes);
    Document& before_doc = signed_revision.Get();
    Document& after_doc = latest.Get();
    // Without a certification, what an approval signature allows is what level 3 does: filling in, signing and
    // annotating. Any other change after it was signed is reported.
    const int level = CertificationLevel(before_doc).value_or(3);
    ZDL_DigitalSignatureField record{ObjNode::HandleOf(before_doc, field.Number())};
    // The lock and the level are read from the signed revision, since a later one may hold other
    // values than those that were signed.
    const auto lock = SignatureField::Of(&record).Lock();
    std::map<int, std::string> names;
    std::set<int> signed_fields;
    for (const FormField& known : FormFields(after_doc)) {
        names[known.number] = known.name;
        if (known.type != "Sig") continue;
        ZDL_DigitalSignatureField later{ObjNode::HandleOf(after_doc, known.number)};
        if (SignatureField::Of(&later).IsSigned()) signed_fields.insert(known.number);
    }
    // Address 0 gives the trailer here. An info of 0 means that there is no such reference, and no
    // number in the loop equals it.
    int info = 0;
    after_doc.File().Visit(ObjAddress{0, {}}, [&](ObjCursor& trailer) {
        if (auto child = trailer.ChildAt({"Info"}); child && child->indirect) info = child->number;
    });
    const int count = after_doc.File().ObjectCount();
    // The count is that of the latest revision, so objects added after signing are seen as well.
    // Number 0 heads the free list and is not an object.
    for (int number = 1; number < count; ++number) {
        const Look before = LookAt(before_doc.File(), number);
        const Look after = LookAt(after_doc.File(), number);
        // An object that a later save wrote again with the same content is no change; only text
        // and stream data are compared, not the place in the file.
        if (before.present == after.present && before.text == after.text && before.data == after.data) continue;
        if (!after.present || number == info || after.type == "XRef" || after.type == "ObjStm") continue;
        if (after.type == "DSS" || after.type == "VRI") continue;  // long-term validation data is always allowed
        std::optional<ZDL_DisallowedChangeType> disallowed;
        const bool is_widget = after.subtype == "Widget";
        const bool is_field = !after.field_type.empty() || is_widget || names.count(number);
        // The form is tested before annotations, because a widget is an annotation too and would
        // otherwise need level 3 instead of level 2.
        if (after.type == "Sig" || is_field || after.has_fields) {
            // A widget apart from its field has no name of its own, so the field it belongs to
            // gives it: widget 12 with /Parent 7 is judged by the name of 7.
            const int field_number = names.count(number) || !after.parent ? number : after.parent;
            // The count test comes before the [] operator because that would insert an empty name,
            // and is_field of a later number tests whether names holds it.
            const std::string name = names.count(field_number) ? names[field_number] : std::string();
            if (level < 2 || Locked(lock, name) || !FormChangeAllowed(before, after, number, signed_fields)) {
                disallowed = ZDL_DisallowedChangeType_Form;
            }
        } else if (after.type == "Annot") {
            if (level < 3) disallowed = ZDL_DisallowedChangeType_Annotation;
        } else if (after.type == "Page") {
            const auto keys = ChangedKeys(before, after);
            // A new page has no entries before, so all its keys count as changed and the page is
            // reported. From level 2 on, adding an annotation to a page changes /Annots alone and
            // passes.
            if (level < 2 || !OnlyAmong(keys, {"Annots"})) disallowed = ZDL_DisallowedChangeType_Page;
        } else if (after.type == "Catalog") {
            const auto keys = ChangedKeys(before, after);
            if (level < 2 || !OnlyAmong(keys, {"AcroForm", "DSS"})) disallowed = ZDL_DisallowedChangeType_Other;
        } else if (before.present) {
            // An object that the signed revision holds and that is none of the above: content, fonts, images.
            disallowed = ZDL_DisallowedChangeType_Other;
        }
        if (disallowed) result.changes.push_back({uint32_t(number), *disallowed});
    }
    result.modification =
        result.changes.empty() ? ZDL_ModificationStatus_AllowedChanges : ZDL_ModificationStatus_DisallowedChanges;
}

}  // namespace

// Builds the chain from leaf to an anchor whose flags include wanted, at the time `at` or now for
// 0, then settles revocation by the first source that applies: online, the document's kept data,
// or none. The answer goes to status, and successful is true only when that ends as Verified.
TrustResult ChainTrust(const Certificate& leaf, const std::vector<Certificate>& carried,
                       const VerificationOptions& options, uint16_t wanted, int purpose, int64_t at,
                       ZDL_TrustStatus& status, const Evidence* kept) {
    TrustResult trust;
    trust.time = at != 0 ? at : int64_t(std::time(nullptr));
    trust.when = at != 0 ? ZDL_TimeOfTrust_Timestamp : ZDL_TimeOfTrust_Current;
    security::Owned<X509_STORE, X509_STORE_free> store(X509_STORE_new());
    // Anchors are trusted for what their flags say; a certificate that the signature carries never is.
    for (const auto& trusted : options.trusted) {
        // The store takes its own reference to each anchor. An anchor for another purpose is left
        // out wholly, so a certificate trusted for signing alone does not serve as anchor for a
        // certification.
        if (trusted.flags & wanted) X509_STORE_add_cert(store.get(), trusted.certificate.Get());
    }
    ERR_clear_error();
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    // sk_X509_push takes no reference, so the stack only borrows the certificates of carried; that
    // is why sk_X509_free below releases the stack and not its elements.
    for (const Certificate& certificate : carried) sk_X509_push(untrusted, certificate.Get());
    security::Owned<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store.get(), leaf.Get(), untrusted);
    // Validity periods are judged at the time of trust, so a certificate that has expired since a
    // verified timestamp can still pass.
    X509_STORE_CTX_set_time(context.get(), 0, time_t(trust.time));
    if (purpose != X509_PURPOSE_ANY) X509_STORE_CTX_set_purpose(context.get(), purpose);
    X509_VERIFY_PARAM_set_flags(X509_STORE_CTX_get0_param(context.get()), X509_V_FLAG_X509_STRICT);
    const bool chained = X509_verify_cert(context.get()) == 1;
    const int error = X509_STORE_CTX_get_error(context.get());
    if (STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context.get())) {
        // The chain belongs to the context, which ends with this function, so the path is filled
        // through Share. It is filled on failure too, as far as the chain got.
        for (int i = 0; i < sk_X509_num(chain); ++i) trust.path.push_back(security::Share(sk_X509_value(chain, i)));
    }
    sk_X509_free(untrusted);
    ERR_clear_error();
    // OpenSSL returns UINT32_MAX for a certificate without the key usage extension, which
    // restricts nothing; with the extension, digital signature or non-repudiation must be allowed.
    const uint32_t usage = X509_get_key_usage(leaf.Get());
    const bool may_sign = usage == UINT32_MAX || (usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
    if (chained && !may_sign) {
        trust.text = "The signer's certificate does not allow signing";
        status = ZDL_TrustStatus_Untrusted;
    } else if (chained && (options.online_ocsp || options.online_crl)) {
        // Every certificate below the anchor must be known not to be revoked; one that cannot be asked fails.
        const RevocationChecks checks{options.online_ocsp, options.online_crl, options.revocation_proxy};
        status = ZDL_TrustStatus_Verified;
        trust.text = "The signer's certificate chains to a trusted certificate, and none of the chain is revoked";
        // Each certificate is checked with its issuer, the next one in the path; the last has none
        // and is not asked about. A path of three makes up to two checks, and a leaf that is
        // itself the anchor makes none. The loop stops at the first certificate that is revoked or
        // unknown.
        for (size_t i = 0; i + 1 < trust.path.size() && status == ZDL_TrustStatus_Verified; ++i) {
            std::string note;
            Evidence gathered;
            const Revocation revocation =
                CheckRevocation(trust.path[i].Get(), trust.path[i + 1].Get(), store.get(), checks, note, gathered);
            trust.ocsps.insert(trust.ocsps.end(), gathered.ocsps.begin(), gathered.ocsps.end());
            trust.crls.insert(trust.crls.end(), gathered.crls.begin(), gathered.crls.end());
            if (revocation == Revocation::Revoked) {
                status = ZDL_TrustStatus_Revoked;
                trust.text = "A certificate of the chain is revoked";
            } else if (revocation == Revocation::Unknown) {
                status = ZDL_TrustStatus_NotChecked;
                trust.text = "Revocation could not be checked: " + note;
            }
        }
    } else if (chained && kept && !(kept->ocsps.empty() && kept->crls.empty())) {
        // Long-term validation: the revocation data that the document keeps answers for every certificate.
        status = ZDL_TrustStatus_Verified;
        trust.text =
            "The signer's certificate chains to a trusted certificate, and the document's revocation data "
            "shows none of the chain revoked";
        for (size_t i = 0; i + 1 < trust.path.size() && status == ZDL_TrustStatus_Verified; ++i) {
            const Revocation revocation = CheckKept(trust.path[i].Get(), trust.path[i + 1].Get(), store.get(), *kept);
            if (revocation == Revocation::Revoked) {
                status = ZDL_TrustStatus_Revoked;
                trust.text = "A certificate of the chain is revoked";
            } else if (revocation == Revocation::Unknown) {
                status = ZDL_TrustStatus_NotChecked;
                trust.text = "The document's revocation data does not cover the whole chain";
            }
        }
    } else if (chained) {
        trust.text = "The signer's certificate chains to a trusted certificate; revocation was not checked";
        status = ZDL_TrustStatus_Verified;
    } else {
        trust.text = X509_verify_cert_error_string(error);
        status = error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID
                     ? ZDL_TrustStatus_Expired
                 : error == X509_V_ERR_CERT_REVOKED ? ZDL_TrustStatus_Revoked
                                                    : ZDL_TrustStatus_Untrusted;
    }
    trust.successful = status == ZDL_TrustStatus_Verified;
    return trust;
}

// A check that the options switched off does not stand in the way, but WeakAlgorithm and
// NotChecked do, and so does any unsupported feature.
bool VerificationResult::Verified() const {
    return document == ZDL_DocumentStatus_NoError &&
           (digest == ZDL_DigestStatus_Verified || digest == ZDL_DigestStatus_Disabled) &&
           (trust == ZDL_TrustStatus_Verified || trust == ZDL_TrustStatus_Disabled) &&
           modification != ZDL_ModificationStatus_DisallowedChanges && unsupported.empty();
}

VerificationResult Verify(const SignatureField& field, const VerificationOptions& options) {
    // Held until the return, so the settings cannot change between the checks; a setter on another
    // thread waits, also while revocation is asked online.
    std::lock_guard lock(options.mutex);
    VerificationResult result;
    result.field = field.Field();
    if (!field.IsSigned()) {
        result.document = ZDL_DocumentStatus_Unsigned;
        return result;
    }
    const std::string bytes = field.Doc().File().SavedBytes();
    size_t end = 0;
    const std::vector<ZDL_ByteRange> ranges = field.ByteRanges();
    const std::string contents = field.Contents();
    if (!CoversRevision(ranges, bytes, contents, end)) {
        result.document = ZDL_DocumentStatus_BadByteRanges;
        return result;
    }
    const std::string sub_filter = NameEntry(field.Signature(), "SubFilter");
    std::string covered = bytes.substr(0, size_t(ranges[0].m_size));
    covered.append(bytes, size_t(ranges[1].m_offset), size_t(ranges[1].m_size));
    if (sub_filter == "ETSI.RFC3161") {
        // A document timestamp: the token's imprint is the digest of the covered bytes.
        auto timestamp = std::make_shared<EmbeddedTimestampResult>(VerifyToken(contents, covered, options));
        // The imprint is looked at first: only when it matches the covered bytes does the token's
        // own digest status decide.
        result.digest = !options.digest                                   ? ZDL_DigestStatus_Disabled
                        : timestamp->imprint != ZDL_DigestStatus_Verified ? timestamp->imprint
                                                                          : timestamp->cms_digest;
        result.algorithm = timestamp->imprint_algorithm;
        result.trust = timestamp->trust;
        result.unsupported = timestamp->unsupported;
        if (timestamp->trust_result) {
            result.trust_result = *timestamp->trust_result;
            // The pointer goes into the copy. Setting it in the timestamp's own trust result would
            // make the object hold itself and never be freed.
            result.trust_result->timestamp = timestamp;
        }
        if (options.modification) CheckChanges(field, bytes, end, result);
        return result;
    }
    if (sub_filter == "adbe.x509.rsa_sha1") {
        std::vector<Certificate> certificates;
        std::string value;
        try {
            certificates = Pkcs1Certificates(field);
            value = Pkcs1Value(contents, certificates.front());
        } catch (const Error&) {
            result.document = ZDL_DocumentStatus_Corrupt;
            return result;
        }
        CheckPkcs1Digest(certificates.front(), value, covered, options, result);
        if (options.trust) {
            CheckSignerTrust(certificates.front(), {certificates.begin() + 1, certificates.end()}, nullptr,
                             field.IsCertification(), options, ReadStore(field.Doc()), result);
        } else {
            result.trust = ZDL_TrustStatus_Disabled;
        }
        if (options.modification) CheckChanges(field, bytes, end, result);
        return result;
    }
    if (sub_filter != "adbe.pkcs7.detached" && sub_filter != "ETSI.CAdES.detached") {
        result.document = ZDL_DocumentStatus_CannotCheck;
        result.unsupported.push_back("sub-filter " + sub_filter);
        return result;
    }
    Cms cms;
    try {
        cms = ParseCms(contents);
        // Called for its error alone: CheckDigest and CheckTrust call it again outside this try,
        // where the same error would leave Verify as an exception instead of the status Corrupt.
        OnlySigner(cms.get());
    } catch (const Error&) {
        result.document = ZDL_DocumentStatus_Corrupt;
        return result;
    }
    CheckDigest(cms.get(), covered, options, result);
    CheckTrust(cms.get(), field.IsCertification(), options, ReadStore(field.Doc()), result);
    if (options.modification) CheckChanges(field, bytes, end, result);
    return result;
}

const char* TextOf(ZDL_DocumentStatus status) {
    switch (status) {
        case ZDL_DocumentStatus_NoError:
            return "The signature covers its revision as it should";
        case ZDL_DocumentStatus_Corrupt:
            return "The signature's contents are damaged";
        case ZDL_DocumentStatus_Unsigned:
            return "The field is not signed";
        case ZDL_DocumentStatus_BadByteRanges:
            return "The byte ranges do not cover the revision but the signature";
        case ZDL_DocumentStatus_CannotCheck:
            return "The signature is of a kind that cannot be checked";
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // about an enumerator that is left out.
    return "Unknown document status";
}

const char* TextOf(ZDL_DigestStatus status) {
    switch (status) {
        case ZDL_DigestStatus_Verified:
            return "The digest and the signature value are right";
        case ZDL_DigestStatus_Disabled:
            return "The digest was not checked, as the options asked";
        case ZDL_DigestStatus_WeakAlgorithm:
            return "The digest algorithm is too weak";
        case ZDL_DigestStatus_Mismatch:
            return "The signed bytes were altered: the digest differs";
        case ZDL_DigestStatus_BadSignatureValue:
            return "The signature value does not match the signer's key";
        case ZDL_DigestStatus_Unsupported:
            return "The digest could not be checked";
    }
    return "Unknown digest status";
}

const char* TextOf(ZDL_TrustStatus status) {
    switch (status) {
        case ZDL_TrustStatus_Verified:
            return "The signer is trusted";
        case ZDL_TrustStatus_Disabled:
            return "Trust was not checked, as the options asked";
        case ZDL_TrustStatus_Untrusted:
            return "The signer's certificate does not chain to a trusted one";
        // ChainTrust gives this status to a certificate that is not yet valid too, hence the
        // wording about the time of trust.
        case ZDL_TrustStatus_Expired:
            return "A certificate of the signer's chain is not valid at the time of trust";
        case ZDL_TrustStatus_Revoked:
            return "A certificate of the signer's chain is revoked";
        case ZDL_TrustStatus_NotChecked:
            return "Trust could not be checked";
    }
    return "Unknown trust status";
}

const char* TextOf(ZDL_ModificationStatus status) {
    switch (status) {
        case ZDL_ModificationStatus_Unmodified:
            return "Nothing was changed after signing";
        case ZDL_ModificationStatus_AllowedChanges:
            return "Later revisions made only allowed changes";
        case ZDL_ModificationStatus_Disabled:
            return "Changes were not checked";
        case ZDL_ModificationStatus_DisallowedChanges:
            return "Later revisions made changes that are not allowed";
    }
    return "Unknown permissions status";
}

const char* TextOf(ZDL_DisallowedChangeType type) {
    switch (type) {
        case ZDL_DisallowedChangeType_Form:
            return "A form field changed that may not change";
        case ZDL_DisallowedChangeType_Annotation:
            return "An annotation changed, which the certification forbids";
        case ZDL_DisallowedChangeType_Page:
            return "A page changed";
        // CheckChanges uses this for the catalog and for signed objects that are no form part,
        // annotation or page.
        case ZDL_DisallowedChangeType_Other:
            return "An object changed that the signature covers";
    }
    return "Unknown change";
}

}  // namespace corvan::signatures
