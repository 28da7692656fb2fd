/*
 * Reads and writes PDF signature fields: the signature under V, the lock under Lock and the seed
 * value under SV, plus the AcroForm and Perms entries of the catalog that go with them. A
 * SignatureField comes from Of, which checks an existing field, or from Create, which builds an
 * invisible one; its getters read the document anew at each call. Prepare fills the signature with
 * placeholders, and IsSigned reports false while these remain or a signing is pending. The setters
 * for permissions, lock and seed refuse a signed field, which Clear makes usable again.
 */
#include "signatures/signature_field.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include "forms/field_tree.hpp"
#include "objects/dict_entries.hpp"
#include "objects/number_array.hpp"
#include "runtime/dates.hpp"
#include "runtime/errors.hpp"
#include "runtime/strings.hpp"
#include "security/certificate.hpp"

namespace corvan::signatures {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

namespace {

// The position is the ZDL_SubFilterType value, used in both directions by SubFilterName and
// SubFilterOf, so the order must follow the enum.
constexpr const char* kSubFilters[] = {"adbe.x509.rsa_sha1", "adbe.pkcs7.detached", "adbe.pkcs7.sha1",
                                       "ETSI.CAdES.detached", "ETSI.RFC3161"};
// Indexed by ZDL_FieldPermissions when a lock is written and searched when one is read, so the
// order must follow that enum too.
constexpr const char* kActions[] = {"All", "Include", "Exclude"};
/// Room for byte offsets below 2 GiB, the largest file that the engine writes.
constexpr double kPlaceholder = 2147483647;

// A null handle reads as Null, so a caller can test the kind of a Child result without checking
// for its presence first.
ObjKind KindOf(ZDL_Obj obj) {
    ObjKind kind = ObjKind::Null;
    if (obj) Resolve(obj)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

// Passes a null parent on as null, which lets lookups be chained through entries that may be
// missing.
ZDL_Obj Child(ZDL_Obj parent, const std::string& key) {
    return parent ? ObjNode::ChildOf(Resolve(parent), {key}) : nullptr;
}

// Unlike Child, this and SizeOf do not accept a null handle; callers make sure of the array first.
ZDL_Obj Element(ZDL_Obj array, int index) {
    return ObjNode::ChildOf(Resolve(array), {"", index});
}

size_t SizeOf(ZDL_Obj obj) {
    size_t size = 0;
    Resolve(obj)->Visit([&](ObjCursor& c) { size = c.Size(); });
    return size;
}

// An entry of another kind gives empty text, the same as a missing one.
std::string TextOfEntry(ZDL_Obj dict, const std::string& key) {
    std::string text;
    VisitEntry(dict, key, [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) text = c.Text();
    });
    return text;
}

/// Appends a new dictionary to `array` and gives it.
ZDL_Obj AppendDict(ZDL_Obj array) {
    // The size before the insertion is the index of the new element: in an array of 2 the
    // dictionary goes in at 2 and is fetched from 2.
    const int index = int(SizeOf(array));
    Resolve(array)->Visit([&](ObjCursor& c) { c.Insert(size_t(index), Value::Dict()); });
    return Element(array, index);
}

/// Appends a signature reference dictionary of the transform `method` (DocMDP or FieldMDP) to `references`.
ZDL_Obj AppendReference(ZDL_Obj references, const char* method) {
    const ZDL_Obj reference = AppendDict(references);
    PutEntry(reference, "Type", Value::Name("SigRef"));
    PutEntry(reference, "TransformMethod", Value::Name(method));
    return reference;
}

/// New transform parameters of `reference`, with their /Type and nothing else yet.
ZDL_Obj NewTransformParams(ZDL_Obj reference) {
    PutEntry(reference, "TransformParams", Value::Dict());
    const ZDL_Obj params = Child(reference, "TransformParams");
    PutEntry(params, "Type", Value::Name("TransformParams"));
    return params;
}

/// Writes the transform parameters of a lock into `params`.
void PutLock(ZDL_Obj params, ZDL_FieldPermissions action, const std::vector<std::string>& names) {
    // The action is not checked here. SetLock tests its range beforehand, and Prepare passes one
    // that Lock found in the table.
    PutEntry(params, "Action", Value::Name(kActions[action]));
    // All covers every field, so no Fields array is written and the names are ignored.
    if (action == ZDL_FieldPermissions_All) return;
    PutEntry(params, "Fields", Value::Array());
    const ZDL_Obj fields = Child(params, "Fields");
    Resolve(fields)->Visit([&](ObjCursor& c) {
        for (size_t i = 0; i < names.size(); ++i) c.Insert(i, Value::TextString(names[i]));
    });
}

/// The P value of the DocMDP transform in the Reference array of `signature`, if there is one.
std::optional<int> DocMdpOf(ZDL_Obj signature) {
    const ZDL_Obj references = Child(signature, "Reference");
    if (KindOf(references) != ObjKind::Array) return std::nullopt;
    for (int i = 0, n = int(SizeOf(references)); i < n; ++i) {
        const ZDL_Obj reference = Element(references, i);
        // The first DocMDP reference decides, and any later one is not looked at.
        if (NameEntry(reference, "TransformMethod") != "DocMDP") continue;
        double p = 2;  // the value that ISO 32000 gives an absent P
        VisitEntry(Child(reference, "TransformParams"), "P", [&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Number) p = c.Number();
        });
        // The number is cut to an integer but not limited to the valid levels; DocMdp does that
        // for its callers.
        return int(p);
    }
    return std::nullopt;
}

}  // namespace

