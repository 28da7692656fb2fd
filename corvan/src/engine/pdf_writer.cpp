#include <algorithm>
#include <cctype>
// Writes a file's bytes without touching the open document: a full rewrite, or a revision appended to the bytes
// last opened or saved. qpdf packs object streams and linearizes the written bytes.
// qpdf's smart pointers are the standard ones from here on.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/font_subset.hpp"
#include "engine/object_bytes.hpp"
#include "engine/object_printer.hpp"
#include "engine/pdf_file_impl.hpp"
#include "runtime/large_stack.hpp"
#include "runtime/settings.hpp"
#include "runtime/strings.hpp"

namespace corvan::engine {

namespace {

/// Stream data that the written file holds in place of the document's, by object number: font subsets.
using Replacements = std::map<int, std::string>;

/// Where the engine prints a file.
struct Sink {
    fz_context* ctx;
    fz_output* out;
    int64_t Offset() { return fz_tell_output(ctx, out); }
    void Text(const char* text) { fz_write_string(ctx, out, text); }
};

/// An output that appends to a string, so that the written bytes need no copy out of an engine buffer.
struct StringOutput {
    std::string& bytes;

    static void Write(fz_context* ctx, void* state, const void* data, size_t size) {
        bool appended = true;
        try {
            static_cast<StringOutput*>(state)->bytes.append(static_cast<const char*>(data), size);
        } catch (...) {
            appended = false;
        }
        // Thrown outside the handler, which a jump out of would leave unfinished.
        if (!appended) fz_throw(ctx, FZ_ERROR_MEMORY, "Out of memory for the written file");
    }
    static int64_t Tell(fz_context*, void* state) { return int64_t(static_cast<StringOutput*>(state)->bytes.size()); }
};

/// The bytes that `write` prints into a sink; `capacity` is about as many as it is expected to print.
template <class Write>
std::string Collect(Write&& write, size_t capacity = 1 << 16) {
    std::string bytes;
    bytes.reserve(capacity);
    StringOutput state{bytes};
    Call([&](fz_context* ctx) {
        fz_output* out = nullptr;
        fz_var(out);
        fz_try(ctx) {
            out = fz_new_output(ctx, 1 << 16, &state, StringOutput::Write, nullptr, nullptr);
            out->tell = StringOutput::Tell;
            Sink sink{ctx, out};
            write(ctx, sink);
            fz_close_output(ctx, out);
        }
        fz_always(ctx) {
            fz_drop_output(ctx, out);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return bytes;
}

/// Object streams and cross-reference streams: the new file has its own structure.
bool IsStructural(fz_context* ctx, pdf_document* pdf, int number, pdf_obj* obj) {
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    return pdf_obj_num_is_stream(ctx, pdf, number) &&
           (pdf_name_eq(ctx, type, PDF_NAME(ObjStm)) || pdf_name_eq(ctx, type, PDF_NAME(XRef)));
}

void EncryptedBytesOut(fz_context* ctx, void* arg, const unsigned char* data, size_t size) {
    fz_write_data(ctx, static_cast<fz_output*>(arg), data, size);
}

/// The reals set in the document that this thread writes, with their doubles (PdfFile::Impl::exact_reals).
const std::map<pdf_obj*, double>*& WrittenReals() {
    thread_local const std::map<pdf_obj*, double>* reals = nullptr;
    return reals;
}

/// Prints `obj`, its strings encrypted by `crypt` when there is one and in hexadecimal when `hex_strings` asks,
/// its numbers as `numbers` spell them when it has them.
void PrintValue(fz_context* ctx, fz_output* out, pdf_obj* obj, bool hex_strings, pdf_crypt* crypt = nullptr,
                int number = 0, int generation = 0, NumberTexts* numbers = nullptr) {
    PrintObject(ctx, out, obj, {hex_strings, crypt, number, generation, numbers, WrittenReals()});
}

/// A full save's own encryption in place of the file's.
struct NewEncryption {
    const FileEncryption& file;
    std::string first_id;
    bool id_missing = false;  // the trailer gets `first_id` as both of its identifiers
    int old_dictionary = 0;   // the file's encryption dictionary, left out
    int dictionary = 0;       // the number of the new one, or 0 for no encryption
    bool Encrypts() const { return dictionary != 0; }
};

/// The last bytes that the new encryption made on this thread. The engine may leave a frame by longjmp, so the
/// frames that it can leave hold no string of their own.
std::string& Encrypted() {
    thread_local std::string bytes;
    return bytes;
}

/// Encrypts `data` into `Encrypted()`.
void EncryptOrThrow(fz_context* ctx, const NewEncryption& encryption, int number, int generation,
                    std::string_view data) {
    if (!encryption.file.encrypt(number, generation, data, Encrypted())) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "Encryption failed");
    }
}

pdf_obj* EncryptedString(fz_context* ctx, pdf_obj* string, const NewEncryption& encryption, int number,
                         int generation) {
    size_t size = 0;
    const char* bytes = pdf_to_string(ctx, string, &size);
    EncryptOrThrow(ctx, encryption, number, generation, {bytes, size});
    return pdf_new_string(ctx, Encrypted().data(), Encrypted().size());
}

/// Encrypts every string inside the direct object `obj`, in place; references are other objects' business.
void EncryptStringsIn(fz_context* ctx, pdf_obj* obj, const NewEncryption& encryption, int number, int generation) {
    auto encrypted = [&](pdf_obj* string) { return EncryptedString(ctx, string, encryption, number, generation); };
    if (pdf_is_indirect(ctx, obj)) return;
    if (pdf_is_array(ctx, obj)) {
        for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, obj, i);
            if (!pdf_is_indirect(ctx, item) && pdf_is_string(ctx, item)) {
                pdf_array_put_drop(ctx, obj, i, encrypted(item));
            } else {
                EncryptStringsIn(ctx, item, encryption, number, generation);
            }
        }
    } else if (pdf_is_dict(ctx, obj)) {
        for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i) {
            pdf_obj* item = pdf_dict_get_val(ctx, obj, i);
            if (!pdf_is_indirect(ctx, item) && pdf_is_string(ctx, item)) {
                pdf_dict_put_drop(ctx, obj, pdf_dict_get_key(ctx, obj, i), encrypted(item));
            } else {
                EncryptStringsIn(ctx, item, encryption, number, generation);
            }
        }
    }
}

/// A copy of `obj` with its strings encrypted as the new encryption asks.
pdf_obj* EncryptedCopy(fz_context* ctx, pdf_obj* obj, const NewEncryption& encryption, int number, int generation) {
    if (!encryption.Encrypts() || pdf_is_indirect(ctx, obj)) return pdf_keep_obj(ctx, obj);
    if (pdf_is_string(ctx, obj)) return EncryptedString(ctx, obj, encryption, number, generation);
    pdf_obj* copy = pdf_deep_copy_obj(ctx, obj);
    fz_try(ctx) {
        EncryptStringsIn(ctx, copy, encryption, number, generation);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, copy);
        fz_rethrow(ctx);
    }
    return copy;
}

