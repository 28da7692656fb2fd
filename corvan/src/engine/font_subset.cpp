/*
 * Finds the glyphs that the document shows with each registered font and cuts the font's program
 * down to them with HarfBuzz. KeepSubset adds a font to the file's list. At a save, SubsetPrograms
 * goes through that list and scans the pages once for each font, collecting codes in a Usage.
 * ScanContent and ScanForm call each other to follow forms into forms. The whole program is then
 * read and subset into a new string, so the open document keeps the full font.
 */
#include "engine/font_subset.hpp"

#include <hb-subset.h>

#include <cstring>
#include <memory>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// Bounds the recursion between ScanContent and ScanForm, and with it the use of the call stack.
constexpr int kMaxFormDepth = 32;
// The array of saved states has one entry more than this, so level 64 is still a valid index.
constexpr int kMaxSaveDepth = 64;

/// What one walk over the content collects. It lives outside the engine's trapped bodies.
struct Usage {
    // Refers to the entry in the file's list, which must not change during the scan; the mutex
    // held by the caller of SubsetPrograms sees to that.
    const SubsetFont& font;
    std::set<uint32_t> glyphs;
    std::set<uint32_t> characters;
    // Object numbers of the forms already entered. A form used on many pages is read once, and one
    // that draws itself does not loop.
    std::set<int> forms;
};

void AddCodes(Usage& usage, const unsigned char* bytes, size_t size) {
    if (usage.font.two_byte) {
        // The high byte comes first: 01 2F is glyph 0x12F, or 303. An odd byte at the end is
        // ignored.
        for (size_t i = 0; i + 1 < size; i += 2) usage.glyphs.insert(uint32_t(bytes[i]) << 8 | bytes[i + 1]);
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] < usage.font.unicode_of_code.size()) usage.characters.insert(usage.font.unicode_of_code[bytes[i]]);
    }
}

// Compares the object number of the reference, not the dictionary's content, so a font written
// directly into the resources never matches.
bool SelectsFont(fz_context* ctx, pdf_obj* resources, const char* name, int font_dict) {
    pdf_obj* font = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(Font)), name);
    return pdf_is_indirect(ctx, font) && pdf_to_num(ctx, font) == font_dict;
}

/// Inline image data ends at "EI" between white space.
void SkipInlineImage(fz_context* ctx, fz_stream* stm) {
    // The first byte read is the white space after ID. strchr also finds a zero byte, at the
    // string's terminator, so NUL counts as white space here.
    int before = ' ', last = fz_read_byte(ctx, stm), c = 0;
    while ((c = fz_read_byte(ctx, stm)) != EOF) {
        if (last == 'E' && c == 'I' && strchr(" \t\r\n", before)) {
            // The byte is only peeked at, so the lexer still gets it, which matters when it is the
            // slash of a name.
            const int after = fz_peek_byte(ctx, stm);
            if (after == EOF || strchr(" \t\r\n/", after)) return;
        }
        before = last;
        last = c;
    }
}

void ScanContent(fz_context* ctx, pdf_document* pdf, pdf_obj* contents, pdf_obj* resources, Usage& usage, int depth);

void ScanForm(fz_context* ctx, pdf_document* pdf, pdf_obj* form, pdf_obj* resources, Usage& usage, int depth) {
    if (!pdf_is_stream(ctx, form) || depth > kMaxFormDepth) return;
    if (!usage.forms.insert(pdf_to_num(ctx, form)).second) return;
    // A form without resources of its own uses those of the content that draws it.
    pdf_obj* own = pdf_dict_get(ctx, form, PDF_NAME(Resources));
    ScanContent(ctx, pdf, form, own ? own : resources, usage, depth + 1);
}

void ScanContent(fz_context* ctx, pdf_document* pdf, pdf_obj* contents, pdf_obj* resources, Usage& usage, int depth) {
    fz_stream* stm = nullptr;
    pdf_lexbuf buf;
    pdf_lexbuf_init(ctx, &buf, PDF_LEXBUF_SMALL);
    // stm is assigned inside fz_try and read after a possible long jump; without fz_var its value
    // could be lost and the stream leaked.
    fz_var(stm);
    fz_try(ctx) {
        // A page's contents may be an array of streams, which the engine reads here as one.
        stm = pdf_open_contents_stream(ctx, pdf, contents);
        // The font is part of the graphics state, which q saves and Q restores.
        bool selected[kMaxSaveDepth + 1] = {false};
        int level = 0;
        char name[256] = "";
        for (pdf_token token = pdf_lex(ctx, stm, &buf); token != PDF_TOK_EOF; token = pdf_lex(ctx, stm, &buf)) {
            if (token == PDF_TOK_NAME) {
                // Tf and Do each take one name, so the last name seen is theirs: in "/F1 12 Tf"
                // the number between leaves it alone.
                fz_strlcpy(name, buf.scratch, sizeof name);
            } else if (token == PDF_TOK_STRING) {
                // The lexer also returns the strings inside a TJ array one by one, so no
                // text-showing operator needs handling of its own. A string that is not shown can
                // only add glyphs to the subset.
                if (selected[level]) AddCodes(usage, reinterpret_cast<unsigned char*>(buf.scratch), size_t(buf.len));
            } else if (token == PDF_TOK_KEYWORD) {
                const char* op = buf.scratch;
                if (!strcmp(op, "Tf")) {
                    selected[level] = SelectsFont(ctx, resources, name, usage.font.font_dict);
                } else if (!strcmp(op, "q") && level < kMaxSaveDepth) {
                    // The saved level stays untouched below the copy, so after "q /F2 9 Tf Q" the
                    // selection is again what it was before q.
                    selected[level + 1] = selected[level];
                    ++level;
                } else if (!strcmp(op, "Q") && level > 0) {
                    --level;
                } else if (!strcmp(op, "Do")) {
                    pdf_obj* xobject = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)), name);
                    ScanForm(ctx, pdf, xobject, resources, usage, depth);
                } else if (!strcmp(op, "ID")) {
                    // Image data is binary, and the lexer would otherwise read it as tokens.
                    SkipInlineImage(ctx, stm);
                }
            }
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stm);
        pdf_lexbuf_fin(ctx, &buf);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

