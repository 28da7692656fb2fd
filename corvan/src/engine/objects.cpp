/*
 * Reads and edits objects through a cursor, which walks from a numbered object or the trailer down
 * a list of steps. Resolve keeps plain engine pointers to the object found and to its container,
 * and the numbers of the indirect objects that hold them. Those pointers are good only under the
 * file's mutex, which the Visit methods hold while their body runs. An edit checks its target,
 * stores or removes a value and ends in Changed, which records the holders and walks the address
 * again, since the edit may have replaced what the pointers named.
 */
#include "engine/objects.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/object_copy.hpp"
#include "engine/object_printer.hpp"
#include "engine/pdf_file_impl.hpp"
#include "runtime/unicode.hpp"

namespace corvan::engine {

namespace {

/// The name object that is the key `key` of `dict`, or null.
pdf_obj* KeyObject(fz_context* ctx, pdf_obj* dict, const char* key) {
    // The name returned still belongs to the dictionary; the caller gets no reference of its own
    // to drop.
    for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i) {
        pdf_obj* name = pdf_dict_get_key(ctx, dict, i);
        if (std::strcmp(pdf_to_name(ctx, name), key) == 0) return name;
    }
    return nullptr;
}

void AppendBytes(fz_context* ctx, void* buffer, const unsigned char* data, size_t size) {
    fz_append_data(ctx, static_cast<fz_buffer*>(buffer), data, size);
}

/// Whether `container` has the place that `step` names, a null value in it included.
bool HasPlace(fz_context* ctx, pdf_obj* container, const ObjStep& step) {
    // An index of 0 or more means an array element, and a negative one means that the key counts.
    if (step.index >= 0) return pdf_is_array(ctx, container) && step.index < pdf_array_len(ctx, container);
    const char* key = step.key.c_str();
    return pdf_is_dict(ctx, container) &&
           (pdf_dict_gets(ctx, container, key) != nullptr || KeyObject(ctx, container, key) != nullptr);
}

}  // namespace

void RequireStorable(double number) {
    constexpr double kLimit = 0x1p63;
    // Tested after rounding to float, since rounding can reach the limit: 9223372036854775000 is
    // below 2^63 as a double but becomes 2^63 as a float, and is refused.
    if (!std::isfinite(number) || !(std::fabs(double(float(number))) < kLimit))
        throw Error("A number to store must be finite and of magnitude below 2^63");
}

ObjCursor::ObjCursor(fz_context* ctx, pdf_document* pdf, PdfFile::Impl& file, ObjAddress address)
    : m_ctx(ctx), m_pdf(pdf), m_file(file), m_address(std::move(address)) {
    if (!Resolve()) throw Error("The object is no longer in its document");
}

ObjCursor::ObjCursor(fz_context* ctx, pdf_document* pdf, PdfFile::Impl& file, ObjAddress address, std::nothrow_t)
    : m_ctx(ctx), m_pdf(pdf), m_file(file), m_address(std::move(address)) {
    // A missing place is only noted here, and m_obj is then null; the caller has to ask Present
    // before using the cursor.
    m_present = Resolve();
}

