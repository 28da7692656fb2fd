#include "engine/pdf_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>

#include "engine/cancel_watch.hpp"
#include "engine/draw_filter.hpp"
#include "engine/engine.hpp"
#include "engine/optional_content.hpp"
#include "engine/page_tree_internal.hpp"
#include "engine/pdf_file_impl.hpp"
#include "engine/remote_pages.hpp"
#include "runtime/parallel_parts.hpp"
#include "security/standard_encryption.hpp"

namespace corvan::engine {

pdf_document* OpenDroppingStream(fz_context* ctx, fz_stream* stream) {
    pdf_document* pdf = nullptr;
    fz_var(pdf);
    fz_try(ctx) {
        pdf = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return pdf;
}

namespace {

/// The cancel watcher sets the flag from its own thread.
bool Aborted(const fz_cookie* cookie) {
    return cookie && __atomic_load_n(&cookie->abort, __ATOMIC_RELAXED);
}

fz_matrix ToFz(const Matrix& m) {
    return {float(m.a), float(m.b), float(m.c), float(m.d), float(m.h), float(m.v)};
}
Box ToBox(fz_rect r) {
    return {r.x0, r.y0, r.x1, r.y1};
}

pdf_document* OpenStream(fz_context* ctx, fz_buffer* bytes) {
    return OpenDroppingStream(ctx, fz_open_buffer(ctx, bytes));
}

/// Whether a stream is encoded with a filter that ISO 32000 allows only for images. Such a "content stream" is
/// damage, and decoding one can yield gigabytes of junk for the interpreter.
bool HasImageFilter(fz_context* ctx, pdf_obj* stream) {
    pdf_obj* filter = pdf_dict_get(ctx, stream, PDF_NAME(Filter));
    const int count = pdf_is_array(ctx, filter) ? pdf_array_len(ctx, filter) : 1;
    for (int i = 0; i < count; ++i) {
        pdf_obj* name = pdf_is_array(ctx, filter) ? pdf_array_get(ctx, filter, i) : filter;
        for (pdf_obj* image_only : {PDF_NAME(JBIG2Decode), PDF_NAME(DCTDecode), PDF_NAME(JPXDecode),
                                    PDF_NAME(CCITTFaxDecode), PDF_NAME(DCT), PDF_NAME(CCF)}) {
            if (pdf_name_eq(ctx, name, image_only)) return true;
        }
    }
    return false;
}

/// The page's content streams without those that cannot be content; a new reference.
pdf_obj* ContentStreams(fz_context* ctx, pdf_document* pdf, pdf_obj* contents, fz_cookie* cookie) {
    if (!pdf_is_array(ctx, contents)) {
        if (!HasImageFilter(ctx, contents)) return pdf_keep_obj(ctx, contents);
        if (cookie) cookie->errors++;
        return nullptr;
    }
    const int count = pdf_array_len(ctx, contents);
    pdf_obj* kept = pdf_new_array(ctx, pdf, count);
    fz_try(ctx) {
        for (int i = 0; i < count; ++i) {
            pdf_obj* stream = pdf_array_get(ctx, contents, i);
            if (!HasImageFilter(ctx, stream)) {
                pdf_array_push(ctx, kept, stream);
            } else if (cookie) {
                cookie->errors++;
            }
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, kept);
        fz_rethrow(ctx);
    }
    return kept;
}

/// Whether a graphics state blends other than normally.
bool BlendsInState(fz_context* ctx, pdf_obj* state) {
    pdf_obj* mode = pdf_dict_get(ctx, state, PDF_NAME(BM));
    const auto normal = [&](pdf_obj* name) {
        return pdf_name_eq(ctx, name, PDF_NAME(Normal)) ||
               (pdf_is_name(ctx, name) && !strcmp(pdf_to_name(ctx, name), "Compatible"));
    };
    if (pdf_is_name(ctx, mode)) return !normal(mode);
    for (int i = 0, count = pdf_array_len(ctx, mode); i < count; ++i) {
        if (!normal(pdf_array_get(ctx, mode, i))) return true;
    }
    return false;
}

/// Whether content with these resources may blend other than normally: a blend mode other than Normal in a
/// graphics state that the resources, their forms, patterns or Type 3 fonts reach. Resources too many to look
/// through, or damaged, count as blending.
bool MayBlend(fz_context* ctx, pdf_obj* resources) {
    // Fixed arrays, since the engine's errors leave by longjmp; each dictionary is looked at once.
    constexpr int kBudget = 256;
    pdf_obj* seen[kBudget];
    pdf_obj* pending[kBudget];
    int seen_count = 0, pending_count = 0;
    bool blends = false;
    const auto visit = [&](pdf_obj* dict) {
        if (!pdf_is_dict(ctx, dict) || std::find(seen, seen + seen_count, dict) != seen + seen_count) return;
        if (seen_count == kBudget) {
            blends = true;
            return;
        }
        seen[seen_count++] = dict;
        pending[pending_count++] = dict;
    };
    fz_try(ctx) {
        visit(resources);
        while (pending_count > 0 && !blends) {
            pdf_obj* dict = pending[--pending_count];
            pdf_obj* states = pdf_dict_get(ctx, dict, PDF_NAME(ExtGState));
            for (int i = 0, count = pdf_dict_len(ctx, states); i < count && !blends; ++i) {
                blends = BlendsInState(ctx, pdf_dict_get_val(ctx, states, i));
            }
            for (pdf_obj* kind : {PDF_NAME(XObject), PDF_NAME(Pattern), PDF_NAME(Font)}) {
                pdf_obj* items = pdf_dict_get(ctx, dict, kind);
                for (int i = 0, count = pdf_dict_len(ctx, items); i < count && !blends; ++i) {
                    pdf_obj* item = pdf_dict_get_val(ctx, items, i);
                    blends = BlendsInState(ctx, pdf_dict_get(ctx, item, PDF_NAME(ExtGState)));
                    visit(pdf_dict_get(ctx, item, PDF_NAME(Resources)));
                }
            }
        }
    }
    fz_catch(ctx) {
        blends = true;
    }
    return blends;
}

/// The page's content, in user space, as MuPDF's own page runner would give it but without loading the page.
void RunContents(fz_context* ctx, pdf_document* pdf, pdf_obj* page, fz_device* dev, const char* usage,
                 fz_default_colorspaces* default_cs, fz_cookie* cookie) {
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    pdf_obj* group = pdf_dict_get(ctx, page, PDF_NAME(Group));
    // Over the paper, an isolated group of the whole page changes nothing unless something in it blends other than
    // normally: without it, the page needs no second canvas to be composited back.
    const bool transparency =
        pdf_name_eq(ctx, pdf_dict_get(ctx, group, PDF_NAME(S)), PDF_NAME(Transparency)) && MayBlend(ctx, resources);
    pdf_obj* contents = ContentStreams(ctx, pdf, pdf_dict_get(ctx, page, PDF_NAME(Contents)), cookie);
    pdf_processor* proc = nullptr;
    fz_var(proc);
    fz_try(ctx) {
        if (transparency) {
            pdf_obj* media = pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox));
            const fz_rect area = pdf_is_array(ctx, media) ? pdf_to_rect(ctx, media) : fz_infinite_rect;
            fz_begin_group(ctx, dev, area, nullptr, 1, 0, 0, 1);
        }
        proc = pdf_new_run_processor(ctx, dev, fz_identity, usage, nullptr, default_cs, cookie);
        pdf_process_contents(ctx, proc, pdf, resources, contents, cookie);
        pdf_close_processor(ctx, proc);
        if (transparency) fz_end_group(ctx, dev);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        pdf_drop_obj(ctx, contents);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

/// The normal appearance stream of an annotation that should be drawn, or null.
pdf_obj* AppearanceToDraw(fz_context* ctx, pdf_document* pdf, pdf_obj* annot, const char* usage, bool printing,
                          char state) {
    if (!pdf_is_dict(ctx, annot) || pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Popup))) {
        return nullptr;
    }
    const int flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
    constexpr int hidden = 1 << 1, print = 1 << 2, no_view = 1 << 5;
    if ((flags & hidden) || (printing ? !(flags & print) : (flags & no_view))) return nullptr;
    if (pdf_is_ocg_hidden(ctx, pdf, nullptr, usage, pdf_dict_get(ctx, annot, PDF_NAME(OC)))) return nullptr;
    pdf_obj* appearances = pdf_dict_get(ctx, annot, PDF_NAME(AP));
    const char key[2] = {state, 0};
    pdf_obj* normal = pdf_dict_gets(ctx, appearances, key);
    // An annotation without the rollover or down appearance shows its normal one (ISO 32000, 12.5.5).
    if (!normal) normal = pdf_dict_get(ctx, appearances, PDF_NAME(N));
    if (!pdf_is_stream(ctx, normal) && pdf_is_dict(ctx, normal)) {
        normal = pdf_dict_get(ctx, normal, pdf_dict_get(ctx, annot, PDF_NAME(AS)));
    }
    return pdf_is_stream(ctx, normal) ? normal : nullptr;
}

/// Draws one appearance so that its transformed BBox fills the annotation's Rect.
void RunAppearance(fz_context* ctx, pdf_obj* annot, pdf_obj* form, pdf_obj* page_resources, fz_device* dev,
                   const char* usage, fz_default_colorspaces* default_cs, fz_cookie* cookie) {
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    const fz_rect bbox = fz_transform_rect(pdf_dict_get_rect(ctx, form, PDF_NAME(BBox)),
                                           pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix)));
    if (fz_is_empty_rect(rect) || fz_is_empty_rect(bbox)) return;
    const float sx = (rect.x1 - rect.x0) / (bbox.x1 - bbox.x0), sy = (rect.y1 - rect.y0) / (bbox.y1 - bbox.y0);
    const fz_matrix placement{sx, 0, 0, sy, rect.x0 - bbox.x0 * sx, rect.y0 - bbox.y0 * sy};
    pdf_processor* proc = pdf_new_run_processor(ctx, dev, placement, usage, nullptr, default_cs, cookie);
    fz_try(ctx) {
        proc->op_Do_form(ctx, proc, "Annot", form, page_resources);
        pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

/// The tint under the widgets of form fields, as viewers show fields that can be filled.
void HighlightField(fz_context* ctx, pdf_obj* annot, fz_device* dev) {
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget))) return;
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    if (fz_is_empty_rect(rect)) return;
    static const float tint[3] = {0.8f, 0.85f, 1.0f};
    fz_path* path = fz_new_path(ctx);
    fz_try(ctx) {
        fz_rectto(ctx, path, rect.x0, rect.y0, rect.x1, rect.y1);
        fz_fill_path(ctx, dev, path, 0, fz_identity, fz_device_rgb(ctx), tint, 1, fz_default_color_params);
    }
    fz_always(ctx) {
        fz_drop_path(ctx, path);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void RunAnnotations(fz_context* ctx, pdf_document* pdf, pdf_obj* page, fz_device* dev, bool printing,
                    fz_default_colorspaces* default_cs, fz_cookie* cookie, const RecordOptions& options) {
    const char* usage = printing ? "Print" : "View";
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    const int count = pdf_array_len(ctx, annots);
    for (int i = 0; i < count && !Aborted(cookie); ++i) {
        // A damaged annotation costs only itself.
        fz_try(ctx) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            const int number = pdf_to_num(ctx, annot);
            char state = 'N';
            if (options.appearances) {
                const auto found = options.appearances->find(number);
                if (found != options.appearances->end()) state = found->second;
            }
            if (options.only_annotation == 0 || options.only_annotation == number) {
                pdf_obj* form = AppearanceToDraw(ctx, pdf, annot, usage, printing, state);
                if (form && options.highlight_fields) HighlightField(ctx, annot, dev);
                if (form) RunAppearance(ctx, annot, form, resources, dev, usage, default_cs, cookie);
            }
        }
        fz_catch(ctx) {
            if (cookie) cookie->errors++;
        }
    }
}