const char* SubFilterName(ZDL_SubFilterType type) {
    // The value becomes an array index, so Absent and everything outside the table is refused.
    if (type < 0 || type >= ZDL_SubFilterType_Absent) throw Error("Unknown sub-filter " + std::to_string(int(type)));
    return kSubFilters[type];
}

// The comparison is exact, and a name that is not in the table gives Absent instead of an error.
ZDL_SubFilterType SubFilterOf(const std::string& name) {
    for (int i = 0; i < ZDL_SubFilterType_Absent; ++i) {
        if (name == kSubFilters[i]) return ZDL_SubFilterType(i);
    }
    return ZDL_SubFilterType_Absent;
}

std::optional<int> CertificationLevel(Document& document) {
    const ZDL_Obj perms = DictUnder(Resolve(CatalogOf(document)), "Perms", MakeDict::No);
    // The document counts as certified only through the catalog's Perms; a DocMDP reference inside
    // some signature is not enough.
    const ZDL_Obj signature = Child(perms, "DocMDP");
    if (KindOf(signature) != ObjKind::Dict) return std::nullopt;
    // A certifying signature without a DocMDP reference of its own still certifies, with 2 as its
    // level.
    return DocMdpOf(signature).value_or(2);
}

ZDL_Obj CatalogOf(Document& document) {
    // Root is an entry of the file trailer, which is reached here through number 0.
    const ZDL_Obj root = DictUnder(Resolve(ObjNode::HandleOf(document, 0)), "Root", MakeDict::No);
    if (!root) throw Error("The document has no catalog");
    return root;
}

ZDL_Obj ArrayUnder(ZDL_Obj holder, const std::string& key) {
    // A value of another kind is replaced by an empty array, while an existing array keeps its
    // elements.
    if (KindOf(Child(holder, key)) != ObjKind::Array) PutEntry(holder, key, Value::Array());
    return Child(holder, key);
}

std::vector<FormField> FormFields(Document& document) {
    std::vector<FormField> fields;
    for (const ZDL_Obj field : forms::TerminalFields(document)) {
        // Only signature fields get a type here; all others carry an empty string, which is enough
        // for the comparison with Sig in Of.
        const bool signature = forms::TypeOf(field) == ZDL_FieldType_Signature;
        fields.push_back({Resolve(field)->Number(), forms::FullName(field), signature ? "Sig" : ""});
    }
    return fields;
}