/// Writes stream object `number` with its data as stored, or `replacement` (not encoded, so without filters):
/// `copy` makes the dictionary to write from `obj`, and `write` puts out that dictionary and the data.
template <class Copy, class Write>
void WriteStreamWith(fz_context* ctx, pdf_document* pdf, int number, pdf_obj* obj, const std::string* replacement,
                     Copy&& copy, Write&& write) {
    fz_buffer* data = replacement ? nullptr : pdf_load_raw_stream_number(ctx, pdf, number);
    pdf_obj* dict = nullptr;
    fz_var(dict);
    fz_try(ctx) {
        unsigned char* bytes =
            reinterpret_cast<unsigned char*>(const_cast<char*>(replacement ? replacement->data() : nullptr));
        const size_t size = replacement ? replacement->size() : fz_buffer_storage(ctx, data, &bytes);
        dict = copy(obj);
        if (replacement) {
            pdf_dict_del(ctx, dict, PDF_NAME(Filter));
            pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Length1), int64_t(size));
        }
        write(dict, bytes, size);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, data);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

/// Writes a stream with its data as stored (or `replacement`, not encoded), encrypted by the new encryption.
void WriteStreamEncryptedAnew(fz_context* ctx, pdf_document* pdf, Sink& sink, int number, int generation, pdf_obj* obj,
                              bool hex_strings, const NewEncryption& encryption, const std::string* replacement,
                              NumberTexts* numbers) {
    auto copy = [&](pdf_obj* from) { return EncryptedCopy(ctx, from, encryption, number, generation); };
    WriteStreamWith(ctx, pdf, number, obj, replacement, copy, [&](pdf_obj* dict, unsigned char* bytes, size_t size) {
        // Metadata stays readable to tools that know no password when the encryption says so.
        const bool plain =
            !encryption.Encrypts() || (!encryption.file.encrypt_metadata &&
                                       pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Metadata)));
        const std::string_view stored(reinterpret_cast<const char*>(bytes), size);
        if (plain) {
            Encrypted().assign(stored);
        } else {
            EncryptOrThrow(ctx, encryption, number, generation, stored);
        }
        pdf_dict_put_int(ctx, dict, PDF_NAME(Length), int64_t(Encrypted().size()));
        PrintValue(ctx, sink.out, dict, hex_strings, nullptr, 0, 0, numbers);
        sink.Text("\nstream\n");
        fz_write_data(ctx, sink.out, Encrypted().data(), Encrypted().size());
        sink.Text("\nendstream\nendobj\n");
    });
}

/// Writes a stream as stored, or with `replacement` as its data, not encoded.
void WriteStream(fz_context* ctx, pdf_document* pdf, Sink& sink, int number, int generation, pdf_obj* obj,
                 bool hex_strings, pdf_crypt* crypt, const std::string* replacement, NumberTexts* numbers) {
    auto copy = [&](pdf_obj* from) { return pdf_copy_dict(ctx, from); };
    WriteStreamWith(ctx, pdf, number, obj, replacement, copy, [&](pdf_obj* dict, unsigned char* bytes, size_t size) {
        const size_t stored = crypt ? pdf_encrypted_len(ctx, crypt, number, generation, size) : size;
        pdf_dict_put_int(ctx, dict, PDF_NAME(Length), int64_t(stored));
        PrintValue(ctx, sink.out, dict, hex_strings, crypt, number, generation, numbers);
        sink.Text("\nstream\n");
        if (crypt) {
            pdf_encrypt_data(ctx, crypt, number, generation, EncryptedBytesOut, sink.out, bytes, size);
        } else {
            fz_write_data(ctx, sink.out, bytes, size);
        }
        sink.Text("\nendstream\nendobj\n");
    });
}

/// Whether the engine holds object `number` as changed since the file was opened: it moves every object that it
/// alters, through our record of edits or past it, into a section of its own, which it makes at the first edit.
/// Where it reads an older revision of the file, everything counts as changed.
bool ChangedSinceOpening(fz_context* ctx, pdf_document* pdf, int number) {
    if (pdf->xref_base != 0) return true;
    return pdf->num_incremental_sections > 0 && pdf_xref_is_incremental(ctx, pdf, number);
}

/// Copies object `number` from the file's bytes as they stand when nothing changed it since the file was opened
/// and its bytes there are plainly that object; false otherwise. Formatting it anew would give the same object
/// and cost more than the rest of the save.
bool CopyVerbatim(fz_context* ctx, pdf_document* pdf, Sink& sink, int number, int generation, pdf_obj* obj) {
    if (!pdf->file || obj == nullptr || ChangedSinceOpening(ctx, pdf, number)) return false;
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    if (!entry || entry->type != 'n' || entry->ofs <= 0) return false;
    int64_t length = -1;
    if (pdf_obj_num_is_stream(ctx, pdf, number)) {
        pdf_obj* stored = pdf_dict_get(ctx, obj, PDF_NAME(Length));
        if (!pdf_is_int(ctx, stored) || pdf_to_int64(ctx, stored) < 0) return false;
        // The dictionary's bytes name its length object, which has to hold the length still.
        if (pdf_is_indirect(ctx, stored) && ChangedSinceOpening(ctx, pdf, pdf_to_num(ctx, stored))) return false;
        length = pdf_to_int64(ctx, stored);
    }
    const ObjectSpan span = FindObjectSpan(ctx, pdf->file, entry->ofs, number, generation, entry->stm_ofs, length);
    if (!span.Found()) return false;
    CopySpan(ctx, pdf->file, span, sink.out);
    sink.Text("\n");
    return true;
}

/// Writes object `number` as "n g obj ... endobj", its stream data as stored, encrypted as the file is.
void WriteObject(fz_context* ctx, pdf_document* pdf, Sink& sink, int number, int generation, pdf_obj* obj,
                 bool hex_strings, const Replacements& replacements, const NewEncryption* encryption,
                 NumberTexts* numbers) {
    char head[64];
    std::snprintf(head, sizeof head, "%d %d obj\n", number, generation);
    sink.Text(head);
    const auto replaced = replacements.find(number);
    const std::string* replacement = replaced == replacements.end() ? nullptr : &replaced->second;
    if (obj == nullptr) {
        sink.Text("null\nendobj\n");
    } else if (encryption && pdf_obj_num_is_stream(ctx, pdf, number)) {
        WriteStreamEncryptedAnew(ctx, pdf, sink, number, generation, obj, hex_strings, *encryption, replacement,
                                 numbers);
    } else if (encryption) {
        pdf_obj* copy = EncryptedCopy(ctx, obj, *encryption, number, generation);
        fz_try(ctx) {
            PrintValue(ctx, sink.out, copy, hex_strings, nullptr, 0, 0, numbers);
            sink.Text("\nendobj\n");
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, copy);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    } else if (pdf_obj_num_is_stream(ctx, pdf, number)) {
        WriteStream(ctx, pdf, sink, number, generation, obj, hex_strings, CryptFor(ctx, pdf, number), replacement,
                    numbers);
    } else {
        PrintValue(ctx, sink.out, obj, hex_strings, CryptFor(ctx, pdf, number), number, generation, numbers);
        sink.Text("\nendobj\n");
    }
}

pdf_obj* ResolveOrNull(fz_context* ctx, pdf_obj* ref) {
    pdf_obj* target = nullptr;
    fz_var(target);
    fz_try(ctx) {
        target = pdf_resolve_indirect(ctx, ref);
    }
    fz_catch(ctx) {
        target = nullptr;
    }  // a broken object reaches nothing
    return target;
}