fz_display_list* RecordLayer(fz_context* ctx, pdf_document* pdf, int page_number, Layer layer, fz_cookie* cookie,
                             const RecordOptions& options) {
    fz_display_list* list = fz_new_display_list(ctx, fz_infinite_rect);
    fz_device* dev = nullptr;
    pdf_obj* page = nullptr;
    fz_default_colorspaces* default_cs = nullptr;
    fz_var(dev);
    fz_var(page);
    fz_var(default_cs);
    fz_try(ctx) {
        dev = fz_new_list_device(ctx, list);
        page = pdf_load_object(ctx, pdf, page_number);
        // Soft masks and groups need the page's default colour spaces; the engine reads only doc and obj of this.
        pdf_page shell{};
        shell.doc = pdf;
        shell.obj = page;
        default_cs = pdf_load_default_colorspaces(ctx, pdf, &shell);
        if (default_cs) fz_set_default_colorspaces(ctx, dev, default_cs);
        if (layer == Layer::Content) {
            RunContents(ctx, pdf, page, dev, "View", default_cs, cookie);
        } else {
            RunAnnotations(ctx, pdf, page, dev, layer == Layer::PrintAnnotations, default_cs, cookie, options);
        }
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        pdf_drop_obj(ctx, page);
        fz_drop_default_colorspaces(ctx, default_cs);
    }
    fz_catch(ctx) {
        fz_drop_display_list(ctx, list);
        fz_rethrow(ctx);
    }
    return list;
}