SignatureField SignatureField::Of(const ZDL_DigitalSignatureField* record) {
    if (record == nullptr) throw Error("No signature field was given");
    const auto node = Resolve(record->mp_field_dict_obj);
    auto document = node->Doc();
    // The object number is what identifies the field among the form's fields below, and a direct
    // dictionary has none.
    if (node->Number() <= 0) throw Error("A signature field is an indirect dictionary");
    SignatureField field(document, record->mp_field_dict_obj);
    // Stays false both for a field of another type and for an object that the form does not list.
    bool is_signature = false;
    for (const FormField& known : FormFields(*document)) {
        if (known.number == node->Number()) is_signature = known.type == "Sig";
    }
    if (!is_signature) throw Error("The object is not a signature field of its document's form");
    return field;
}

SignatureField SignatureField::Create(Document& document, const std::string& name) {
    // A period separates the parts of a full field name, so "a.b" would read as field b below a.
    if (name.empty() || name.find('.') != std::string::npos) {
        throw Error("A field name is neither empty nor holds a period");
    }
    // The new field sits at the top of the form, so its own name is also its full name and can be
    // compared directly.
    for (const FormField& known : FormFields(document)) {
        if (known.name == name) throw Error("The document has a field named \"" + name + "\" already");
    }
    engine::PdfFile& file = document.File();
    if (file.PageCount() < 1) throw Error("A signature field needs a page for its widget");
    const int page = file.PageObjectNumber(0);
    // One dictionary serves as both field and widget: FT and T belong to the field, while Subtype,
    // Rect, F and P belong to the annotation.
    const int number = file.CreateObject(Value::Dict());
    const ZDL_Obj field = ObjNode::HandleOf(document, number);
    PutEntry(field, "FT", Value::Name("Sig"));
    PutEntry(field, "T", Value::TextString(name));
    PutEntry(field, "Type", Value::Name("Annot"));
    PutEntry(field, "Subtype", Value::Name("Widget"));
    // A rectangle without area keeps the widget invisible, and HasVisibleAppearance reports false
    // for it.
    PutEntry(field, "Rect", Value::Numbers({0, 0, 0, 0}));
    // The sum of 4 for Print and 128 for Locked.
    PutEntry(field, "F", Value::Number(132));  // printed and locked, as an invisible signature is
    PutEntry(field, "P", Value::Reference(page));
    // The same object is listed twice: in the page's Annots as a widget, and in the form's Fields,
    // without which Of would not find it.
    const ZDL_Obj annots = ArrayUnder(ObjNode::HandleOf(document, page), "Annots");
    Resolve(annots)->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(number)); });
    const ZDL_Obj form = DictUnder(Resolve(CatalogOf(document)), "AcroForm", MakeDict::Indirect);
    const ZDL_Obj fields = ArrayUnder(form, "Fields");
    Resolve(fields)->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(number)); });
    PutEntry(form, "SigFlags", Value::Number(3));  // signatures exist, and saves append
    // The document has to be owned by a shared_ptr already, or shared_from_this throws.
    return SignatureField(document.shared_from_this(), field);
}

ZDL_Obj SignatureField::Signature() const {
    // A V that is not a dictionary counts as no signature, so the getters then find nothing.
    const ZDL_Obj value = Child(m_field, "V");
    return KindOf(value) == ObjKind::Dict ? value : nullptr;
}

ZDL_Obj SignatureField::MakeSignature() {
    if (const ZDL_Obj existing = Signature()) return existing;
    // The dictionary is made indirect because Perms refers to it by object number, and the file
    // tracks pending signings by that number as well.
    const ZDL_Obj made = DictUnder(Resolve(m_field), "V", MakeDict::Indirect);
    PutEntry(made, "Type", Value::Name("Sig"));
    return made;
}