/// The objects that a full save copies from the file's bytes without the engine reading them, by number.
using PlainObjects = std::vector<std::optional<PlainObject>>;

/// Object `number` as the engine would hold it, read when it has not been; null for one that cannot be read.
pdf_obj* ObjectOrNull(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_obj* target = nullptr;
    fz_var(target);
    fz_try(ctx) {
        target = pdf_cache_object(ctx, pdf, number)->obj;
    }
    fz_catch(ctx) {
        target = nullptr;
    }  // a broken object reaches nothing
    return target;
}

/// The bytes of object `number` as its file holds them when the engine cannot read it and nothing changed it,
/// with the references in them added to `references`; nothing found otherwise.
ObjectSpan UnreadableSpan(fz_context* ctx, pdf_document* pdf, int number, std::vector<int>& references) {
    if (!pdf->file || ChangedSinceOpening(ctx, pdf, number)) return {};
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    if (!entry || entry->type != 'n' || entry->ofs <= 0) return {};
    ObjectSpan span;
    fz_var(span);
    fz_try(ctx) {
        span = FindDamagedObject(ctx, pdf->file, entry->ofs, number, entry->gen, references);
    }
    fz_catch(ctx) {
        span = {};
    }
    return span;
}

/// The text of object `number` as its file holds it, or nothing when it cannot be read.
std::string_view SourceTextOrNothing(fz_context* ctx, SourceTexts& sources, int number) {
    std::string_view text;
    fz_var(text);
    fz_try(ctx) {
        text = sources.Of(ctx, number);
    }
    fz_catch(ctx) {
        text = {};
    }
    return text;
}

/// Whether object `number` is an unchanged member of an object stream of an unencrypted file: the stream's text of
/// it can stand as the object itself.
bool PlainStreamMember(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    return entry && entry->type == 'o' && !pdf->crypt && !ChangedSinceOpening(ctx, pdf, number);
}

/// Reads object `number` from `bytes` (the file as opened) when the engine has not read it, nothing changed it, and
/// it is plainly written there.
bool ReadUnread(fz_context* ctx, pdf_document* pdf, std::string_view bytes, int number, PlainObject& out) {
    if (bytes.empty() || ChangedSinceOpening(ctx, pdf, number)) return false;
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    if (!entry || entry->type != 'n' || entry->obj != nullptr || entry->ofs <= 0) return false;
    return ReadPlainObject(bytes, entry->ofs, number, entry->gen, out);
}

/// The numbers of the objects that the trailer reaches. The walk keeps a visited set, so cycles end. With the file's
/// `bytes`, an object that the engine has not read is read from them when it is plainly written, into `plain`:
/// reading every object of a long file into the engine's own was most of a save, and freeing them most of a close.
std::vector<bool> ReachableReading(fz_context* ctx, pdf_document* pdf, std::string_view bytes, PlainObjects* plain) {
    const int count = pdf_xref_len(ctx, pdf);
    SourceTexts sources(pdf);
    std::vector<bool> seen(size_t(count), false);
    std::deque<pdf_obj*> pending{pdf_trailer(ctx, pdf)};
    std::vector<int> numbers;  // references found in bytes
    PlainObject read;
    while (!pending.empty() || !numbers.empty()) {
        pdf_obj* obj = nullptr;
        int number = 0;
        bool indirect = true;
        if (!numbers.empty()) {
            number = numbers.back();
            numbers.pop_back();
        } else {
            obj = pending.front();
            pending.pop_front();
            indirect = pdf_is_indirect(ctx, obj);
            if (indirect) number = pdf_to_num(ctx, obj);
        }
        if (indirect) {
            if (number <= 0 || number >= count || seen[size_t(number)]) continue;
            seen[size_t(number)] = true;
            if (plain && ReadUnread(ctx, pdf, bytes, number, read)) {
                numbers.insert(numbers.end(), read.references.begin(), read.references.end());
                (*plain)[size_t(number)] = std::move(read);
                continue;
            }
            obj = ObjectOrNull(ctx, pdf, number);
            // What an object that the engine cannot read refers to is kept with it.
            if (!obj && PlainStreamMember(ctx, pdf, number)) {
                const std::vector<int> found = ReferencesIn(SourceTextOrNothing(ctx, sources, number));
                numbers.insert(numbers.end(), found.begin(), found.end());
            } else if (!obj) {
                UnreadableSpan(ctx, pdf, number, numbers);
            }
            if (!obj) continue;
        }
        if (pdf_is_dict(ctx, obj)) {
            for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i) pending.push_back(pdf_dict_get_val(ctx, obj, i));
        } else if (pdf_is_array(ctx, obj)) {
            for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i) pending.push_back(pdf_array_get(ctx, obj, i));
        }
    }
    return seen;
}

}  // namespace

std::vector<bool> Reachable(fz_context* ctx, pdf_document* pdf) {
    return ReachableReading(ctx, pdf, {}, nullptr);
}

void PdfFile::DeleteUnreachable(const std::vector<int>& candidates) {
    std::lock_guard lock(m_impl->mutex);
    std::vector<int> deleted;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = m_impl->pdf;
        const std::vector<bool> reachable = Reachable(ctx, pdf);
        // What the candidates refer to goes with them when nothing else reaches it. The walk keeps a visited set.
        std::vector<bool> seen(reachable.size(), false);
        std::deque<pdf_obj*> pending;
        for (int number : candidates) {
            if (number > 0 && number < int(reachable.size())) pending.push_back(pdf_new_indirect(ctx, pdf, number, 0));
        }
        std::vector<pdf_obj*> made(pending.begin(), pending.end());
        while (!pending.empty()) {
            pdf_obj* obj = pending.front();
            pending.pop_front();
            if (pdf_is_indirect(ctx, obj)) {
                const int number = pdf_to_num(ctx, obj);
                if (number <= 0 || number >= int(seen.size()) || seen[size_t(number)] || reachable[size_t(number)]) {
                    continue;
                }
                seen[size_t(number)] = true;
                if (!IsInUse(ctx, pdf, number)) continue;
                deleted.push_back(number);
                obj = ResolveOrNull(ctx, obj);
                if (!obj) continue;
            }
            if (pdf_is_dict(ctx, obj)) {
                for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i)
                    pending.push_back(pdf_dict_get_val(ctx, obj, i));
            } else if (pdf_is_array(ctx, obj)) {
                for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i) pending.push_back(pdf_array_get(ctx, obj, i));
            }
        }
        for (pdf_obj* obj : made) pdf_drop_obj(ctx, obj);
        for (int number : deleted) pdf_delete_object(ctx, pdf, number);
    });
    for (int number : deleted) m_impl->Changed(number);
}