/// Divides the colours of a row of B, G, R, A pixels by their alpha. Nearly every pixel is opaque or empty, and
/// those keep their colour, so blocks of a fixed count are first looked at whole, which the compiler makes vector
/// operations of.
void Demultiply(uint8_t* row, size_t bytes) {
    const auto divide = [](uint8_t* p) {
        const int alpha = p[3];
        if (alpha == 0 || alpha == 255) return;
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255, (p[k] * 255 + alpha / 2) / alpha));
    };
    constexpr size_t kBlockPixels = 16;
    constexpr size_t kBlockBytes = kBlockPixels * 4;
    size_t at = 0;
    for (; at + kBlockBytes <= bytes; at += kBlockBytes) {
        std::array<uint32_t, kBlockPixels> block;
        std::memcpy(block.data(), row + at, kBlockBytes);
        uint32_t all = ~0u, any = 0;
        for (const uint32_t pixel : block) all &= pixel, any |= pixel;
        // The alpha is the fourth byte, whatever the order of bytes in a word.
        uint8_t all_alpha[4], any_alpha[4];
        std::memcpy(all_alpha, &all, 4);
        std::memcpy(any_alpha, &any, 4);
        if (all_alpha[3] == 0xFF || any_alpha[3] == 0) continue;
        for (size_t i = 0; i < kBlockBytes; i += 4) divide(row + at + i);
    }
    for (; at + 4 <= bytes; at += 4) divide(row + at);
}

/// Pixel post-processing that the engine does not do itself.
void Finish(const DrawTarget& target, double gamma, ColorPostProcess post) {
    uint8_t table[256];
    const bool curve = gamma != 1;
    for (int i = 0; i < 256 && curve; ++i) table[i] = uint8_t(std::lround(255 * std::pow(i / 255.0, gamma)));
    const bool demultiply = target.demultiply && target.components == 4;
    if (!curve && !demultiply && post == ColorPostProcess::None) return;
    const size_t row_bytes = size_t(target.width) * target.components;
    for (int y = 0; y < target.height; ++y) {
        uint8_t* const row = target.pixels + size_t(y) * target.stride;
        if (demultiply) Demultiply(row, row_bytes);
        for (uint8_t* p = row; curve && p < row + row_bytes; p += target.components) {
            for (int k = 0; k < 3; ++k) p[k] = table[p[k]];
        }
        // Premultiplied colours are inverted within their alpha, so that nothing undrawn turns white.
        const bool premultiplied = target.components == 4 && !target.demultiply;
        for (uint8_t* p = row; post == ColorPostProcess::Invert && p < row + row_bytes; p += target.components) {
            const int full = premultiplied ? p[3] : 255;
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::max(0, full - p[k]));
        }
        for (uint8_t* p = row; post == ColorPostProcess::Grayscale && p < row + row_bytes; p += target.components) {
            // B, G, R: luma of ITU-R BT.601.
            const uint8_t luma = uint8_t((p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8);
            p[0] = p[1] = p[2] = luma;
        }
    }
}

/// The process inks and the page's spot colours, in that order; a new reference.
fz_separations* PageInks(fz_context* ctx, pdf_document* pdf, int page_number) {
    pdf_obj* page = pdf_load_object(ctx, pdf, page_number);
    fz_separations* spots = nullptr;
    fz_separations* inks = nullptr;
    fz_var(spots);
    fz_var(inks);
    fz_try(ctx) {
        pdf_page shell{};
        shell.doc = pdf;
        shell.obj = page;
        spots = pdf_page_separations(ctx, &shell);
        inks = fz_new_separations(ctx, 0);
        for (int i = 0, n = spots ? fz_count_separations(ctx, spots) : 0; i < n; ++i) {
            const char* name = fz_separation_name(ctx, spots, i);
            if (!name || !strcmp(name, "Cyan") || !strcmp(name, "Magenta") || !strcmp(name, "Yellow") ||
                !strcmp(name, "Black") || !strcmp(name, "All") || !strcmp(name, "None")) {
                continue;
            }
            float cmyk[4] = {};
            fz_separation_equivalent(ctx, spots, i, fz_device_cmyk(ctx), cmyk, nullptr, fz_default_color_params);
            const uint32_t rgba = 0;
            const auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            const uint32_t packed = byte(cmyk[0]) | byte(cmyk[1]) << 8 | byte(cmyk[2]) << 16 | byte(cmyk[3]) << 24;
            fz_add_separation_equivalents(ctx, inks, rgba, packed, name);
            fz_set_separation_behavior(ctx, inks, fz_count_separations(ctx, inks) - 1, FZ_SEPARATION_SPOT);
        }
    }
    fz_always(ctx) {
        fz_drop_separations(ctx, spots);
        pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx) {
        fz_drop_separations(ctx, inks);
        fz_rethrow(ctx);
    }
    return inks;
}

}  // namespace

bool PdfFile::Impl::Readable() {
    if (!readable && !tried_empty) {
        tried_empty = true;
        TryPassword("");
    }
    return readable;
}

namespace {

/// What a password is checked against: the file's encryption as the engine read it, and the first identifier.
security::StandardEntries EntriesOf(pdf_document* pdf) {
    int revision = 0, key_bits = 0, permissions = 0, encrypt_metadata = 1;
    const unsigned char *o = nullptr, *u = nullptr, *oe = nullptr, *ue = nullptr;
    const char* id = nullptr;
    size_t id_size = 0;
    // The engine's trap is left by longjmp, so only plain values are read inside it; the bytes live in the crypt
    // and the trailer, as long as the document.
    Call([&](fz_context* ctx) {
        pdf_crypt* crypt = pdf->crypt;
        revision = pdf_crypt_revision(ctx, crypt);
        key_bits = pdf_crypt_length(ctx, crypt);
        permissions = pdf_crypt_permissions(ctx, crypt);
        encrypt_metadata = pdf_crypt_encrypt_metadata(ctx, crypt);
        o = pdf_crypt_owner_password(ctx, crypt);
        u = pdf_crypt_user_password(ctx, crypt);
        oe = pdf_crypt_owner_encryption(ctx, crypt);
        ue = pdf_crypt_user_encryption(ctx, crypt);
        pdf_obj* first = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(ID)), 0);
        id = pdf_to_str_buf(ctx, first);
        id_size = pdf_to_str_len(ctx, first);
    });
    const auto bytes = [](const unsigned char* data, size_t size) {
        return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    };
    security::StandardEntries entries;
    entries.revision = revision;
    entries.key_bits = key_bits;
    entries.permissions = int32_t(permissions);
    entries.encrypt_metadata = encrypt_metadata != 0;
    // Up to revision 4 O and U have 32 bytes, from revision 5 on 48, with OE and UE of 32.
    const size_t entry_size = revision >= 5 ? 48 : 32;
    entries.o = bytes(o, entry_size);
    entries.u = bytes(u, entry_size);
    if (revision >= 5) {
        entries.oe = bytes(oe, 32);
        entries.ue = bytes(ue, 32);
    }
    entries.first_id = std::string(id ? id : "", id ? id_size : 0);
    return entries;
}