bool SignatureField::IsSigned() const {
    const ZDL_Obj signature = Signature();
    if (!signature || KindOf(Child(signature, "Contents")) != ObjKind::String) return false;
    if (KindOf(Child(signature, "ByteRange")) != ObjKind::Array) return false;
    // A byte range still holding its placeholder waits for its signature.
    const std::vector<ZDL_ByteRange> ranges = ByteRanges();
    // Prepare writes 0, P, P, P, which ByteRanges pairs as (0, P) and (P, P), so the placeholder P
    // = 2147483647 shows up as the first size. A malformed ByteRange makes the call above throw
    // instead of giving false.
    if (ranges.empty() || ranges[0].m_size == uint64_t(kPlaceholder)) return false;
    // A signature still registered for the next save is not yet made, whatever its dictionary
    // holds.
    return !Doc().File().SignsOnSave(Resolve(signature)->Number());
}

std::string SignatureField::TextEntry(const std::string& key) const {
    return TextOfEntry(Signature(), key);
}

void SignatureField::PutTextEntry(const std::string& key, const std::string& text) {
    // Creates the signature dictionary when the field has none, so writing a text entry also gives
    // the field a value.
    PutEntry(MakeSignature(), key, Value::TextString(text));
}

namespace {

/// The value of /Contents in the file's own bytes: the gap that the byte ranges leave, when it is a hexadecimal
/// string under /Contents of the signature dictionary written at `start`; nothing otherwise.
std::optional<std::string> ContentsInFile(std::string_view file, int64_t start,
                                          const std::vector<ZDL_ByteRange>& ranges) {
    // A signature leaves a single gap in the file, which takes exactly two ranges to describe.
    if (start <= 0 || ranges.size() != 2) return std::nullopt;
    // The first size is used as the end of the first range. Ranges (0, 100) and (110, 50) put the
    // gap at bytes 100 to 109: the opening bracket at 100, 8 digits from 101 and the closing
    // bracket at 109, giving 4 bytes.
    const uint64_t open = ranges[0].m_size, close = ranges[1].m_offset;
    // Ensures that the gap lies behind the start, has room for both brackets and ends within the
    // file, so the indexing and the subtraction of 2 below stay in range.
    if (open <= uint64_t(start) || close <= open + 1 || close > file.size()) return std::nullopt;
    if (file[open] != '<' || file[close - 1] != '>') return std::nullopt;
    const std::string_view before = file.substr(size_t(start), size_t(open - start));
    // An endobj before the gap means that the object at `start` has ended, so the gap belongs to a
    // different object.
    if (before.find("endobj") != std::string_view::npos) return std::nullopt;
    // White space may stand between the key and its value, so it is dropped before the key is
    // compared.
    size_t key_end = before.size();
    while (key_end > 0 && std::isspace(uint8_t(before[key_end - 1]))) --key_end;
    if (!before.substr(0, key_end).ends_with("/Contents")) return std::nullopt;
    try {
        return FromHex(file.substr(size_t(open + 1), size_t(close - open - 2)), "The signature's contents");
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

std::string SignatureField::Contents() const {
    std::string bytes;
    VisitEntry(Signature(), "Contents", [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) bytes = c.Bytes();
    });
    engine::PdfFile& file = Doc().File();
    // Without encryption the parsed string is already the value in the file, and no look at the
    // raw bytes is needed.
    if (bytes.empty() || !file.IsEncrypted()) return bytes;
    // A signature's value is never encrypted, yet the engine decrypts it where the dictionary does not say
    // /Type /Sig: the value is then read where the byte ranges leave it out of the signature dictionary's bytes.
    const int number = Resolve(Signature())->Number();
    // A direct signature dictionary has number 0 and is stored inside the field's object, so the
    // search then starts at the field.
    const int64_t start = file.Stored(number != 0 ? number : Resolve(m_field)->Number()).offset;
    // When the gap does not pass the checks, the engine's reading of the string is returned after
    // all.
    return ContentsInFile(file.SavedBytes(), start, ByteRanges()).value_or(bytes);
}

std::vector<std::string> SignatureField::CertEntries() const {
    std::vector<std::string> certificates;
    const auto read = [&](ObjCursor& c) {
        if (c.Kind() != ObjKind::String) throw Error("The signature's Cert holds something else than strings");
        certificates.push_back(c.Bytes());
    };
    const ZDL_Obj entry = Child(Signature(), "Cert");
    if (!entry) return certificates;
    // Cert may be a single string or an array of strings; both go through the same reader, which
    // throws on any other kind.
    if (KindOf(entry) != ObjKind::Array) {
        Resolve(entry)->Visit(read);
        return certificates;
    }
    for (int i = 0, n = int(SizeOf(entry)); i < n; ++i) Resolve(Element(entry, i))->Visit(read);
    return certificates;
}

std::vector<ZDL_ByteRange> SignatureField::ByteRanges() const {
    std::vector<double> numbers;
    const ZDL_Obj array = Child(Signature(), "ByteRange");
    if (KindOf(array) != ObjKind::Array) return {};
    for (int i = 0, n = int(SizeOf(array)); i < n; ++i) {
        Resolve(Element(array, i))->Visit([&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Number) throw Error("The signature's ByteRange holds something else than numbers");
            numbers.push_back(c.Number());
        });
    }
    // The entries are offset and length pairs: 0, 100, 110, 50 become (0, 100) and (110, 50), and
    // an odd count would leave an offset without its length.
    if (numbers.size() % 2 != 0) throw Error("The signature's ByteRange has an odd number of entries");
    std::vector<ZDL_ByteRange> ranges;
    for (size_t i = 0; i < numbers.size(); i += 2) {
        // Checked before the conversion, since turning a negative double into an unsigned integer
        // is undefined.
        if (numbers[i] < 0 || numbers[i + 1] < 0) throw Error("The signature's ByteRange holds a negative number");
        ranges.push_back({uint64_t(numbers[i]), uint64_t(numbers[i + 1])});
    }
    return ranges;
}

ZDL_DocumentPermissions SignatureField::DocMdp() const {
    const auto p = DocMdpOf(Signature());
    if (!p) return ZDL_DocumentPermissions_Unrestricted;
    // Values outside the levels move to the nearest one: 0 becomes 1 and 7 becomes 3.
    return ZDL_DocumentPermissions(std::clamp(*p, 1, 3));
}

std::optional<std::pair<ZDL_FieldPermissions, std::vector<std::string>>> SignatureField::Lock() const {
    const ZDL_Obj lock = DictUnder(Resolve(m_field), "Lock", MakeDict::No);
    if (!lock) return std::nullopt;
    const std::string action = NameEntry(lock, "Action");
    // The position found in kActions is the enum value itself, and 3 means that nothing matched.
    int index = 0;
    while (index < 3 && action != kActions[index]) ++index;
    if (index == 3) throw Error("The field's lock has an unknown action \"" + action + "\"");
    std::vector<std::string> names;
    const ZDL_Obj fields = Child(lock, "Fields");
    // Without a Fields array the list stays empty, and elements that are not strings are skipped.
    if (KindOf(fields) == ObjKind::Array) {
        for (int i = 0, n = int(SizeOf(fields)); i < n; ++i) {
            Resolve(Element(fields, i))->Visit([&](ObjCursor& c) {
                if (c.Kind() == ObjKind::String) names.push_back(c.Text());
            });
        }
    }
    return std::make_pair(ZDL_FieldPermissions(index), names);
}

void SignatureField::Prepare(const std::string& filter, ZDL_SubFilterType sub_filter, size_t reserved, bool certify,
                             const std::string& signer_name) {
    // Refused before anything is written.
    const char* sub_filter_name = SubFilterName(sub_filter);
    // Has to be read before the Reference array is replaced below, or the level stored by
    // SetDocumentPermissions would be lost and 2 written in its place.
    const std::optional<int> permissions = DocMdpOf(Signature());
    const ZDL_Obj signature = MakeSignature();
    PutEntry(signature, "Filter", Value::Name(filter));
    PutEntry(signature, "SubFilter", Value::Name(sub_filter_name));
    PutEntry(signature, "M", Value::String(dates::Format(dates::Now())));
    if (!signer_name.empty()) PutEntry(signature, "Name", Value::TextString(signer_name));
    // The zeros reserve `reserved` bytes of room for the signature value.
    PutEntry(signature, "Contents", Value::String(std::string(reserved, '\0')));
    // IsSigned recognises an unfinished signature by the second number, so the two must stay in
    // step.
    PutEntry(signature, "ByteRange", Value::Numbers({0, kPlaceholder, kPlaceholder, kPlaceholder}));
    // Starting from an empty array keeps references from piling up when the field is prepared
    // again.
    PutEntry(signature, "Reference", Value::Array());
    const ZDL_Obj references = Child(signature, "Reference");
    const ZDL_Obj catalog = CatalogOf(Doc());
    // However the field was made, its form says that it holds signatures and that saves append.
    const ZDL_Obj form = DictUnder(Resolve(catalog), "AcroForm", MakeDict::Indirect);
    double sig_flags = 0;
    VisitEntry(form, "SigFlags", [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::Number) sig_flags = c.Number();
    });
    // Existing flags are kept and the lowest two added: 4 becomes 7, and a missing entry becomes
    // 3.
    PutEntry(form, "SigFlags", Value::Number(int(sig_flags) | 3));
    if (certify) {
        const ZDL_Obj params = NewTransformParams(AppendReference(references, "DocMDP"));
        PutEntry(params, "P", Value::Number(permissions.value_or(2)));
        PutEntry(params, "V", Value::Name("1.2"));
        const ZDL_Obj perms = DictUnder(Resolve(catalog), "Perms", MakeDict::Direct);
        // This entry is what makes the signature a certification for IsCertification and
        // CertificationLevel.
        PutEntry(perms, "DocMDP", Value::Reference(Resolve(signature)->Number()));
    }
    // The field's lock is copied into the signature as a FieldMDP reference, so the signature
    // itself states which fields it locks.
    if (const auto lock = Lock()) {
        const ZDL_Obj params = NewTransformParams(AppendReference(references, "FieldMDP"));
        PutLock(params, lock->first, lock->second);
        PutEntry(params, "V", Value::Name("1.2"));
    }
}