// Follows the steps and tracks which indirect object holds the current place. Take the address 5,
// /Kids, 0, where object 5 has /Kids 6 0 R and the first element of array 6 is 7 0 R. The first
// step finds its place in object 5, the second moves the holder to 6, and the end of the walk
// moves it to 7. The result is m_holder 7 and m_parent_holder 6; were the element direct, both
// would be 6.
bool ObjCursor::Resolve() {
    bool missing = false;
    Call([&](fz_context* ctx) {
        pdf_obj* obj = nullptr;
        if (m_address.number == 0) {
            obj = pdf_trailer(ctx, m_pdf);
        } else if (m_address.number > 0 && m_address.number < pdf_xref_len(ctx, m_pdf) &&
                   IsInUse(ctx, m_pdf, m_address.number)) {
            // A free object reads as null, as ISO 32000 asks; the engine stores an indirect null as a free one.
            // The cross-reference table keeps the loaded object, so the pointer stays good under the mutex.
            obj = pdf_load_object(ctx, m_pdf, m_address.number);
            pdf_drop_obj(ctx, obj);
        }
        pdf_obj* parent = nullptr;
        int holder = m_address.number;
        int parent_holder = holder;
        // The engine's null is a null pointer, so a step finds its place by the key or the index.
        for (const ObjStep& step : m_address.steps) {
            // `obj` is still unresolved at this point, so a reference shows the number of the
            // object that the next step enters. Resolving it first would lose that number.
            if (obj && pdf_is_indirect(ctx, obj)) holder = pdf_to_num(ctx, obj);
            parent_holder = holder;
            parent = obj ? pdf_resolve_indirect(ctx, obj) : nullptr;
            missing = !HasPlace(ctx, parent, step);
            if (missing) break;
            // A step marked key_name stops at the key itself, as a name object, and not at its
            // value.
            obj = step.key_name    ? KeyObject(ctx, parent, step.key.c_str())
                  : step.index < 0 ? pdf_dict_gets(ctx, parent, step.key.c_str())
                                   : pdf_array_get(ctx, parent, step.index);
        }
        if (obj && !missing && pdf_is_indirect(ctx, obj)) holder = pdf_to_num(ctx, obj);
        m_obj = obj && !missing ? pdf_resolve_indirect(ctx, obj) : nullptr;
        m_parent = parent;
        m_holder = holder;
        m_parent_holder = parent_holder;
        // Without steps only an absent trailer counts as missing. A number that is free or outside
        // the table is present and reads as null, but a step below it fails in HasPlace.
        missing = missing || (m_address.steps.empty() && m_address.number == 0 && !m_obj);
    });
    return !missing;
}

ObjKind ObjCursor::Kind() const {
    ObjKind kind = ObjKind::Null;
    Call([&](fz_context* ctx) {
        pdf_obj* o = m_obj;
        if (pdf_is_bool(ctx, o))
            kind = ObjKind::Bool;
        else if (pdf_is_number(ctx, o))
            kind = ObjKind::Number;
        else if (pdf_is_string(ctx, o))
            kind = ObjKind::String;
        else if (pdf_is_name(ctx, o))
            kind = ObjKind::Name;
        else if (pdf_is_array(ctx, o))
            kind = ObjKind::Array;
        else if (pdf_is_dict(ctx, o)) {
            kind =
                IsIndirect() && pdf_obj_num_is_stream(ctx, m_pdf, m_address.number) ? ObjKind::Stream : ObjKind::Dict;
        }
    });
    return kind;
}

void ObjCursor::RequireKind(ObjKind kind, const char* what) const {
    // An exact match: a Stream does not pass as a Dict, so the edits that accept both test Kind
    // themselves.
    if (Kind() != kind) throw Error(std::string("The object is not ") + what);
}

bool ObjCursor::Bool() const {
    RequireKind(ObjKind::Bool, "a boolean");
    bool value = false;
    Call([&](fz_context* ctx) { value = pdf_to_bool(ctx, m_obj); });
    return value;
}

double ObjCursor::Number() const {
    RequireKind(ObjKind::Number, "a number");
    double value = 0;
    Call([&](fz_context* ctx) { value = m_file.NumberValue(ctx, m_obj); });
    return value;
}

std::string ObjCursor::Bytes() const {
    RequireKind(ObjKind::String, "a string");
    const char* data = nullptr;
    size_t size = 0;
    Call([&](fz_context* ctx) {
        data = pdf_to_str_buf(ctx, m_obj);
        size = pdf_to_str_len(ctx, m_obj);
    });
    // Copied by length, because a PDF string may contain zero bytes.
    return std::string(data, size);
}

std::string ObjCursor::Text() const {
    RequireKind(ObjKind::String, "a string");
    const char* text = nullptr;
    // Gives the string decoded to UTF-8, where Bytes gives it as stored.
    Call([&](fz_context* ctx) { text = pdf_to_text_string(ctx, m_obj); });
    return text;
}

std::string ObjCursor::Name() const {
    RequireKind(ObjKind::Name, "a name");
    const char* name = nullptr;
    Call([&](fz_context* ctx) { name = pdf_to_name(ctx, m_obj); });
    return name;
}

size_t ObjCursor::Size() const {
    size_t size = 0;
    Call([&](fz_context* ctx) {
        // Entries of a dictionary or elements of an array; for a scalar or null the engine reports
        // a length of 0.
        size = size_t(pdf_is_array(ctx, m_obj) ? pdf_array_len(ctx, m_obj) : pdf_dict_len(ctx, m_obj));
    });
    return size;
}