PasswordAccess AccessOfGrant(security::PasswordCheck::Grant grant) {
    using Grant = security::PasswordCheck::Grant;
    return grant == Grant::Owner  ? PasswordAccess::Owner
           : grant == Grant::User ? PasswordAccess::User
                                  : PasswordAccess::None;
}

}  // namespace

// The engine's own password check takes UTF-8 and recodes it, so bytes that are no such text, or whose recoding
// differs, would never reach the key as they are: the check is ours, and the engine gets the key it yields.
bool PdfFile::Impl::TryPassword(const std::string& candidate) {
    if (!pdf->crypt) {
        readable = true;
        return true;
    }
    const security::PasswordCheck check = security::CheckPassword(EntriesOf(pdf), candidate);
    if (check.grant == security::PasswordCheck::Grant::None) return false;
    const std::string& found = check.key.Bytes();
    Call([&](fz_context* ctx) {
        std::memcpy(pdf_crypt_key(ctx, pdf->crypt), found.data(), std::min<size_t>(found.size(), 32));
    });
    // Object streams read without the key gave nothing, so the tree may look different now.
    page_order.Drop();
    readable = true;
    password = candidate;
    key = found;
    access = AccessOfGrant(check.grant);
    return true;
}

PasswordAccess PdfFile::Impl::AccessOf(const std::string& candidate) {
    // An unencrypted file asks for no password, and grants as a user password does.
    if (!pdf->crypt) return PasswordAccess::User;
    return AccessOfGrant(security::CheckPassword(EntriesOf(pdf), candidate).grant);
}

std::string RecordOptions::Key() const {
    std::string key = layers ? layers->Key() : std::string();
    if (highlight_fields) key += " fields";
    for (const auto& [number, state] : appearances ? *appearances : std::map<int, char>{}) {
        key += " " + std::to_string(number) + state;
    }
    return key;
}

pdf_obj* PdfFile::Impl::NewNumber(fz_context* ctx, double value) {
    if (std::trunc(value) == value && std::fabs(value) < 0x1p63) return pdf_new_int(ctx, int64_t(value));
    pdf_obj* real = pdf_new_real(ctx, float(value));
    if (exact_reals.size() >= exact_reals_bound) {
        // Those that only this record holds any more are gone from the document.
        std::erase_if(exact_reals, [&](const auto& entry) {
            const bool gone = pdf_obj_refs(ctx, entry.first) <= 1;
            if (gone) pdf_drop_obj(ctx, entry.first);
            return gone;
        });
        exact_reals_bound = std::max<size_t>(64, 2 * exact_reals.size());
    }
    if (ShortestOf(float(value)) != value) {
        try {
            exact_reals.emplace(pdf_keep_obj(ctx, real), value);
        } catch (...) {
            pdf_drop_obj(ctx, real);
            pdf_drop_obj(ctx, real);
            fz_throw(ctx, FZ_ERROR_MEMORY, "Out of memory for a number");
        }
    }
    return real;
}

double PdfFile::Impl::NumberValue(fz_context* ctx, pdf_obj* number) const {
    if (pdf_is_int(ctx, number)) return double(pdf_to_int64(ctx, number));
    const auto exact = exact_reals.find(number);
    return exact != exact_reals.end() ? exact->second : ShortestOf(pdf_to_real(ctx, number));
}

fz_display_list* PdfFile::Impl::ListOnReader(int page_number, fz_cookie* cookie, const RecordOptions& options) {
    Reader* reader = nullptr;
    std::unique_lock<std::mutex> reading;
    {
        std::lock_guard lock(readers_mutex);
        for (const auto& candidate : readers) {
            reading = std::unique_lock(candidate->mutex, std::try_to_lock);
            if (reading.owns_lock()) {
                reader = candidate.get();
                break;
            }
        }
        if (!reader && readers.size() < kReaders) {
            auto made = std::make_unique<Reader>();
            Call([&](fz_context* ctx) { made->pdf = OpenStream(ctx, reader_bytes); });
            reader = made.get();
            reading = std::unique_lock(reader->mutex);
            readers.push_back(std::move(made));
        }
    }
    if (!reader) return nullptr;
    LayerStates defaults;
    if (!options.layers) Call([&](fz_context* ctx) { defaults = DefaultStates(ctx, reader->pdf); });
    const LayerScope scope(reader->pdf, options.layers ? options.layers : &defaults);
    fz_display_list* list = nullptr;
    Call([&](fz_context* ctx) { list = RecordLayer(ctx, reader->pdf, page_number, Layer::Content, cookie, options); });
    if (reader->pdf->repair_attempted) {
        // The file is damaged; the document's own reading is the one whose repair its objects follow.
        altered.store(true);
        fz_drop_display_list(Context(), list);
        return nullptr;
    }
    return list;
}

void PdfFile::Impl::DropIdleReaders() {
    std::lock_guard lock(readers_mutex);
    std::erase_if(readers, [](const std::unique_ptr<Reader>& reader) {
        std::unique_lock reading(reader->mutex, std::try_to_lock);
        if (!reading.owns_lock()) return false;
        pdf_drop_document(Context(), reader->pdf);
        reading.unlock();
        return true;
    });
}

fz_display_list* PdfFile::Impl::CachedList(int page_number, Layer layer, const std::string& key) {
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if (it->page_number == page_number && it->layer == layer && it->states == key) {
            lists.splice(lists.begin(), lists, it);
            return fz_keep_display_list(Context(), it->list);
        }
    }
    return nullptr;
}