void SignatureField::Clear() {
    const ZDL_Obj signature = Signature();
    if (!signature) return;
    const int number = Resolve(signature)->Number();
    // Withdraws a signing that may still be registered for this dictionary, before the entries it
    // relies on are erased.
    Doc().File().SignOnSave(number, nullptr);
    const ZDL_Obj perms = DictUnder(Resolve(CatalogOf(Doc())), "Perms", MakeDict::No);
    // The certification entry goes only when it leads to this very signature; that of another
    // field stays.
    if (const ZDL_Obj docmdp = Child(perms, "DocMDP"); docmdp && Resolve(docmdp)->Number() == number) {
        Resolve(perms)->Visit([](ObjCursor& c) { c.Erase("DocMDP"); });
    }
    // Nothing refers to the dictionary any more; it keeps no trace of the signing either.
    Resolve(signature)->Visit([](ObjCursor& c) {
        for (const std::string& key : c.Keys()) {
            if (key != "Type") c.Erase(key);
        }
    });
    // Only the value is taken from the field. Its lock, seed value and widget remain, so it can be
    // signed again.
    Resolve(m_field)->Visit([](ObjCursor& c) { c.Erase("V"); });
}

void SignatureField::RequireUnsigned() const {
    if (IsSigned()) throw Error("The field is signed already: clear its signature first");
}