// Indirect objects are compared by number, so two with the same content under different numbers
// are unequal, and an indirect one never equals a direct one. Two direct values are compared by
// content.
bool ObjCursor::Equals(const ObjCursor& other) const {
    if (IsIndirect() || other.IsIndirect())
        return IsIndirect() == other.IsIndirect() && m_address.number == other.m_address.number;
    bool equal = false;
    Call([&](fz_context* ctx) { equal = pdf_objcmp(ctx, m_obj, other.m_obj) == 0; });
    return equal;
}

// Reports what stands at the place without following it. No value means that there is no such
// place, while a null that is present gives a direct child.
std::optional<Child> ObjCursor::ChildAt(const ObjStep& step) const {
    std::optional<Child> child;
    Call([&](fz_context* ctx) {
        if (!HasPlace(ctx, m_obj, step)) return;
        pdf_obj* value = step.key_name    ? KeyObject(ctx, m_obj, step.key.c_str())
                         : step.index < 0 ? pdf_dict_gets(ctx, m_obj, step.key.c_str())
                                          : pdf_array_get(ctx, m_obj, step.index);
        if (pdf_is_indirect(ctx, value)) {
            child = Child{true, pdf_to_num(ctx, value)};
        } else {
            child = Child{false, 0};
        }
    });
    return child;
}

std::optional<size_t> ObjCursor::FindReference(int number) const {
    std::optional<size_t> found;
    Call([&](fz_context* ctx) {
        if (!pdf_is_array(ctx, m_obj)) return;
        for (int i = 0, count = pdf_array_len(ctx, m_obj); i < count; ++i) {
            pdf_obj* element = pdf_array_get(ctx, m_obj, i);
            // The number is read from the reference itself, so no element is loaded. The first
            // match wins, and direct elements are passed over.
            if (pdf_is_indirect(ctx, element) && pdf_to_num(ctx, element) == number) {
                found = size_t(i);
                return;
            }
        }
    });
    return found;
}

std::string ObjCursor::KeyAt(size_t index) const {
    const char* key = nullptr;
    Call([&](fz_context* ctx) { key = pdf_to_name(ctx, pdf_dict_get_key(ctx, m_obj, int(index))); });
    return key ? key : "";
}

std::vector<std::string> ObjCursor::Keys() const {
    // The kind has to be tested because Size also counts the elements of an array, which have no
    // keys.
    std::vector<std::string> keys(Kind() == ObjKind::Dict || Kind() == ObjKind::Stream ? Size() : 0);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = KeyAt(i);
    return keys;
}

std::string ObjCursor::PdfText() const {
    char* printed = nullptr;
    size_t length = 0;
    // Given no buffer, the engine allocates the text itself; it is freed below once it has been
    // copied.
    Call([&](fz_context* ctx) { printed = pdf_sprint_obj(ctx, nullptr, 0, &length, m_obj, 0, 1); });
    std::string text(printed, length);
    fz_free(Context(), printed);
    return text;
}

std::string ObjCursor::SavedText() const {
    std::string text;
    // Uses the printer of a save with the recorded doubles, but without the file's own spellings:
    // a real that the file writes as 1.50 appears here as 1.5.
    Call([&](fz_context* ctx) { AppendObject(ctx, text, m_obj, {.exact_reals = &m_file.exact_reals}); });
    return text;
}

size_t ObjCursor::RawStreamLength() const {
    RequireKind(ObjKind::Stream, "a stream");
    size_t length = 0;
    const int number = m_address.number;
    Call([&](fz_context* ctx) {
        // The length is measured on the loaded data and not taken from /Length, so asking for it
        // costs a full load of the stream.
        fz_buffer* data = pdf_load_raw_stream_number(ctx, m_pdf, number);
        length = data->len;
        fz_drop_buffer(ctx, data);
        // The engine gives the data decrypted; a file that encrypts it holds it longer, as StreamData gives it.
        pdf_crypt* crypt = CryptFor(ctx, m_pdf, number);
        if (crypt)
            length = size_t(pdf_encrypted_len(ctx, crypt, number, XrefGeneration(ctx, m_pdf, number), int(length)));
    });
    return length;
}