void PdfFile::Impl::Cache(int page_number, Layer layer, const std::string& key, fz_display_list* list) {
    fz_context* ctx = Context();
    lists.push_front({page_number, layer, key, fz_keep_display_list(ctx, list)});
    if (lists.size() > kCachedLists) {
        fz_drop_display_list(ctx, lists.back().list);
        lists.pop_back();
    }
}

fz_display_list* PdfFile::Impl::List(int page_number, Layer layer, bool caching, fz_cookie* cookie,
                                     const RecordOptions& options) {
    const std::string key = options.Key();
    if (options.only_annotation) caching = false;
    {
        std::lock_guard lock(mutex);
        if (caching) {
            if (fz_display_list* cached = CachedList(page_number, layer, key)) return cached;
        }
        if (Repaired()) altered.store(true);
        if (altered.load() && !readers.empty()) DropIdleReaders();
        // The content of a page reads the same on a reader, outside this mutex, so that another thread can record
        // at the same time; annotations may be given states of their own.
        const bool on_reader = layer == Layer::Content && reader_bytes != nullptr && !altered.load();
        if (!on_reader) return Record(page_number, layer, caching, cookie, options, key);
    }
    fz_display_list* list = ListOnReader(page_number, cookie, options);
    std::lock_guard lock(mutex);
    if (!list) return Record(page_number, layer, caching, cookie, options, key);
    // An edit made while the reader recorded leaves the list a picture of the page before it: not one to keep.
    if (caching && !Aborted(cookie) && !altered.load()) Cache(page_number, layer, key, list);
    return list;
}

fz_display_list* PdfFile::Impl::Record(int page_number, Layer layer, bool caching, fz_cookie* cookie,
                                       const RecordOptions& options, const std::string& key) {
    LayerStates defaults;
    if (!options.layers) Call([&](fz_context* ctx) { defaults = DefaultStates(ctx, pdf); });
    const LayerScope scope(pdf, options.layers ? options.layers : &defaults);
    fz_display_list* list = nullptr;
    Call([&](fz_context* ctx) { list = RecordLayer(ctx, pdf, page_number, layer, cookie, options); });
    // A list cut short by a cancel or by damage that a later try may not meet is not kept.
    if (caching && !Aborted(cookie)) Cache(page_number, layer, key, list);
    return list;
}

PdfFile::PdfFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PdfFile::~PdfFile() = default;

std::unique_ptr<PdfFile> PdfFile::FromBuffer(const uint8_t* bytes, size_t size) {
    pdf_document* pdf = nullptr;
    fz_buffer* buffer = nullptr;
    Call([&](fz_context* ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, bytes, size);
        fz_try(ctx) {
            pdf = OpenStream(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_drop_buffer(ctx, buffer);
            fz_rethrow(ctx);
        }
    });
    auto impl = std::make_unique<Impl>(pdf);
    // An encrypted file would need its password on every reading, and a repaired one may differ between readings.
    if (!pdf->crypt && !pdf->repair_attempted) {
        impl->reader_bytes = buffer;
    } else {
        fz_drop_buffer(Context(), buffer);
    }
    return std::unique_ptr<PdfFile>(new PdfFile(std::move(impl)));
}

std::unique_ptr<PdfFile> PdfFile::FromPath(const std::string& path) {
    pdf_document* pdf = nullptr;
    Call([&](fz_context* ctx) { pdf = pdf_open_document(ctx, path.c_str()); });
    auto impl = std::make_unique<Impl>(pdf);
    impl->path = path;
    impl->source = Impl::Source::Path;
    return std::unique_ptr<PdfFile>(new PdfFile(std::move(impl)));
}

std::unique_ptr<PdfFile> PdfFile::Empty() {
    pdf_document* pdf = nullptr;
    Call([&](fz_context* ctx) { pdf = pdf_create_document(ctx); });
    return std::unique_ptr<PdfFile>(new PdfFile(std::make_unique<Impl>(pdf)));
}

bool PdfFile::NeedsPassword() {
    std::lock_guard lock(m_impl->mutex);
    return !m_impl->Readable();
}

bool PdfFile::IsEncrypted() {
    bool encrypted = false;
    m_impl->Use([&](fz_context*, pdf_document* pdf) { encrypted = pdf->crypt != nullptr; });
    return encrypted;
}

FileSecurity PdfFile::Security() {
    if (!IsEncrypted()) throw Error("The file is not encrypted");
    FileSecurity security;
    const char* filter = nullptr;
    const char* method = nullptr;
    const unsigned char* owner = nullptr;
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) {
        owner = pdf_crypt_owner_password(ctx, pdf->crypt);
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Encrypt));
        filter = pdf_to_name(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(Filter)));
        security.version = pdf_crypt_version(ctx, pdf->crypt);
        security.revision = pdf_crypt_revision(ctx, pdf->crypt);
        security.key_bits = pdf_crypt_length(ctx, pdf->crypt);
        security.permissions = int32_t(pdf_crypt_permissions(ctx, pdf->crypt));
        security.encrypt_metadata = pdf_crypt_encrypt_metadata(ctx, pdf->crypt) != 0;
        method = pdf_crypt_method(ctx, pdf->crypt);
    });
    // Names live as long as the document, and the method's text is the engine's own.
    security.filter = filter ? filter : "";
    security.method = method ? method : "";
    // Up to revision 4 the entry has 32 bytes, from revision 5 on 48.
    if (owner) security.owner_entry.assign(reinterpret_cast<const char*>(owner), security.revision >= 5 ? 48 : 32);
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->Readable()) security.opening_password = m_impl->password;
    return security;
}

PasswordAccess PdfFile::AccessOf(const std::string& password) {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->AccessOf(password);
}

PasswordAccess PdfFile::Access() {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->Readable()) return PasswordAccess::None;
    return m_impl->pdf->crypt ? m_impl->access : PasswordAccess::User;
}

void PdfFile::SetSaveSecurity(std::shared_ptr<const SaveSecurity> security, bool changed) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->save_security = std::move(security);
    if (changed) m_impl->Changed(0);
}

std::shared_ptr<const SaveSecurity> PdfFile::GetSaveSecurity() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->save_security;
}

void PdfFile::SignOnSave(int dictionary, std::shared_ptr<const SaveSigner> signer) {
    std::lock_guard lock(m_impl->mutex);
    // Each signature covers the revision that it ends, so one save makes one signature.
    if (signer && !m_impl->signers.empty() && !m_impl->signers.count(dictionary)) {
        throw Error("The next save signs another field already: save before signing this one");
    }
    if (signer) {
        m_impl->signers[dictionary] = std::move(signer);
    } else {
        m_impl->signers.erase(dictionary);
    }
}