void SignatureField::RequireNoOtherSigning() const {
    const ZDL_Obj signature = Signature();
    const bool own = signature && Doc().File().SignsOnSave(Resolve(signature)->Number());
    // A signing registered for this field may be replaced: one pending and its own gives 1 > 1,
    // which passes, while one pending for another field gives 1 > 0 and throws.
    if (Doc().File().PendingSignatures() > (own ? 1 : 0)) {
        throw Error("The next save signs another field already: save before signing this one");
    }
}

void SignatureField::SetDocumentPermissions(ZDL_DocumentPermissions permissions) {
    // Unrestricted is not accepted here, and the range is tested before anything is written.
    if (permissions < ZDL_DocumentPermissions_NoChanges ||
        permissions > ZDL_DocumentPermissions_AnnotatingFormFillingAndSigning) {
        throw Error("Unknown document permissions " + std::to_string(int(permissions)));
    }
    RequireUnsigned();
    // This may create the signature dictionary, yet the field still counts as unsigned because it
    // has no Contents.
    const ZDL_Obj references = ArrayUnder(MakeSignature(), "Reference");
    ZDL_Obj reference = nullptr;
    // An existing DocMDP reference is reused, so setting the permissions twice changes P in place
    // instead of adding a second reference.
    for (int i = 0, n = int(SizeOf(references)); i < n && !reference; ++i) {
        if (NameEntry(Element(references, i), "TransformMethod") == "DocMDP") reference = Element(references, i);
    }
    if (!reference) reference = AppendReference(references, "DocMDP");
    const ZDL_Obj params = DictUnder(Resolve(reference), "TransformParams", MakeDict::Direct);
    PutEntry(params, "Type", Value::Name("TransformParams"));
    PutEntry(params, "P", Value::Number(int(permissions)));
    PutEntry(params, "V", Value::Name("1.2"));
}

