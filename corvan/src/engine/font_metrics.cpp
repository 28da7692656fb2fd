/*
 * Gives text codes their widths, CIDs and Unicode through a font descriptor that MuPDF loads. Load
 * builds the one descriptor an object holds, and the destructor gives it back. Split cuts a string
 * into codes with the font's encoding CMap. Those codes then go to Advance, Cid and Unicode, which
 * each turn the code into a CID first, because the tables behind them go by CID.
 */
#include "engine/font_metrics.hpp"

#include "engine/engine.hpp"
#include "engine/objects.hpp"

namespace corvan::engine {

namespace {

// Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they become U+FFFD. For
// example, 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Holds the engine's pointer without owning it: destroying a Desc frees no font, so ~FontMetrics
// must drop it.
struct FontMetrics::Desc {
    pdf_font_desc* desc;
};

FontMetrics::FontMetrics(std::unique_ptr<Desc> desc) : m_font(std::move(desc)) {}

std::shared_ptr<FontMetrics> FontMetrics::Load(PdfFile& file, const ObjAddress& font) {
    pdf_font_desc* desc = nullptr;
    file.Visit(font, [&](ObjCursor& cursor) {
        pdf_obj* dict = cursor.Object();
        pdf_document* pdf = cursor.Document();
        Call([&](fz_context* ctx) {
            if (!pdf_is_dict(ctx, dict)) fz_throw(ctx, FZ_ERROR_GENERIC, "The font is not a dictionary");
            desc = pdf_load_font(ctx, pdf, nullptr, dict);
        });
    });
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<FontMetrics>(new FontMetrics(std::make_unique<Desc>(Desc{desc})));
}

FontMetrics::~FontMetrics() {
    pdf_drop_font(Context(), m_font->desc);
}

std::vector<FontMetrics::Code> FontMetrics::Split(const std::string& bytes) const {
    std::vector<Code> codes;
    auto* s = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    auto* end = s + bytes.size();
    while (s < end) {
        unsigned int code = 0;
        const int length = pdf_decode_cmap(m_font->desc->encoding, s, end, &code);
        // At least one byte is taken each time, so the loop ends even when no code matches. With a
        // two-byte encoding, 00 41 00 42 gives codes 0x41 and 0x42, each of length 2.
        const int taken = length > 0 ? length : 1;
        codes.push_back({code, uint32_t(taken)});
        s += taken;
    }
    return codes;
}

double FontMetrics::Advance(uint32_t code) const {
    // An unmapped code gives a negative CID, which lies in no width range and so gets the font's
    // default advance.
    const int cid = pdf_lookup_cmap(m_font->desc->encoding, code);
    fz_context* ctx = Context();
    if (m_font->desc->wmode) return pdf_lookup_vmtx(ctx, m_font->desc, cid).w;
    return pdf_lookup_hmtx(ctx, m_font->desc, cid).w;
}

uint32_t FontMetrics::Cid(uint32_t code) const {
    const int cid = pdf_lookup_cmap(m_font->desc->encoding, code);
    return cid < 0 ? 0 : uint32_t(cid);
}

bool FontMetrics::Vertical() const {
    return m_font->desc->wmode != 0;
}

bool FontMetrics::Type3() const {
    return m_font->desc->font && m_font->desc->font->t3procs != nullptr;
}

std::string FontMetrics::Unicode(uint32_t code) const {
    const int cid = pdf_lookup_cmap(m_font->desc->encoding, code);
    int text[8] = {};
    int length = 0;
    if (m_font->desc->to_unicode) length = pdf_lookup_cmap_full(m_font->desc->to_unicode, uint32_t(cid), text);
    // This table is the fallback when ToUnicode gives nothing. The CID is checked against both
    // ends of the table before it is used as an index, and an entry of 0 counts as no text.
    if (length <= 0 && cid >= 0 && size_t(cid) < m_font->desc->cid_to_ucs_len && m_font->desc->cid_to_ucs[cid]) {
        text[0] = m_font->desc->cid_to_ucs[cid];
        length = 1;
    }
    std::string out;
    if (length <= 0 || (length == 1 && text[0] == 0)) {
        AppendUtf8(out, 0xFFFD);
        return out;
    }
    // One code may stand for several characters, as a ligature does, so each is appended in turn.
    for (int i = 0; i < length && i < 8; ++i) AppendUtf8(out, uint32_t(text[i]));
    return out;
}

Box FontMetrics::GlyphBox() const {
    // A descriptor without a font starts from the empty box and so ends with the default one.
    fz_rect box = m_font->desc->font ? fz_font_bbox(Context(), m_font->desc->font) : fz_empty_rect;
    // A font without a usable box gets the usual one of Latin text.
    if (fz_is_empty_rect(box) || fz_is_infinite_rect(box)) box = {0, -0.2f, 1, 0.8f};
    return {box.x0, box.y0, box.x1, box.y1};
}

}  // namespace corvan::engine