std::string ObjCursor::StreamData(bool decoded, bool decrypted) const {
    RequireKind(ObjKind::Stream, "a stream");
    const int number = m_address.number;
    fz_buffer* data = nullptr;
    Call([&](fz_context* ctx) {
        // There are three forms: filters undone; filters kept but decrypted; or, with both flags
        // false, encrypted again as the file holds it. `decrypted` makes no difference when
        // `decoded` is set.
        data = decoded ? pdf_load_stream_number(ctx, m_pdf, number) : pdf_load_raw_stream_number(ctx, m_pdf, number);
        pdf_crypt* crypt = decoded || decrypted ? nullptr : CryptFor(ctx, m_pdf, number);
        if (!crypt) return;
        fz_buffer* plain = data;
        // Cleared so that `data` and `plain` never name the same buffer. If the allocation below
        // fails, fz_always drops `plain` and fz_catch drops a null, where otherwise the buffer
        // would be dropped twice.
        data = nullptr;
        fz_try(ctx) {
            const int generation = XrefGeneration(ctx, m_pdf, number);
            data = fz_new_buffer(ctx, pdf_encrypted_len(ctx, crypt, number, generation, plain->len));
            pdf_encrypt_data(ctx, crypt, number, generation, AppendBytes, data, plain->data, plain->len);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, plain);
        }
        fz_catch(ctx) {
            fz_drop_buffer(ctx, data);
            fz_rethrow(ctx);
        }
    });
    std::string bytes(reinterpret_cast<const char*>(data->data), data->len);
    fz_drop_buffer(Context(), data);
    return bytes;
}

// Gives a new object whose reference the caller must drop or hand on. The numbers are checked
// before anything is allocated, so a refused one leaves nothing behind.
pdf_obj* ObjCursor::Made(const Value& value) const {
    if (value.kind == ObjKind::Number) RequireStorable(value.number);
    for (double n : value.numbers) RequireStorable(n);
    pdf_obj* made = nullptr;
    Call([&](fz_context* ctx) {
        // A reference goes before the kind, which is then ignored.
        if (value.reference > 0) {
            made = pdf_new_indirect(ctx, m_pdf, value.reference, 0);
            return;
        }
        switch (value.kind) {
            case ObjKind::Bool:
                made = value.flag ? PDF_TRUE : PDF_FALSE;
                break;
            case ObjKind::Number:
                made = m_file.NewNumber(ctx, value.number);
                break;
            case ObjKind::String:
                // A text string is passed as UTF-8 and ends at its first zero byte, while plain
                // bytes are passed with their length and may contain zeros.
                made = value.text_string ? pdf_new_text_string(ctx, value.text.c_str())
                                         : pdf_new_string(ctx, value.text.data(), value.text.size());
                break;
            case ObjKind::Name:
                made = pdf_new_name(ctx, value.text.c_str());
                break;
            case ObjKind::Array:
                made = pdf_new_array(ctx, m_pdf, std::max(4, int(value.numbers.size())));
                fz_try(ctx) {
                    // pdf_array_push_drop takes over the new number even when it fails, so only
                    // the array is left for the catch to drop.
                    for (double n : value.numbers) pdf_array_push_drop(ctx, made, m_file.NewNumber(ctx, n));
                }
                fz_catch(ctx) {
                    pdf_drop_obj(ctx, made);
                    fz_rethrow(ctx);
                }
                break;
            case ObjKind::Dict:
                made = pdf_new_dict(ctx, m_pdf, 4);
                break;
            default:
                // Values of kind Null and Stream end up here; Made attaches no stream data, which
                // is the work of SetStreamData.
                made = PDF_NULL;
                break;
        }
    });
    return made;
}

pdf_obj* ObjCursor::CopyOf(const ObjCursor& source) const {
    const bool same_file = source.m_pdf == m_pdf;
    if (source.IsIndirect()) {
        if (!same_file) throw Error("The object belongs to another document; import it into this one first");
        // An indirect source is shared through a reference and not duplicated, so a later change
        // to it shows in both places.
        return Made(Value::Reference(source.m_address.number));
    }
    pdf_obj* copy = nullptr;
    // A direct container records one parent, so a second place gets a copy of it. A value from another document
    // or a free-standing one crosses only if it refers to no indirect object.
    Call([&](fz_context* ctx) {
        NoReferences referrer;
        copy = same_file ? pdf_deep_copy_obj(ctx, source.m_obj) : CopyValue(ctx, source.m_obj, m_pdf, referrer);
    });
    return copy;
}