void SignatureField::SetLock(ZDL_FieldPermissions action, const std::vector<std::string>& names) {
    if (action < ZDL_FieldPermissions_All || action > ZDL_FieldPermissions_Exclude) {
        throw Error("Unknown field permission action " + std::to_string(int(action)));
    }
    RequireUnsigned();
    // A fresh dictionary replaces any earlier lock, so old field names do not linger when the new
    // action is All.
    PutEntry(m_field, "Lock", Value::Dict());
    const ZDL_Obj lock = Child(m_field, "Lock");
    PutEntry(lock, "Type", Value::Name("SigFieldLock"));
    PutLock(lock, action, names);
}

namespace {

// Indexed by ZDL_DigestAlgorithm, so the order must follow the enum.
constexpr const char* kDigestMethods[] = {"SHA1", "SHA256", "SHA384", "SHA512", "RIPEMD160"};
// Flag bits are counted from 1, so bit 2 has the value 2 and bit 7 the value 64; a seed value that
// requires both holds 66.
constexpr int kSubFilterRequired = 1 << 1;  // Ff bit 2 of a seed value
constexpr int kDigestRequired = 1 << 6;     // Ff bit 7

/// The flags of the field's seed value, 0 when it has none.
int SeedFlags(ZDL_Obj field) {
    const ZDL_Obj seed = DictUnder(Resolve(field), "SV", MakeDict::No);
    double flags = 0;
    if (seed) {
        VisitEntry(seed, "Ff", [&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Number) flags = c.Number();
        });
    }
    return int(flags);
}

/// Puts `name` as the only element of the array `key` of the field's seed value, and sets or clears `flag`.
void PutSeed(ZDL_Obj field, const std::string& key, const std::string& name, int flag, bool mandatory) {
    const ZDL_Obj seed = DictUnder(Resolve(field), "SV", MakeDict::Direct);
    PutEntry(seed, "Type", Value::Name("SV"));
    // The earlier list is dropped, so the field ends up with a single choice.
    PutEntry(seed, key, Value::Array());
    Resolve(Child(seed, key))->Visit([&](ObjCursor& c) { c.Insert(0, Value::Name(name)); });
    // Only the given flag changes. With flags at 2, a mandatory digest gives 66, and making it
    // optional again gives back 2.
    const int set = mandatory ? SeedFlags(field) | flag : SeedFlags(field) & ~flag;
    PutEntry(seed, "Ff", Value::Number(set));
}