/// The content of pages `pages` and the appearances of their annotations.
void ScanDocument(fz_context* ctx, pdf_document* pdf, const std::vector<int>& pages, Usage& usage) {
    for (int number : pages) {
        pdf_obj* page = pdf_cache_object(ctx, pdf, number)->obj;
        // Resources may stand on a parent node of the page tree instead of on the page.
        pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        if (contents) ScanContent(ctx, pdf, contents, resources, usage, 0);
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        for (int a = 0, n = pdf_array_len(ctx, annots); a < n; ++a) {
            pdf_obj* normal = pdf_dict_getp(ctx, pdf_array_get(ctx, annots, a), "AP/N");
            if (pdf_is_stream(ctx, normal)) {
                ScanForm(ctx, pdf, normal, resources, usage, 0);
            } else {
                // A normal appearance may be a dictionary of states, such as a check box's on and
                // off. All of them are scanned, not just the current one.
                for (int s = 0, states = pdf_dict_len(ctx, normal); s < states; ++s) {
                    ScanForm(ctx, pdf, pdf_dict_get_val(ctx, normal, s), resources, usage, 0);
                }
            }
        }
    }
}

template <class T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* object) const { Destroy(object); }
};
using Blob = std::unique_ptr<hb_blob_t, Deleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Deleter<hb_face_t, hb_face_destroy>>;
using Input = std::unique_ptr<hb_subset_input_t, Deleter<hb_subset_input_t, hb_subset_input_destroy>>;

std::string ProgramOf(fz_context* ctx, pdf_document* pdf, int number) {
    fz_buffer* data = nullptr;
    // The string is built outside this call because an engine error leaves by a long jump, which
    // runs no C++ destructors.
    Call([&](fz_context* c) { data = pdf_load_stream_number(c, pdf, number); });
    unsigned char* bytes = nullptr;
    const size_t size = fz_buffer_storage(ctx, data, &bytes);
    std::string program(reinterpret_cast<const char*>(bytes), size);
    fz_drop_buffer(ctx, data);
    return program;
}

}  // namespace

void KeepSubset(PdfFile& file, SubsetFont font) {
    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    impl.subset_fonts.push_back(std::move(font));
}

std::string SubsetProgram(const std::string& whole, const std::set<uint32_t>& glyphs,
                          const std::set<uint32_t>& characters) {
    // The blob points into `whole` without copying it, so `whole` must outlive the blob and the
    // face made from it.
    Blob blob(hb_blob_create(whole.data(), unsigned(whole.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    Face face(hb_face_create(blob.get(), 0));
    Input input(hb_subset_input_create_or_fail());
    if (!input) throw Error("Out of memory while subsetting a font");
    hb_set_t* kept = hb_subset_input_glyph_set(input.get());
    // Glyph 0 is .notdef, which is shown for codes without a glyph.
    hb_set_add(kept, 0);
    for (uint32_t glyph : glyphs) hb_set_add(kept, glyph);
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (uint32_t character : characters) hb_set_add(unicodes, character);
    // The codes in the content are glyph indices, or characters the cmap maps, so the indices must stay.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) throw Error("The font program cannot be subset");
    Blob bytes(hb_face_reference_blob(subset.get()));
    unsigned size = 0;
    const char* data = hb_blob_get_data(bytes.get(), &size);
    // The data belongs to the blob, so it is copied before the blob is destroyed on return.
    return std::string(data, size);
}

std::map<int, std::string> SubsetPrograms(PdfFile::Impl& file) {
    std::map<int, std::string> programs;
    fz_context* ctx = Context();
    // Returning here spares files without such fonts the page walk and its error.
    if (file.subset_fonts.empty()) return programs;
    const PageWalk* walk = file.page_order.Walk(file.pdf, file.repair_forbidden);
    if (!walk) throw Error("The pages of a file still read in order cannot be scanned for its fonts");
    for (const SubsetFont& font : file.subset_fonts) {
        if (!IsInUse(ctx, file.pdf, font.program)) continue;
        // Each font needs a fresh Usage: with the forms of an earlier scan still listed, this one
        // would skip them.
        Usage usage{font, {}, {}, {}};
        usage.glyphs.insert(font.always.begin(), font.always.end());
        // For a simple font `always` holds characters, not glyph indices. The other set is still
        // empty, so the swap moves {65} over and leaves no glyphs behind.
        if (!font.two_byte) usage.characters.swap(usage.glyphs);
        Call([&](fz_context* c) { ScanDocument(c, file.pdf, walk->pages, usage); });
        programs[font.program] = SubsetProgram(ProgramOf(ctx, file.pdf, font.program), usage.glyphs, usage.characters);
    }
    return programs;
}

}  // namespace corvan::engine