void ObjCursor::RequireCopyable(const ObjCursor& source) const {
    if (source.m_pdf == m_pdf) return;
    // A trial run: CopyOf throws if the value cannot cross, and the copy is dropped at once.
    // Within one document nothing needs testing.
    pdf_obj* copy = CopyOf(source);
    Call([&](fz_context* ctx) { pdf_drop_obj(ctx, copy); });
}

void ObjCursor::Changed() {
    // What changed is the object's own value or its place in its container; both holders are recorded.
    m_file.Changed(m_holder);
    // In the walk shown at Resolve, objects 7 and 6 are both recorded; when one object holds both
    // the value and its place, it is recorded once.
    if (m_parent_holder != m_holder) m_file.Changed(m_parent_holder);
    // Needed before the cursor is used again, because the edit may have freed the object that
    // m_obj points to.
    if (!Resolve()) throw Error("The object is no longer in its document");
}

// Writes to one of three targets: a whole numbered object, a dictionary entry or an array element.
// If the place held a reference, the reference itself is overwritten in the container, and the
// object it named keeps its content.
void ObjCursor::Replace(const Value& value) {
    const bool in_parent = !m_address.steps.empty();
    if (in_parent && m_address.steps.back().key_name) throw Error("The key of an entry cannot be set; rename it");
    pdf_obj* made = Made(value);
    if (!in_parent && m_address.number == 0) {
        // `made` already exists when the trailer is refused, so it has to be released before the
        // throw.
        Call([&](fz_context* ctx) { pdf_drop_obj(ctx, made); });
        throw Error("The trailer cannot be replaced");
    }
    Call([&](fz_context* ctx) {
        fz_try(ctx) {
            const ObjStep& step = in_parent ? m_address.steps.back() : ObjStep{};
            if (!in_parent) {
                pdf_update_object(ctx, m_pdf, m_address.number, made);
            } else if (step.index < 0) {
                pdf_dict_puts(ctx, m_parent, step.key.c_str(), made);
            } else {
                pdf_array_put(ctx, m_parent, step.index, made);
            }
        }
        fz_always(ctx) {
            // The container or the table holds a reference of its own by now, so ours is dropped
            // on success and on failure alike.
            pdf_drop_obj(ctx, made);
        }
        fz_catch(ctx) {
            // Without this the error would end here and Changed would record an edit that did not
            // happen.
            fz_rethrow(ctx);
        }
    });
    Changed();
}