namespace {

/// Whether some stream of the document names `name` as the operand of Do.
bool AnyStreamDraws(fz_context* ctx, pdf_document* pdf, const std::string& name) {
    const std::string wanted = "/" + name;
    for (int number = 1, count = pdf_xref_len(ctx, pdf); number < count; ++number) {
        if (!IsInUse(ctx, pdf, number)) continue;
        pdf_obj* ref = pdf_new_indirect(ctx, pdf, number, 0);
        bool found = false;
        fz_buffer* data = nullptr;
        fz_var(found);
        fz_var(data);
        fz_try(ctx) {
            pdf_obj* obj = pdf_resolve_indirect(ctx, ref);
            if (pdf_is_stream(ctx, ref) &&
                !pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Image))) {
                data = pdf_load_stream(ctx, ref);
                unsigned char* bytes = nullptr;
                const size_t size = fz_buffer_storage(ctx, data, &bytes);
                const std::string_view text(reinterpret_cast<const char*>(bytes), size);
                for (size_t at = text.find(wanted); at != std::string_view::npos && !found;
                     at = text.find(wanted, at + 1)) {
                    size_t next = at + wanted.size();
                    if (next < size && (std::isalnum(bytes[next]) || bytes[next] == '_' || bytes[next] == '.'))
                        continue;
                    while (next < size && std::isspace(bytes[next])) ++next;
                    found = next + 1 < size && bytes[next] == 'D' && bytes[next + 1] == 'o';
                }
            }
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, data);
            pdf_drop_obj(ctx, ref);
        }
        fz_catch(ctx) {
            found = true;  // a stream that cannot be read may draw it
        }
        if (found) return true;
    }
    return false;
}

}  // namespace

bool PdfFile::DropUndrawnXObjects(const std::vector<int>& candidates) {
    std::lock_guard lock(m_impl->mutex);
    std::vector<int> changed;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = m_impl->pdf;
        for (int holder = 1, count = pdf_xref_len(ctx, pdf); holder < count; ++holder) {
            if (!IsInUse(ctx, pdf, holder)) continue;
            pdf_obj* obj = pdf_load_object(ctx, pdf, holder);
            // Resources dictionaries are the holder itself, or its /Resources.
            pdf_obj* places[2] = {pdf_dict_get(ctx, obj, PDF_NAME(XObject)),
                                  pdf_dict_get(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Resources)), PDF_NAME(XObject))};
            for (pdf_obj* xobjects : places) {
                for (int i = pdf_dict_len(ctx, xobjects) - 1; i >= 0; --i) {
                    pdf_obj* value = pdf_dict_get_val(ctx, xobjects, i);
                    const int number = pdf_is_indirect(ctx, value) ? pdf_to_num(ctx, value) : 0;
                    if (std::find(candidates.begin(), candidates.end(), number) == candidates.end()) continue;
                    pdf_obj* key = pdf_dict_get_key(ctx, xobjects, i);
                    if (AnyStreamDraws(ctx, pdf, pdf_to_name(ctx, key))) continue;
                    pdf_dict_del(ctx, xobjects, key);
                    changed.push_back(pdf_is_indirect(ctx, xobjects) ? pdf_to_num(ctx, xobjects) : holder);
                }
            }
            pdf_drop_obj(ctx, obj);
        }
    });
    for (int number : changed) m_impl->Changed(number);
    return !changed.empty();
}