size_t PdfFile::PendingSignatures() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->signers.size();
}

bool PdfFile::SignsOnSave(int dictionary) {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->signers.count(dictionary) != 0;
}

bool PdfFile::Authenticate(const std::string& password) {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->TryPassword(password);
}

bool PdfFile::AuthenticateText(const std::string& utf8) {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->pdf->crypt) return m_impl->TryPassword({});
    int revision = 0;
    Call([&](fz_context* ctx) { revision = pdf_crypt_revision(ctx, m_impl->pdf->crypt); });
    std::string bytes;
    try {
        bytes = security::PasswordBytes(utf8, revision);
    } catch (const Error&) {
        // A character that the revision cannot carry is in no password of the file.
        return false;
    }
    return m_impl->TryPassword(bytes);
}

bool PdfFile::IsModified() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->edits != m_impl->saved_edits;
}

uint64_t PdfFile::EditCount() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->edits;
}

bool PdfFile::WasRepaired() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->Repaired();
}

bool PdfFile::WasLinearized() {
    bool linearized = false;
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) { linearized = pdf_doc_was_linearized(ctx, pdf) != 0; });
    return linearized;
}

std::string PdfFile::Header() {
    int version = 0;
    m_impl->Use([&](fz_context*, pdf_document* pdf) { version = HeaderVersion(pdf); });
    return "%PDF-" + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

int PdfFile::PageCount() {
    std::lock_guard lock(m_impl->mutex);
    // Walking the whole tree would wait for most of a file that is still downloading.
    const PageWalk* walk =
        m_impl->Downloading() ? nullptr : m_impl->page_order.Walk(m_impl->pdf, m_impl->repair_forbidden);
    if (walk) return int(walk->pages.size());
    int count = 0;
    Call([&](fz_context* ctx) { count = pdf_count_pages(ctx, m_impl->pdf); });
    return count;
}

int PdfFile::PageObjectNumber(int index) {
    std::lock_guard lock(m_impl->mutex);
    const bool downloading = m_impl->Downloading();
    const PageWalk* walk = downloading ? nullptr : m_impl->page_order.Walk(m_impl->pdf, m_impl->repair_forbidden);
    int number = 0;
    if (downloading) {
        Call([&](fz_context* ctx) { number = RemotePageNumber(ctx, m_impl->pdf, index); });
    } else if (walk) {
        if (index >= 0 && size_t(index) < walk->pages.size()) number = walk->pages[size_t(index)];
    } else {
        Call([&](fz_context* ctx) { number = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, m_impl->pdf, index)); });
    }
    if (number <= 0) throw Error("Page " + std::to_string(index + 1) + " has no dictionary of its own");
    return number;
}

int PdfFile::PageIndexOf(int number) {
    std::lock_guard lock(m_impl->mutex);
    const PageWalk* walk =
        m_impl->Downloading() ? nullptr : m_impl->page_order.Walk(m_impl->pdf, m_impl->repair_forbidden);
    if (walk) return walk->IndexOf(number);
    int index = -1;
    Call([&](fz_context* ctx) { index = PageIndexAlongParents(ctx, m_impl->pdf, number); });
    return index;
}

PageGeometry PdfFile::Geometry(int page_number) {
    PageGeometry geometry;
    // The engine reads a missing box as an empty rectangle whose corners lie the wrong way round, at the ends of
    // its range.
    fz_rect media{}, crop{};
    int rotate = 0;
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* page = pdf_load_object(ctx, pdf, page_number);
        fz_try(ctx) {
            pdf_obj* media_box = pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox));
            if (pdf_is_array(ctx, media_box)) media = pdf_to_rect(ctx, media_box);
            pdf_obj* crop_box = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
            crop = pdf_is_array(ctx, crop_box) ? pdf_to_rect(ctx, crop_box) : media;
            rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    // A page without a usable media box is shown as US Letter, as viewers do.
    geometry.media = ToBox(media).Normalized();
    if (geometry.media.Empty()) geometry.media = {0, 0, 612, 792};
    geometry.crop = ToBox(crop).Normalized().Intersect(geometry.media);
    if (geometry.crop.Empty()) geometry.crop = geometry.media;
    // /Rotate must be a multiple of 90; others are rounded down to one, as most readers do.
    geometry.rotation = ((rotate / 90) % 4 + 4) % 4;
    return geometry;
}

int PdfFile::Generation(int number) {
    int generation = 0;
    m_impl->Use([&](fz_context* ctx, pdf_document* pdf) {
        if (number > 0 && number < pdf_xref_len(ctx, pdf)) generation = XrefGeneration(ctx, pdf, number);
    });
    return generation;
}