std::string FirstSeed(ZDL_Obj field, const std::string& key) {
    const ZDL_Obj seed = DictUnder(Resolve(field), "SV", MakeDict::No);
    const ZDL_Obj array = Child(seed, key);
    // A missing, empty or malformed list gives an empty name, which the callers take as no wish.
    // Of a longer list only the first name is read.
    if (KindOf(array) != ObjKind::Array || SizeOf(array) == 0) return {};
    std::string name;
    Resolve(Element(array, 0))->Visit([&](ObjCursor& c) {
        if (c.Kind() == ObjKind::Name) name = c.Name();
    });
    return name;
}

}  // namespace

void SignatureField::SetSeedSubFilter(ZDL_SubFilterType type, bool mandatory) {
    RequireUnsigned();
    // SubFilterName throws on an unknown type before PutSeed has touched the field.
    PutSeed(m_field, "SubFilter", SubFilterName(type), kSubFilterRequired, mandatory);
}

void SignatureField::SetSeedDigest(ZDL_DigestAlgorithm algorithm, bool mandatory) {
    RequireUnsigned();
    security::DigestOf(algorithm);
    // The algorithm is used as an index and so must be one of the five in the table.
    PutSeed(m_field, "DigestMethod", kDigestMethods[algorithm], kDigestRequired, mandatory);
}

std::optional<ZDL_SubFilterType> SignatureField::SeedSubFilter() const {
    const std::string name = FirstSeed(m_field, "SubFilter");
    if (name.empty()) return std::nullopt;
    const ZDL_SubFilterType type = SubFilterOf(name);
    // An unknown name is an error and not an empty result, since the latter would look as if the
    // field asked for nothing.
    if (type == ZDL_SubFilterType_Absent) throw Error("The field asks for an unknown sub-filter " + name);
    return type;
}

bool SignatureField::SeedSubFilterRequired() const {
    // Looks at the flag alone, whether or not the seed value names a sub-filter.
    return (SeedFlags(m_field) & kSubFilterRequired) != 0;
}

std::optional<ZDL_DigestAlgorithm> SignatureField::SeedDigest() const {
    const std::string name = FirstSeed(m_field, "DigestMethod");
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < 5; ++i) {
        if (name == kDigestMethods[i]) return ZDL_DigestAlgorithm(i);
    }
    throw Error("The field asks for an unknown digest method " + name);
}

bool SignatureField::IsCertification() const {
    const ZDL_Obj signature = Signature();
    if (!signature) return false;
    const ZDL_Obj perms = DictUnder(Resolve(CatalogOf(Doc())), "Perms", MakeDict::No);
    const ZDL_Obj docmdp = Child(perms, "DocMDP");
    // The two are the same signature when their object numbers agree, the test that Clear uses as
    // well.
    return docmdp && Resolve(docmdp)->Number() == Resolve(signature)->Number();
}

bool SignatureField::HasVisibleAppearance() const {
    // The widget may be the field's own dictionary or a kid of it.
    for (const ZDL_Obj widget : forms::Widgets(m_field)) {
        const ZDL_Obj rect = Child(widget, "Rect");
        // A widget without a proper rectangle is passed over, and another widget of the field can
        // still count.
        if (KindOf(rect) != ObjKind::Array || SizeOf(rect) != 4) continue;
        const std::vector<double> box = ReadNumbers(*Resolve(rect), 4);
        // Inequality is enough because the corners may come in either order; 10, 10, 10, 50 has no
        // width and so no area.
        const bool has_area = box[0] != box[2] && box[1] != box[3];
        // Both are needed: a widget with area but no appearance dictionary does not count as
        // visible.
        if (has_area && DictUnder(Resolve(widget), "AP", MakeDict::No) != nullptr) return true;
    }
    return false;
}

}  // namespace corvan::signatures