namespace {

/// A copy of the trailer for a new cross-reference section: the keys of cross-reference streams go.
pdf_obj* TrailerFor(fz_context* ctx, pdf_document* pdf, int size) {
    pdf_obj* trailer = pdf_copy_dict(ctx, pdf_trailer(ctx, pdf));
    for (pdf_obj* key : {PDF_NAME(Prev), PDF_NAME(XRefStm), PDF_NAME(Index), PDF_NAME(W), PDF_NAME(Filter),
                         PDF_NAME(DecodeParms), PDF_NAME(Length), PDF_NAME(Type), PDF_NAME(DL)}) {
        pdf_dict_del(ctx, trailer, key);
    }
    pdf_dict_put_int(ctx, trailer, PDF_NAME(Size), size);
    return trailer;
}

struct Entry {
    int number;
    int generation;
    int64_t offset;  // -1: free
};

/// The cross-reference table of `entries` (ascending numbers), in runs of consecutive numbers.
/// A cross-reference line: ten digits of offset, five of generation, the kind, a space and a newline. Formatted
/// by hand, since a table has a line for every object.
void WriteXrefLine(Sink& sink, int64_t offset, int generation, char kind) {
    char line[] = "0000000000 00000 n \n";
    for (int i = 9; i >= 0 && offset > 0; --i, offset /= 10) line[i] = char('0' + offset % 10);
    for (int i = 15; i >= 11 && generation > 0; --i, generation /= 10) line[i] = char('0' + generation % 10);
    line[17] = kind;
    fz_write_data(sink.ctx, sink.out, line, sizeof line - 1);
}

void WriteXref(Sink& sink, const std::vector<Entry>& entries) {
    sink.Text("xref\n");
    for (size_t start = 0; start < entries.size();) {
        size_t end = start + 1;
        while (end < entries.size() && entries[end].number == entries[end - 1].number + 1) ++end;
        char line[64];
        std::snprintf(line, sizeof line, "%d %d\n", entries[start].number, int(end - start));
        sink.Text(line);
        for (size_t i = start; i < end; ++i) {
            const Entry& e = entries[i];
            if (e.offset < 0) {
                WriteXrefLine(sink, 0, e.number == 0 ? 65535 : e.generation, 'f');
            } else {
                WriteXrefLine(sink, e.offset, e.generation, 'n');
            }
        }
        start = end;
    }
}

void WriteTrailer(fz_context* ctx, pdf_document* pdf, Sink& sink, int size, int64_t prev, int64_t xref_offset,
                  const NewEncryption* encryption = nullptr) {
    pdf_obj* trailer = TrailerFor(ctx, pdf, size);
    fz_try(ctx) {
        if (prev >= 0) pdf_dict_put_int(ctx, trailer, PDF_NAME(Prev), prev);
        if (encryption) {
            pdf_dict_del(ctx, trailer, PDF_NAME(Encrypt));
            if (encryption->Encrypts()) {
                pdf_dict_put_drop(ctx, trailer, PDF_NAME(Encrypt),
                                  pdf_new_indirect(ctx, pdf, encryption->dictionary, 0));
            }
            if (encryption->id_missing) {
                pdf_obj* ids = pdf_dict_put_array(ctx, trailer, PDF_NAME(ID), 2);
                for (int i = 0; i < 2; ++i) {
                    pdf_array_push_string(ctx, ids, encryption->first_id.data(), encryption->first_id.size());
                }
            }
        }
        sink.Text("trailer\n");
        PrintValue(ctx, sink.out, trailer, false);
        char tail[64];
        std::snprintf(tail, sizeof tail, "\nstartxref\n%lld\n%%%%EOF\n", (long long)xref_offset);
        sink.Text(tail);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, trailer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

pdf_obj* LoadOrNull(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_obj* obj = nullptr;
    fz_var(obj);
    fz_try(ctx) {
        obj = pdf_load_object(ctx, pdf, number);
    }
    fz_catch(ctx) {
        obj = nullptr;
    }  // a damaged object is written as null, so that references still resolve
    return obj;
}

int GenerationOf(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    return entry->type == 'o' ? 0 : entry->gen;
}

/// The bytes of an object read by ReadUnread as the file holds them, or nothing found when they are not plainly
/// that object: as CopyVerbatim finds them, without the engine's reading.
ObjectSpan PlainSpan(fz_context* ctx, pdf_document* pdf, std::string_view bytes, const PlainObject& plain) {
    if (plain.stream_offset == 0) return plain.span;
    int64_t length = plain.length;
    if (plain.length_object > 0) {
        // The dictionary's bytes name its length object, which has to hold the length still.
        if (plain.length_object >= pdf_xref_len(ctx, pdf) || ChangedSinceOpening(ctx, pdf, plain.length_object)) {
            return {};
        }
        pdf_obj* stored = ObjectOrNull(ctx, pdf, plain.length_object);
        if (!pdf_is_int(ctx, stored)) return {};
        length = pdf_to_int64(ctx, stored);
    }
    return PlainStreamSpan(bytes, plain.span.start, plain.stream_offset, length);
}

/// Writes object `number` if it is in use and not a piece of the file's structure, and gives its entry. With the
/// file's `bytes`, an object that the engine has not read is copied from them, when they plainly hold it, without
/// its reading; `plain` holds it when the walk for unused objects read it already.
Entry WriteOne(fz_context* ctx, pdf_document* pdf, Sink& sink, int number, int64_t base, bool hex_strings,
               const Replacements& replacements, const NewEncryption* encryption = nullptr, bool copying = false,
               std::string_view bytes = {}, const PlainObject* plain = nullptr, SourceTexts* sources = nullptr) {
    Entry entry{number, 0, -1};
    if (!IsInUse(ctx, pdf, number)) return entry;
    PlainObject read;
    if (copying && !replacements.count(number) && !bytes.empty()) {
        if (!plain && ReadUnread(ctx, pdf, bytes, number, read)) plain = &read;
        if (plain && plain->structural) return entry;
        if (const ObjectSpan span = plain ? PlainSpan(ctx, pdf, bytes, *plain) : ObjectSpan{}; span.Found()) {
            entry.generation = GenerationOf(ctx, pdf, number);
            entry.offset = base + sink.Offset();
            fz_write_data(ctx, sink.out, bytes.data() + span.start, size_t(span.end - span.start));
            sink.Text("\n");
            return entry;
        }
    }
    pdf_obj* obj = LoadOrNull(ctx, pdf, number);
    if (!obj && !encryption) {
        // Written as its file holds it, which other readers make their own sense of: as null, it would be lost.
        std::vector<int> references;
        if (const ObjectSpan span = UnreadableSpan(ctx, pdf, number, references); span.Found()) {
            entry.generation = GenerationOf(ctx, pdf, number);
            entry.offset = base + sink.Offset();
            CopySpan(ctx, pdf->file, span, sink.out);
            sink.Text("\n");
            return entry;
        }
        const std::string_view text =
            sources && PlainStreamMember(ctx, pdf, number) ? SourceTextOrNothing(ctx, *sources, number) : "";
        if (!text.empty()) {
            char head[64];
            std::snprintf(head, sizeof head, "%d 0 obj\n", number);
            entry.offset = base + sink.Offset();
            sink.Text(head);
            fz_write_data(ctx, sink.out, text.data(), text.size());
            sink.Text("\nendobj\n");
            return entry;
        }
    }
    NumberTexts numbers;
    fz_try(ctx) {
        if (!IsStructural(ctx, pdf, number, obj)) {
            entry.generation = GenerationOf(ctx, pdf, number);
            entry.offset = base + sink.Offset();
            const bool copied =
                copying && !replacements.count(number) && CopyVerbatim(ctx, pdf, sink, number, entry.generation, obj);
            if (!copied) {
                // The numbers that no edit changed keep the file's spelling.
                if (sources) numbers = NumberTexts(SourceTextOrNothing(ctx, *sources, number));
                WriteObject(ctx, pdf, sink, number, entry.generation, obj, hex_strings, replacements, encryption,
                            sources ? &numbers : nullptr);
            }
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return entry;
}

void WriteFull(fz_context* ctx, pdf_document* pdf, Sink& sink, const WriteOptions& options,
               const Replacements& replacements, const NewEncryption* encryption, bool copying = false,
               std::string_view bytes = {}) {
    char header[32];
    const int version = HeaderVersion(pdf);
    std::snprintf(header, sizeof header, "%%PDF-%d.%d", version / 10, version % 10);
    sink.Text(options.header.empty() ? header : options.header.c_str());
    sink.Text("\n%\xe2\xe3\xcf\xd3\n");
    const int count = pdf_xref_len(ctx, pdf);
    if (!copying) bytes = {};
    PlainObjects plain(bytes.empty() ? 0 : size_t(count));
    const std::vector<bool> reachable = options.remove_unused
                                            ? ReachableReading(ctx, pdf, bytes, bytes.empty() ? nullptr : &plain)
                                            : std::vector<bool>();
    std::vector<Entry> entries{{0, 65535, -1}};
    SourceTexts sources(pdf);
    for (int number = 1; number < count; ++number) {
        const bool wanted = (!options.remove_unused || reachable[size_t(number)]) &&
                            !(encryption && number == encryption->old_dictionary);
        const PlainObject* read =
            size_t(number) < plain.size() && plain[size_t(number)] ? &*plain[size_t(number)] : nullptr;
        entries.push_back(wanted ? WriteOne(ctx, pdf, sink, number, 0, options.hex_strings, replacements, encryption,
                                            copying, bytes, read, &sources)
                                 : Entry{number, 0, -1});
    }
    int size = count;
    if (encryption && encryption->Encrypts()) {
        entries.push_back({encryption->dictionary, 0, sink.Offset()});
        char head[64];
        std::snprintf(head, sizeof head, "%d 0 obj\n", encryption->dictionary);
        sink.Text(head);
        sink.Text(encryption->file.dictionary.c_str());
        sink.Text("\nendobj\n");
        size = encryption->dictionary + 1;
    }
    const int64_t xref = sink.Offset();
    WriteXref(sink, entries);
    WriteTrailer(ctx, pdf, sink, size, -1, xref, encryption);
}

/// Where the last cross-reference section of `bytes` starts, from its final "startxref".
int64_t LastStartXref(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    if (at == std::string::npos) return -1;
    size_t digits = at + 9;
    while (digits < bytes.size() && std::isspace(uint8_t(bytes[digits]))) ++digits;
    int64_t offset = -1;
    std::from_chars(bytes.data() + digits, bytes.data() + bytes.size(), offset);
    return offset;
}

void WriteRevision(fz_context* ctx, pdf_document* pdf, Sink& sink, const std::set<int>& changed, int64_t prev,
                   size_t base_size, const WriteOptions& options, const Replacements& replacements) {
    const int count = pdf_xref_len(ctx, pdf);
    std::vector<Entry> entries{{0, 65535, -1}};
    SourceTexts sources(pdf);
    for (int number : changed) {
        if (number > 0 && number < count) {
            entries.push_back(WriteOne(ctx, pdf, sink, number, int64_t(base_size), options.hex_strings, replacements,
                                       nullptr, false, {}, nullptr, &sources));
        }
    }
    const int64_t xref = int64_t(base_size) + sink.Offset();
    WriteXref(sink, entries);
    WriteTrailer(ctx, pdf, sink, count, prev, xref);
}

/// The identifiers and numbers of a full save that writes `file_encryption` (filled here) in place of the file's own.
NewEncryption PrepareEncryption(PdfFile::Impl& impl, FileEncryption& file_encryption) {
    std::string first_id;
    int old_dictionary = 0, count = 0;
    Call([&](fz_context* ctx) {
        pdf_obj* trailer = pdf_trailer(ctx, impl.pdf);
        size_t size = 0;
        const char* id = pdf_to_string(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(ID)), 0), &size);
        first_id.assign(id, size);
        pdf_obj* encrypt = pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt));
        old_dictionary = pdf_is_indirect(ctx, encrypt) ? pdf_to_num(ctx, encrypt) : 0;
        count = pdf_xref_len(ctx, impl.pdf);
    });
    const bool id_missing = first_id.empty();
    if (id_missing) {
        std::random_device random;
        for (int i = 0; i < 16; ++i) first_id += char(random() & 0xFF);
    }
    file_encryption = impl.save_security->Begin(first_id);
    NewEncryption encryption{file_encryption, first_id, id_missing, old_dictionary, 0};
    if (!file_encryption.dictionary.empty()) encryption.dictionary = count;
    return encryption;
}

/// Whether qpdf writes a '#' inside a name as it stands (its 11.3 does), which readers take for the start of an
/// escape: /#Accepted for the name that ISO 32000 7.3.5 spells /#23Accepted.
bool QpdfWritesHashRaw() {
    static const bool raw = QPDFObjectHandle::newName("/#").unparse() == "/#";
    return raw;
}

/// The name that qpdf, writing '#' as it stands, writes as `name` escaped: "#23" in place of each '#'.
QPDFObjectHandle HashEscaped(const std::string& name) {
    std::string escaped;
    for (const char c : name) escaped += c == '#' ? std::string("#23") : std::string(1, c);
    return QPDFObjectHandle::newName(escaped);
}

bool HasHash(const std::string& name) {
    return name.find('#') != std::string::npos;
}

/// Gives the names in the direct parts of `object` (keys, values and items) their '#' as qpdf has to hold it to
/// write it right. Deeper than any real file nests, the rest is left.
void EscapeHashesIn(QPDFObjectHandle object, int depth = 0) {
    if (depth > 256) return;
    if (object.isStream()) object = object.getDict();
    if (object.isArray()) {
        for (int i = 0, n = object.getArrayNItems(); i < n; ++i) {
            QPDFObjectHandle item = object.getArrayItem(i);
            if (item.isIndirect()) continue;
            if (item.isName() && HasHash(item.getName())) {
                object.setArrayItem(i, HashEscaped(item.getName()));
            } else {
                EscapeHashesIn(item, depth + 1);
            }
        }
    } else if (object.isDictionary()) {
        for (const std::string& key : object.getKeys()) {
            QPDFObjectHandle value = object.getKey(key);
            const bool escaped_value = !value.isIndirect() && value.isName() && HasHash(value.getName());
            if (escaped_value) {
                value = HashEscaped(value.getName());
            } else if (!value.isIndirect()) {
                EscapeHashesIn(value, depth + 1);
            }
            if (HasHash(key)) {
                object.removeKey(key);
                object.replaceKey(HashEscaped(key).getName(), value);
            } else if (escaped_value) {
                object.replaceKey(key, value);
            }
        }
    }
}

void EscapeHashes(QPDF& pdf) {
    if (!QpdfWritesHashRaw()) return;
    EscapeHashesIn(pdf.getTrailer());
    for (QPDFObjectHandle& object : pdf.getAllObjects()) EscapeHashesIn(object);
}

/// The strings of a trailer that qpdf is to write encrypted and linearized, each stood in for by a name of its
/// own. qpdf encrypts the strings of a linearized file's first trailer, on its second pass alone and with another
/// object's key, so that its offsets and /L missed by what that changed; and readers take trailer strings as they
/// stand, since ISO 32000 7.6.1 encrypts only those of objects. qpdf writes the names as they stand, and each one's
/// place then gets its string's bytes, padded to the name's length.
class TrailerStrings {
public:
    TrailerStrings(QPDF& pdf, const std::string& bytes) {
        std::random_device random;
        char tag[32];
        do {
            std::snprintf(tag, sizeof tag, "TrailerString%08x%08x", random(), random());
        } while (bytes.find(tag) != std::string::npos);
        m_tag = tag;
        QPDFObjectHandle trailer = pdf.getTrailer();
        for (const std::string& key : trailer.getKeys()) {
            if (key == "/ID" || key == "/Encrypt") continue;
            QPDFObjectHandle value = trailer.getKey(key);
            if (value.isString()) {
                trailer.replaceKey(key, StandIn(value.getStringValue()));
            } else {
                StandInFor(value, 0);
            }
        }
    }