namespace {

/// The recorded content and annotations of one page for a drawing.
struct Recorded {
    fz_context* ctx;
    fz_display_list* content = nullptr;
    fz_display_list* annotations = nullptr;
    explicit Recorded(fz_context* ctx) : ctx(ctx) {}
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;
    ~Recorded() {
        fz_drop_display_list(ctx, content);
        fz_drop_display_list(ctx, annotations);
    }
    /// Plays both into `dev`, through the filter when one is needed.
    void Run(fz_context* ctx, fz_device* dev, const FilterOptions& filter, fz_cookie* cookie) const {
        fz_device* filtered = filter.Needed() ? NewFilterDevice(ctx, dev, filter) : nullptr;
        fz_try(ctx) {
            fz_device* into = filtered ? filtered : dev;
            fz_run_display_list(ctx, content, into, fz_identity, fz_infinite_rect, cookie);
            if (annotations) fz_run_display_list(ctx, annotations, into, fz_identity, fz_infinite_rect, cookie);
            if (filtered) fz_close_device(ctx, filtered);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, filtered);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
};

/// The page's recorded content and annotations (only `only_annotation` of them, when not 0).
std::unique_ptr<Recorded> RecordPage(PdfFile& file, int page_number, const DrawSettings& settings, fz_cookie* cookie,
                                     int only_annotation) {
    // Without its key the engine reads the content as garbage, and a blank page would pass for the drawing.
    if (file.NeedsPassword()) throw Error("The document needs a password");
    PdfFile::Impl& impl = file.impl();
    auto recorded = std::make_unique<Recorded>(Context());
    // A drawing that reports its damage records afresh: a kept recording would not repeat the engine's warnings.
    const bool caching = settings.display_list_caching && !settings.report;
    const RecordOptions options{settings.layers.get(), &settings.appearance_states, settings.highlight_fields,
                                only_annotation};
    if (only_annotation == 0) {
        recorded->content = impl.List(page_number, Layer::Content, caching, cookie, options);
    } else {
        Call([&](fz_context* ctx) { recorded->content = fz_new_display_list(ctx, fz_infinite_rect); });
    }
    if ((settings.annotations || only_annotation) && !Aborted(cookie)) {
        const Layer layer = settings.printing ? Layer::PrintAnnotations : Layer::ViewAnnotations;
        PdfFile::Impl& source = settings.annotations_from ? settings.annotations_from->impl() : impl;
        recorded->annotations = source.List(page_number, layer, caching, cookie, options);
    }
    return recorded;
}

void SetQuality(fz_context* ctx, const DrawSettings& settings) {
    const int aa = settings.anti_aliasing ? 8 : 0;
    fz_set_text_aa_level(ctx, aa);
    fz_set_graphics_aa_level(ctx, settings.thin_line_stroke_adjust ? 0 : aa);
    const bool fitted = settings.thin_line_grid_fit || settings.thin_line_stroke_adjust || settings.path_hinting;
    fz_set_graphics_min_line_width(ctx, fitted ? 1 : 0);
}

fz_irect PixelsOf(const Box& clip) {
    return {int(std::floor(clip.x1)), int(std::floor(clip.y1)), int(std::ceil(clip.x2)), int(std::ceil(clip.y2))};
}

/// The pixels of the target that a drawing may touch: those of the clip, or all of them.
fz_irect AreaOf(const DrawTarget& target, const Box* clip) {
    const fz_irect whole{0, 0, target.width, target.height};
    return clip ? fz_intersect_irect(PixelsOf(*clip), whole) : whole;
}

/// The part of the target that `area` covers, as a target of its own.
DrawTarget Within(const DrawTarget& target, const fz_irect& area) {
    if (fz_is_empty_irect(area)) return {target.pixels, 0, 0, target.stride, target.components, target.demultiply};
    return {target.pixels + size_t(area.y0) * size_t(target.stride) + size_t(area.x0) * size_t(target.components),
            area.x1 - area.x0,
            area.y1 - area.y0,
            target.stride,
            target.components,
            target.demultiply};
}

FilterOptions FilterOf(const DrawSettings& settings, const Matrix& device) {
    return {settings.cmyk_to_rgb, settings.layers ? settings.layers->draw_non_oc : true, ToFz(device)};
}

/// The page drawn in CMYK with a plate for each spot ink, so that overprinting inks mix as on a press; a new
/// reference. White paper is no ink.
fz_pixmap* DrawInks(pdf_document* pdf, int page_number, const DrawSettings& settings, int width, int height,
                    const Matrix& device, const Box* clip, const Recorded& recorded, fz_cookie* cookie,
                    AdaptiveMutex& mutex) {
    fz_separations* inks = nullptr;
    {
        std::lock_guard lock(mutex);
        Call([&](fz_context* ctx) { inks = PageInks(ctx, pdf, page_number); });
    }
    fz_pixmap* pixmap = nullptr;
    FilterOptions filter = FilterOf(settings, device);
    filter.cmyk_to_rgb = nullptr;  // the inks are the result: nothing becomes RGB before they are mixed
    const fz_irect pixels_clip = clip ? PixelsOf(*clip) : fz_irect{};
    Call([&](fz_context* ctx) {
        fz_device* dev = nullptr;
        fz_var(dev);
        fz_try(ctx) {
            pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_cmyk(ctx), fz_make_irect(0, 0, width, height), inks, 0);
            fz_clear_pixmap(ctx, pixmap);
            dev = clip ? fz_new_draw_device_with_bbox(ctx, ToFz(device), pixmap, &pixels_clip)
                       : fz_new_draw_device(ctx, ToFz(device), pixmap);
            if (!settings.image_smoothing && !settings.image_high_quality) {
                fz_enable_device_hints(ctx, dev, FZ_DONT_INTERPOLATE_IMAGES);
            }
            recorded.Run(ctx, dev, filter, cookie);
            fz_close_device(ctx, dev);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, dev);
            fz_drop_separations(ctx, inks);
        }
        fz_catch(ctx) {
            fz_drop_pixmap(ctx, pixmap);
            fz_rethrow(ctx);
        }
    });
    return pixmap;
}

// A pass over a large canvas costs what reading its memory costs, and several threads read it faster than one.
constexpr int64_t kSharedPassPixels = 1 << 20;
constexpr int kPassParts = 4;

/// Finish on the whole target, in parts of its rows shared with the helpers when it is large.
void FinishInParts(const DrawTarget& target, const DrawSettings& settings) {
    const bool large = int64_t(target.width) * target.height >= kSharedPassPixels;
    const int parts = large ? std::min(kPassParts, target.height) : 1;
    RunParts(parts, [&](int part) {
        const int top = int(int64_t(target.height) * part / parts);
        const int bottom = int(int64_t(target.height) * (part + 1) / parts);
        const DrawTarget rows{target.pixels + size_t(top) * size_t(target.stride),
                              target.width,
                              bottom - top,
                              target.stride,
                              target.components,
                              target.demultiply};
        Finish(rows, settings.gamma, settings.post_process);
    });
}

/// Mixes the inks of `area` into the target as the paper shows them: opaque, whatever the target held.
void MixInks(fz_context* ctx, fz_pixmap* inks, const DrawSettings& settings, const DrawTarget& whole,
             const fz_irect& area) {
    const DrawTarget target = Within(whole, area);
    if (target.width <= 0 || target.height <= 0) return;
    fz_pixmap* process = nullptr;
    fz_pixmap* bgr = nullptr;
    Call([&](fz_context* ctx) {
        fz_try(ctx) {
            process = fz_clone_pixmap_area_with_different_seps(ctx, inks, nullptr, fz_device_cmyk(ctx), nullptr,
                                                               fz_default_color_params, nullptr);
            if (!settings.cmyk_to_rgb) {
                bgr = fz_convert_pixmap(ctx, process, fz_device_bgr(ctx), nullptr, nullptr, fz_default_color_params, 0);
            }
        }
        fz_catch(ctx) {
            fz_drop_pixmap(ctx, process);
            fz_rethrow(ctx);
        }
    });
    std::vector<uint8_t> rgb(size_t(target.width) * 3);
    for (int y = 0; y < target.height; ++y) {
        uint8_t* out = target.pixels + size_t(y) * target.stride;
        const size_t row = size_t(area.y0 + y), column = size_t(area.x0);
        if (bgr) {
            const uint8_t* in = bgr->samples + row * size_t(bgr->stride) + column * size_t(bgr->n);
            for (int x = 0; x < target.width; ++x, in += bgr->n, out += target.components) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                if (target.components == 4) out[3] = 255;
            }
            continue;
        }
        settings.cmyk_to_rgb(process->samples + row * size_t(process->stride) + column * size_t(process->n), rgb.data(),
                             size_t(target.width));
        for (int x = 0; x < target.width; ++x, out += target.components) {
            out[0] = rgb[3 * x + 2], out[1] = rgb[3 * x + 1], out[2] = rgb[3 * x];
            if (target.components == 4) out[3] = 255;
        }
    }
    fz_drop_pixmap(ctx, bgr);
    fz_drop_pixmap(ctx, process);
}