// Adds the entry, or replaces the value if the key is there already.
void ObjCursor::Put(const std::string& key, const Value& value) {
    if (Kind() != ObjKind::Dict && Kind() != ObjKind::Stream) throw Error("The object is not a dictionary");
    if (key.empty()) throw Error("A dictionary key must not be empty");
    pdf_obj* made = Made(value);
    Call([&](fz_context* ctx) {
        fz_try(ctx) {
            pdf_dict_puts(ctx, m_obj, key.c_str(), made);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, made);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    Changed();
}

void ObjCursor::PutCopy(const std::string& key, const ObjCursor& source) {
    if (Kind() != ObjKind::Dict && Kind() != ObjKind::Stream) throw Error("The object is not a dictionary");
    if (key.empty()) throw Error("A dictionary key must not be empty");
    // The copy is finished before the dictionary is touched, so a direct value taken from inside
    // this same dictionary cannot end up containing itself.
    pdf_obj* copy = CopyOf(source);
    Call([&](fz_context* ctx) {
        fz_try(ctx) {
            pdf_dict_puts(ctx, m_obj, key.c_str(), copy);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, copy);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    Changed();
}

void ObjCursor::Erase(const std::string& key) {
    if (Kind() != ObjKind::Dict && Kind() != ObjKind::Stream) throw Error("The object is not a dictionary");
    // Erasing an absent key is no error, but the object is recorded as changed all the same.
    Call([&](fz_context* ctx) { pdf_dict_dels(ctx, m_obj, key.c_str()); });
    Changed();
}

void ObjCursor::Insert(size_t index, const Value& value) {
    RequireKind(ObjKind::Array, "an array");
    // An index equal to the size is allowed and appends: an array of 3 takes indices 0 to 3.
    if (index > Size()) throw Error("The index " + std::to_string(index) + " is beyond the array's end");
    pdf_obj* made = Made(value);
    // pdf_array_insert_drop takes over `made` even when it fails, so there is no drop and no try
    // block here, unlike in Put.
    Call([&](fz_context* ctx) { pdf_array_insert_drop(ctx, m_obj, made, int(index)); });
    Changed();
}

void ObjCursor::InsertCopy(size_t index, const ObjCursor& source) {
    RequireKind(ObjKind::Array, "an array");
    if (index > Size()) throw Error("The index " + std::to_string(index) + " is beyond the array's end");
    pdf_obj* copy = CopyOf(source);
    Call([&](fz_context* ctx) { pdf_array_insert_drop(ctx, m_obj, copy, int(index)); });
    Changed();
}

void ObjCursor::EraseAt(size_t index) {
    RequireKind(ObjKind::Array, "an array");
    // Stricter than in Insert, since an element must exist: an array of 3 takes 0 to 2. The
    // elements after it move down by one, so addresses that name them by index then mean their
    // neighbours.
    if (index >= Size()) throw Error("The index " + std::to_string(index) + " is beyond the array's end");
    Call([&](fz_context* ctx) { pdf_array_delete(ctx, m_obj, int(index)); });
    Changed();
}

bool ObjCursor::Rename(const std::string& from, const std::string& to) {
    if (Kind() != ObjKind::Dict && Kind() != ObjKind::Stream) throw Error("The object is not a dictionary");
    if (to.empty()) throw Error("A dictionary key must not be empty");
    bool present = false, taken = false;
    Call([&](fz_context* ctx) {
        present = pdf_dict_gets(ctx, m_obj, from.c_str()) != nullptr;
        taken = pdf_dict_gets(ctx, m_obj, to.c_str()) != nullptr;
    });
    // False means that nothing was changed, either because `from` has no value or because `to` is
    // in use. Renaming a present key to itself succeeds without recording a change.
    if (!present || (taken && from != to)) return false;
    if (from == to) return true;
    Call([&](fz_context* ctx) {
        // An extra reference keeps the value alive whichever of the two entries goes.
        pdf_obj* value = pdf_keep_obj(ctx, pdf_dict_gets(ctx, m_obj, from.c_str()));
        fz_try(ctx) {
            // Stored under the new key before the old one is deleted, so a failure to store leaves
            // the old entry in place.
            pdf_dict_puts(ctx, m_obj, to.c_str(), value);
            pdf_dict_dels(ctx, m_obj, from.c_str());
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, value);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    Changed();
    return true;
}

// Replaces the data of a stream, or turns a plain dictionary into one. The bytes must already be
// encoded with `filters`; they are only labelled here, not encoded.
void ObjCursor::SetStreamData(const uint8_t* bytes, size_t size, const std::vector<std::string>& filters) {
    const ObjKind kind = Kind();
    if (!IsIndirect() || (kind != ObjKind::Dict && kind != ObjKind::Stream))
        throw Error("Only an indirect dictionary or stream can hold stream data");
    for (const std::string& name : filters) {
        if (name.empty()) throw Error("A filter of the stream has no name");
    }
    Call([&](fz_context* ctx) {
        // The bytes are copied, so the caller's memory need not outlive the call.
        fz_buffer* data = fz_new_buffer_from_copied_data(ctx, bytes, size);
        pdf_obj* ref = nullptr;
        pdf_obj* names = nullptr;
        // Both pointers change inside fz_try, which is built on setjmp; unmarked, they could hold
        // stale values in fz_always after an error, and the drops would miss what was made.
        fz_var(ref);
        fz_var(names);
        fz_try(ctx) {
            ref = pdf_new_indirect(ctx, m_pdf, m_address.number, 0);
            // One filter is written as a bare name, several as an array in the order in which a
            // reader undoes them.
            if (filters.size() == 1) {
                names = pdf_new_name(ctx, filters.front().c_str());
            } else if (!filters.empty()) {
                names = pdf_new_array(ctx, m_pdf, int(filters.size()));
                for (const std::string& name : filters) pdf_array_push_name(ctx, names, name.c_str());
            }
            // Unencoded data: the engine drops /Filter and /DecodeParms; it sets /Length either way.
            pdf_update_stream(ctx, m_pdf, ref, data, names != nullptr);
            if (names) {
                pdf_dict_put(ctx, ref, PDF_NAME(Filter), names);
                // The old parameters described the old encoding and would mislead a reader of the
                // new data.
                pdf_dict_del(ctx, ref, PDF_NAME(DecodeParms));
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, names);
            pdf_drop_obj(ctx, ref);
            fz_drop_buffer(ctx, data);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    // Images and fonts decoded from the old data stay in the engine's store, keyed by the unchanged dictionary.
    fz_empty_store(Context());
    Changed();
}

StoredObject PdfFile::Stored(int number) {
    StoredObject stored;
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) {
        // Number 0 and numbers beyond the table keep the default answer.
        if (number <= 0 || number >= pdf_xref_len(ctx, pdf)) return;
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
        stored.in_use = entry->type == 'n' || entry->type == 'o';
        stored.loaded = entry->obj != nullptr;
        // For an object inside an object stream the engine uses this field for the number of that
        // stream, so it is passed on only for type 'n'.
        stored.offset = entry->type == 'n' ? entry->ofs : 0;
        stored.in_object_stream = entry->type == 'o';
    });
    return stored;
}

void PdfFile::Visit(const ObjAddress& address, const std::function<void(ObjCursor&)>& body) {
    // Held until the body returns. The cursor must not be kept beyond that, because its pointers
    // rely on the lock.
    std::lock_guard lock(m_impl->mutex);
    ObjCursor cursor(Context(), m_impl->pdf, *m_impl, address);
    body(cursor);
}

bool PdfFile::VisitIfPresent(const ObjAddress& address, const std::function<void(ObjCursor&)>& body) {
    std::lock_guard lock(m_impl->mutex);
    ObjCursor cursor(Context(), m_impl->pdf, *m_impl, address, std::nothrow);
    // The body is not run at all when the place is missing.
    if (!cursor.Present()) return false;
    body(cursor);
    return true;
}

void PdfFile::Visit(const ObjAddress& first, const ObjAddress& second,
                    const std::function<void(ObjCursor&, ObjCursor&)>& body) {
    std::lock_guard lock(m_impl->mutex);
    // Each cursor resolves for itself. An edit through one refreshes only that one, so the body
    // must not go on reading through the other if the edit replaced what it points to.
    ObjCursor a(Context(), m_impl->pdf, *m_impl, first);
    ObjCursor b(Context(), m_impl->pdf, *m_impl, second);
    body(a, b);
}

int PdfFile::CreateObject(const Value& value) {
    std::lock_guard lock(m_impl->mutex);
    int number = 0;
    Call([&](fz_context* ctx) { number = pdf_create_object(ctx, m_impl->pdf); });
    // The new number has no value yet, but an address without steps resolves to null and not to
    // missing, so the cursor can be made and Replace can fill it.
    ObjCursor cursor(Context(), m_impl->pdf, *m_impl, ObjAddress{number, {}});
    cursor.Replace(value);
    return number;
}

int PdfFile::ObjectCount() {
    int count = 0;
    // This is the length of the cross-reference table, so it includes object 0 and free numbers; a
    // count of 10 means that numbers run from 0 to 9.
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) { count = pdf_xref_len(ctx, pdf); });
    return count;
}

// Encodes text as a PDF text string: one byte per character if PDFDocEncoding has them all,
// otherwise UTF-16 with a byte order mark. "é" gives the byte E9, while "Ω" has no code there and
// gives FE FF 03 A9.
std::string TextStringBytes(const std::string& utf8) {
    static const std::unordered_map<char32_t, char> kPdfDoc = [] {
        std::unordered_map<char32_t, char> codes;
        // Starts at 1, so a zero character is not in the table and sends the text to UTF-16. Bytes
        // without a character are skipped, and if two bytes share one, the lower byte is kept.
        for (int byte = 1; byte < 256; ++byte) {
            if (const char32_t code = fz_unicode_from_pdf_doc_encoding[byte]) codes.emplace(code, char(byte));
        }
        return codes;
    }();
    const std::u32string text = CodePointsOf(utf8);
    std::string bytes;
    bool fits = true;
    for (char32_t code : text) {
        const auto found = kPdfDoc.find(code);
        if (found == kPdfDoc.end()) {
            fits = false;
            break;
        }
        bytes += found->second;
    }
    // Text that begins as a byte order mark would be read as one.
    if (fits && bytes.rfind("\xFE\xFF", 0) != 0) return bytes;
    bytes = "\xFE\xFF";
    for (char16_t unit : Utf16Of(text)) {
        // High byte first, as the mark FE FF announces; a character above U+FFFF arrives here as
        // two units.
        bytes += char(unit >> 8);
        bytes += char(unit & 0xFF);
    }
    return bytes;
}

}  // namespace corvan::engine