    /// Puts each string back in the place of its name in `written`.
    void PutBack(std::string& written) const {
        for (const auto& [name, string] : m_written) {
            for (size_t at = written.find(name); at != std::string::npos; at = written.find(name, at + name.size())) {
                written.replace(at, name.size(), string);
            }
        }
    }

private:
    QPDFObjectHandle StandIn(const std::string& value) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string string = "<";
        for (const unsigned char c : value) string += {kDigits[c >> 4], kDigits[c & 15]};
        string += '>';
        std::string name = "/" + m_tag + std::to_string(m_written.size()) + "_";
        if (name.size() < string.size()) name.resize(string.size(), '_');
        string.resize(name.size(), ' ');
        m_written.emplace_back(name, string);
        return QPDFObjectHandle::newName(name);
    }

    void StandInFor(QPDFObjectHandle object, int depth) {
        if (depth > 256 || object.isIndirect()) return;
        if (object.isArray()) {
            for (int i = 0, n = object.getArrayNItems(); i < n; ++i) {
                QPDFObjectHandle item = object.getArrayItem(i);
                if (item.isString() && !item.isIndirect()) {
                    object.setArrayItem(i, StandIn(item.getStringValue()));
                } else {
                    StandInFor(item, depth + 1);
                }
            }
        } else if (object.isDictionary()) {
            for (const std::string& key : object.getKeys()) {
                QPDFObjectHandle value = object.getKey(key);
                if (value.isString() && !value.isIndirect()) {
                    object.replaceKey(key, StandIn(value.getStringValue()));
                } else {
                    StandInFor(value, depth + 1);
                }
            }
        }
    }

    std::string m_tag;
    std::vector<std::pair<std::string, std::string>> m_written;  // name, and the string in its place
};

/// How many arrays and dictionaries `objects` hold, each once. qpdf's linearizer walks the objects recursively,
/// one call after another along every path it follows, so no path it takes nests deeper than this.
size_t Containers(std::vector<QPDFObjectHandle> objects) {
    size_t count = 0;
    std::vector<QPDFObjectHandle> pending;
    for (QPDFObjectHandle& object : objects) {
        pending.push_back(object.isStream() ? object.getDict() : object);
        while (!pending.empty()) {
            QPDFObjectHandle value = pending.back();
            pending.pop_back();
            if (value.isArray()) {
                ++count;
                for (QPDFObjectHandle& item : value.getArrayAsVector()) {
                    if (!item.isIndirect()) pending.push_back(item);
                }
            } else if (value.isDictionary()) {
                ++count;
                for (auto& [key, item] : value.getDictAsMap()) {
                    if (!item.isIndirect()) pending.push_back(item);
                }
            }
        }
    }
    return count;
}