void Report(const DrawSettings& settings, const WarningCapture& capture, const fz_cookie& cookie) {
    if (!settings.report) return;
    for (const std::string& message : capture.Messages()) settings.report(message);
    if (capture.Messages().empty() && cookie.errors > 0) {
        settings.report(std::to_string(cookie.errors) + " parts of the page could not be read and were left out");
    }
}

}  // namespace

Box PdfFile::ContentBounds(int page_number) {
    if (NeedsPassword()) throw Error("The document needs a password");
    fz_display_list* list = m_impl->List(page_number, Layer::Content, true, nullptr);
    // The list holds everything it draws: no lock of the file is needed to play it.
    fz_rect bounds = fz_empty_rect;
    Call([&](fz_context* ctx) {
        fz_device* dev = nullptr;
        fz_var(dev);
        fz_try(ctx) {
            dev = fz_new_bbox_device(ctx, &bounds);
            fz_run_display_list(ctx, list, dev, fz_identity, fz_infinite_rect, nullptr);
            fz_close_device(ctx, dev);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, dev);
            fz_drop_display_list(ctx, list);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return fz_is_empty_rect(bounds) ? Box{} : ToBox(bounds);
}

void PdfFile::Draw(int page_number, const DrawSettings& settings, const DrawTarget& target, const Matrix& device,
                   const Box* clip, const volatile bool* cancel) {
    DrawPage(page_number, 0, settings, target, device, clip, cancel);
}

void PdfFile::DrawAnnotation(int page_number, int annotation_number, const DrawSettings& settings,
                             const DrawTarget& target, const Matrix& device, const volatile bool* cancel) {
    DrawPage(page_number, annotation_number, settings, target, device, nullptr, cancel);
}

void PdfFile::DrawPage(int page_number, int only_annotation, const DrawSettings& settings, const DrawTarget& target,
                       const Matrix& device, const Box* clip, const volatile bool* cancel) {
    WarningCapture capture;
    fz_cookie cookie{};
    CancelWatch watch(cancel, &cookie);
    fz_context* ctx = Context();
    const auto recorded = RecordPage(*this, page_number, settings, &cookie, only_annotation);
    if (Aborted(&cookie)) return;

    // Drawing needs no lock of the file: the lists hold everything they use.
    SetQuality(ctx, settings);
    if (settings.overprint) {
        fz_pixmap* inks = DrawInks(m_impl->pdf, page_number, settings, target.width, target.height, device, clip,
                                   *recorded, &cookie, m_impl->mutex);
        MixInks(ctx, inks, settings, target, AreaOf(target, clip));
        fz_drop_pixmap(ctx, inks);
    } else {
        const FilterOptions filter = FilterOf(settings, device);
        const fz_irect pixels_clip = clip ? PixelsOf(*clip) : fz_irect{};
        Call([&](fz_context* ctx) {
            fz_pixmap* pixmap = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), target.width, target.height, nullptr,
                                                        target.components == 4, target.stride, target.pixels);
            fz_device* dev = nullptr;
            fz_var(dev);
            fz_try(ctx) {
                dev = clip ? fz_new_draw_device_with_bbox(ctx, ToFz(device), pixmap, &pixels_clip)
                           : fz_new_draw_device(ctx, ToFz(device), pixmap);
                if (!settings.image_smoothing && !settings.image_high_quality) {
                    fz_enable_device_hints(ctx, dev, FZ_DONT_INTERPOLATE_IMAGES);
                }
                recorded->Run(ctx, dev, filter, &cookie);
                fz_close_device(ctx, dev);
            }
            fz_always(ctx) {
                fz_drop_device(ctx, dev);
                fz_drop_pixmap(ctx, pixmap);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        });
    }
    // What lies outside the clip was not drawn, and stays as the caller had it.
    FinishInParts(Within(target, AreaOf(target, clip)), settings);
    Report(settings, capture, cookie);
    if (!settings.resource_caching) {
        fz_purge_glyph_cache(ctx);
        fz_empty_store(ctx);
    }
}

std::vector<Plate> PdfFile::DrawSeparations(int page_number, const DrawSettings& settings, int width, int height,
                                            const Matrix& device, const Box* clip, const volatile bool* cancel) {
    if (width <= 0 || height <= 0) throw Error("The size of the drawing must be above 0");
    WarningCapture capture;
    fz_cookie cookie{};
    CancelWatch watch(cancel, &cookie);
    fz_context* ctx = Context();
    const auto recorded = RecordPage(*this, page_number, settings, &cookie, 0);
    std::vector<Plate> plates;
    if (Aborted(&cookie)) return plates;
    SetQuality(ctx, settings);
    fz_pixmap* inks =
        DrawInks(m_impl->pdf, page_number, settings, width, height, device, clip, *recorded, &cookie, m_impl->mutex);
    static const char* const process[] = {"Cyan", "Magenta", "Yellow", "Black"};
    const int count = inks->n;
    for (int i = 0; i < count; ++i) {
        Plate plate;
        if (i < 4) {
            plate.name = process[i];
            plate.cmyk[size_t(i)] = 255;
        } else {
            plate.name = fz_separation_name(ctx, inks->seps, i - 4);
            float cmyk[4] = {};
            fz_separation_equivalent(ctx, inks->seps, i - 4, fz_device_cmyk(ctx), cmyk, nullptr,
                                     fz_default_color_params);
            for (int k = 0; k < 4; ++k) plate.cmyk[size_t(k)] = uint8_t(std::lround(cmyk[k] * 255));
        }
        plate.coverage.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = inks->samples + size_t(y) * inks->stride + i;
            uint8_t* out = plate.coverage.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x, in += count) out[x] = *in;
        }
        plates.push_back(std::move(plate));
    }
    fz_drop_pixmap(ctx, inks);
    Report(settings, capture, cookie);
    return plates;
}

}  // namespace corvan::engine