/// Packs and linearizes written bytes; the encryption of the input is kept. qpdf recurses as deep as the paths
/// through the file go (a long list of outline items, a deep field tree), so it runs on a stack that the file's
/// own count of containers sizes. An encrypted input opens with `password`, its bytes as they are; qpdf takes no
/// zero byte in a password, so such a one is replaced by the file `key`, with which qpdf writes right only from
/// revision 5 on.
std::string Rewrite(const std::string& bytes, const std::string& password, const std::string& key,
                    const WriteOptions& options) {
    QPDF input;
    input.setSuppressWarnings(true);
    const bool by_key = password.find('\0') != std::string::npos;
    input.setPasswordIsHexKey(by_key);
    input.processMemoryFile("document", bytes.data(), bytes.size(), by_key ? Hex(key).c_str() : password.c_str());
    int revision = 0, permissions = 0;
    if (by_key && input.isEncrypted(revision, permissions) && revision < 5) {
        throw Error("Up to revision 4 a password with a zero byte cannot be linearized or packed into object streams");
    }
    EscapeHashes(input);
    std::optional<TrailerStrings> trailer_strings;
    if (options.linearize && input.isEncrypted()) trailer_strings.emplace(input, bytes);
    // Filtered streams pass as they were written: qpdf would otherwise write metadata decoded, so that a small file
    // whose /Metadata inflates to gigabytes came out at that size. Those without a filter it may still compress.
    for (QPDFObjectHandle& object : input.getAllObjects()) {
        if (object.isStream() && object.getDict().hasKey("/Filter")) object.setFilterOnWrite(false);
    }
    // What one level of qpdf's walk takes of the stack, with room to spare under the sanitizers.
    constexpr size_t kStackPerLevel = 2048;
    const size_t stack = (Containers(input.getAllObjects()) + 1024) * kStackPerLevel;
    std::string written;
    RunOnLargeStack(stack, [&] {
        QPDFWriter writer(input);
        writer.setOutputMemory();
        writer.setObjectStreamMode(options.object_streams ? qpdf_o_generate : qpdf_o_disable);
        writer.setLinearization(options.linearize);
        if (!options.header.empty()) writer.forcePDFVersion(options.header.substr(5));
        {
            // qpdf keeps its compression level in one global, so the writes that read it take turns.
            static std::mutex level_mutex;
            std::lock_guard lock(level_mutex);
            Pl_Flate::setCompressionLevel(settings::FlateLevel());
            writer.write();
        }
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        written.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    });
    if (trailer_strings) trailer_strings->PutBack(written);
    return written;
}

/// Where the signature dictionary `number` lies in written bytes: its last copy, for an appended revision.
struct SignatureSpan {
    size_t byte_range_open, byte_range_close;  // '[' and ']'
    size_t contents_open, contents_close;      // '<' and '>'
};

SignatureSpan FindSignature(const std::string& written, int number, int generation) {
    char head[64];
    std::snprintf(head, sizeof head, "\n%d %d obj\n", number, generation);
    const size_t start = written.rfind(head);
    const size_t end = start == std::string::npos ? start : written.find("endobj", start);
    auto after = [&](const char* what, size_t from) {
        const size_t at = from == std::string::npos ? from : written.find(what, from);
        return at < end ? at : std::string::npos;
    };
    SignatureSpan span{};
    span.byte_range_open = after("[", after("/ByteRange", start));
    span.byte_range_close = after("]", span.byte_range_open);
    span.contents_open = after("<", after("/Contents", start));
    span.contents_close = after(">", span.contents_open);
    if (span.byte_range_close == std::string::npos || span.contents_close == std::string::npos) {
        throw Error("The signature dictionary " + std::to_string(number) + " was not written with its placeholders");
    }
    return span;
}

/// Fills in the byte range of the signature dictionary `number` in `written`; gives where its /Contents lies.
SignatureSpan PatchByteRange(PdfFile::Impl& impl, std::string& written, int number) {
    int generation = 0;
    Call([&](fz_context* ctx) { generation = GenerationOf(ctx, impl.pdf, number); });
    const SignatureSpan span = FindSignature(written, number, generation);
    const size_t after_contents = span.contents_close + 1;
    char text[96];
    std::snprintf(text, sizeof text, "[0 %lld %lld %lld", (long long)span.contents_open, (long long)after_contents,
                  (long long)(written.size() - after_contents));
    const size_t room = span.byte_range_close - span.byte_range_open;
    if (std::strlen(text) > room) throw Error("The signature's byte range does not fit its placeholder");
    std::string patched(text);
    patched.resize(room, ' ');
    written.replace(span.byte_range_open, room, patched);
    return span;
}

std::string Covered(const std::string& written, const SignatureSpan& span) {
    return written.substr(0, span.contents_open) + written.substr(span.contents_close + 1);
}

/// Puts `signature` into the reserved room of `span`; the open document's dictionary gets the same values,
/// without counting as an edit.
void FillSignature(PdfFile::Impl& impl, std::string& written, int number, const SignatureSpan& span,
                   std::string_view signature) {
    const size_t reserved = (span.contents_close - span.contents_open - 1) / 2;
    if (signature.size() > reserved) {
        throw Error("The signature needs " + std::to_string(signature.size()) + " bytes, more than the " +
                    std::to_string(reserved) + " reserved for it");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < signature.size(); ++i) {
        written[span.contents_open + 1 + 2 * i] = kDigits[uint8_t(signature[i]) >> 4];
        written[span.contents_open + 2 + 2 * i] = kDigits[uint8_t(signature[i]) & 15];
    }
    const int64_t after_contents = int64_t(span.contents_close + 1);
    const int64_t range[4] = {0, int64_t(span.contents_open), after_contents, int64_t(written.size()) - after_contents};
    std::string contents(signature);
    contents.resize(reserved, '\0');
    Call([&](fz_context* ctx) {
        pdf_obj* dict = pdf_load_object(ctx, impl.pdf, number);
        fz_try(ctx) {
            pdf_obj* array = pdf_dict_put_array(ctx, dict, PDF_NAME(ByteRange), 4);
            for (int64_t value : range) pdf_array_push_int(ctx, array, value);
            pdf_dict_put_string(ctx, dict, PDF_NAME(Contents), contents.data(), contents.size());
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

/// Fills in the byte range and the signature of each pending signature of `written`.
void SignWritten(PdfFile::Impl& impl, std::string& written) {
    for (const auto& [number, signer] : impl.signers) {
        const SignatureSpan span = PatchByteRange(impl, written, number);
        FillSignature(impl, written, number, span, signer->Sign(Covered(written, span)));
    }
}

/// About the size of a full save, so that its buffer is not grown many times over: that of the file as opened.
size_t ExpectedSize(PdfFile::Impl& impl) {
    if (impl.base_loaded) return std::max<size_t>(impl.base.size(), 1 << 16);
    size_t size = 1 << 16;
    if (!impl.pdf->file || impl.remote) return size;
    Call([&](fz_context* ctx) {
        fz_seek(ctx, impl.pdf->file, 0, SEEK_END);
        size = std::max<size_t>(size_t(std::max<int64_t>(fz_tell(ctx, impl.pdf->file), 0)), size);
    });
    return size + size / 8;
}

/// Reads the bytes that the file was opened from, once.
void LoadBase(PdfFile::Impl& impl) {
    if (impl.base_loaded) return;
    Call([&](fz_context* ctx) {
        fz_seek(ctx, impl.pdf->file, 0, SEEK_SET);
        fz_buffer* all = fz_read_all(ctx, impl.pdf->file, 1 << 16);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, all, &data);
        impl.base.assign(reinterpret_cast<const char*>(data), size);
        fz_drop_buffer(ctx, all);
    });
    impl.base_loaded = true;
}

/// Counts `written` as saved, with `edits` edits in it.
void Commit(PdfFile::Impl& impl, const std::string& written, bool appendable, uint64_t edits) {
    // A save makes any layout for a signature made elsewhere stale.
    impl.layout.reset();
    if (appendable) {
        impl.base = written;
        impl.base_loaded = true;
        impl.changed.clear();
    }
    impl.saved_edits = edits;
}

}  // namespace

std::string PdfFile::LayOutSignature(int dictionary) {
    if (IsEncrypted()) throw Error("Signing an encrypted document is not supported");
    WriteOptions options;
    options.keep_record = true;
    {
        std::lock_guard lock(m_impl->mutex);
        options.incremental = m_impl->base_loaded || m_impl->pdf->file;
    }
    std::string written = Write(options);
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    const SignatureSpan span = PatchByteRange(impl, written, dictionary);
    impl.layout = Impl::Layout{dictionary, impl.edits, written, span.contents_open, span.contents_close};
    return Covered(written, span);
}

std::string PdfFile::SaveLayoutWith(int dictionary, std::string_view signature, const Delivery& deliver) {
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    if (!impl.layout || impl.layout->dictionary != dictionary) {
        throw Error("The signature's digest was not calculated: the file has no layout for it yet");
    }
    if (impl.layout->edits != impl.edits) {
        throw Error("The document changed after the signature's digest was calculated");
    }
    std::string written = impl.layout->bytes;
    const SignatureSpan span{0, 0, impl.layout->contents_open, impl.layout->contents_close};
    // A signature too large leaves the layout for another try.
    FillSignature(impl, written, dictionary, span, signature);
    if (deliver) deliver(written);
    Commit(impl, written, true, impl.edits);
    return written;
}

std::string PdfFile::SavedBytes() {
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    if (!impl.base_loaded && !impl.pdf->file) return {};
    LoadBase(impl);
    return impl.base;
}

bool IsInUse(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    return entry && (entry->type == 'n' || entry->type == 'o') && (entry->obj || entry->ofs > 0 || entry->type == 'o');
}

pdf_crypt* CryptFor(fz_context* ctx, pdf_document* pdf, int number) {
    pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Encrypt));
    // The encryption dictionary itself is never encrypted.
    return pdf_is_indirect(ctx, encrypt) && pdf_to_num(ctx, encrypt) == number ? nullptr : pdf->crypt;
}

namespace {

/// The bytes that `options` ask of `impl`, under its mutex; `appendable` tells whether a revision can follow them.
std::string WriteLocked(PdfFile::Impl& impl, const WriteOptions& options, bool& appendable) {
    // An appended revision adds only what changed, so there is nothing unused in it to leave out.
    if (options.incremental && (options.linearize || options.object_streams)) {
        throw Error("An appended revision cannot also be linearized or packed into object streams");
    }
    appendable = false;
    std::string written;
    const Replacements subsets = SubsetPrograms(impl);
    const bool new_security = impl.save_security && impl.save_security->Replaces();
    if (!impl.signers.empty() && (options.linearize || options.object_streams)) {
        throw Error("A save that signs can be neither linearized nor packed into object streams");
    }
    if (!impl.signers.empty() && (new_security || impl.pdf->crypt)) {
        throw Error("Signing an encrypted document is not supported");
    }
    if (options.incremental && new_security) {
        throw Error("Changed security is written only by a full save, not by an appended revision");
    }
    if (new_security) {
        FileEncryption file_encryption;
        NewEncryption encryption = PrepareEncryption(impl, file_encryption);
        written = Collect(
            [&](fz_context* ctx, Sink& sink) { WriteFull(ctx, impl.pdf, sink, options, subsets, &encryption); });
        // The open document still reads the old file, so the next revision cannot follow these bytes.
        if (options.linearize || options.object_streams)
            return Rewrite(written, file_encryption.password, file_encryption.key, options);
        return written;
    }
    if (options.incremental) {
        if (!impl.base_loaded && !impl.pdf->file) {
            throw Error("A new document has no revision to append to: save it in full first");
        }
        LoadBase(impl);
        if (!options.header.empty() && impl.base.compare(0, options.header.size(), options.header) != 0) {
            throw Error("An appended revision keeps the header of the bytes it follows");
        }
        const int64_t prev = LastStartXref(impl.base);
        if (prev <= 0 || impl.Repaired()) {
            throw Error("The file's cross-reference table is damaged, so a revision cannot be appended to it");
        }
        // A subset may need glyphs that the last one left out.
        std::set<int> changed = impl.changed;
        for (const auto& [number, program] : subsets) changed.insert(number);
        const std::string tail = Collect([&](fz_context* ctx, Sink& sink) {
            sink.Text("\n");
            WriteRevision(ctx, impl.pdf, sink, changed, prev, impl.base.size(), options, subsets);
        });
        written = impl.base + tail;
    } else {
        // The objects of a damaged file are written as the repair read them, and hexadecimal strings are formatted.
        const bool copying = !impl.Repaired() && !options.hex_strings;
        // The bytes the document was opened from, which its engine reads. They are read directly only once the
        // engine can no longer start a repair (from the first edit on): a repair that the engine's own reading of
        // a damaged object starts would change what the rest of the save finds.
        std::string_view opened;
        if (impl.reader_bytes && impl.pdf->repair_attempted) {
            unsigned char* data = nullptr;
            const size_t size = fz_buffer_storage(Context(), impl.reader_bytes, &data);
            opened = {reinterpret_cast<const char*>(data), size};
        }
        written =
            Collect([&](fz_context* ctx,
                        Sink& sink) { WriteFull(ctx, impl.pdf, sink, options, subsets, nullptr, copying, opened); },
                    ExpectedSize(impl));
        if (options.linearize || options.object_streams) {
            // qpdf renumbers what it packs, so these bytes cannot take an appended revision of this document.
            return Rewrite(written, impl.password, impl.key, options);
        }
    }
    if (!impl.signers.empty()) SignWritten(impl, written);
    appendable = true;
    return written;
}

}  // namespace

std::string PdfFile::Write(const WriteOptions& options) {
    return Save(options, {});
}

std::string PdfFile::Save(const WriteOptions& options, const Delivery& deliver) {
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    bool appendable = false;
    WrittenReals() = &impl.exact_reals;
    std::string written;
    try {
        written = WriteLocked(impl, options, appendable);
    } catch (...) {
        WrittenReals() = nullptr;
        throw;
    }
    WrittenReals() = nullptr;
    if (options.keep_record) return written;
    // Delivered under the mutex, so that no edit comes between the bytes and their counting as saved.
    if (deliver) deliver(written);
    impl.signers.clear();
    Commit(impl, written, appendable, impl.edits);
    return written;
}

}  // namespace corvan::engine
