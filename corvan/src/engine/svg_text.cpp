#include "engine/svg_text.hpp"

#include <cctype>
#include <cstring>
#include <utility>

namespace corvan::engine {

namespace {

constexpr int kMaxFormDepth = 8;

/// The character of a code of ZapfDingbats' own encoding, 0 for none: the Dingbats block of Unicode follows the
/// font's order, and the few that it gave other places lie in other blocks.
int DingbatCharacter(int code) {
    static constexpr std::pair<int, int> kElsewhere[] = {
        {0x20, 0x20},   {0x25, 0x260E}, {0x2A, 0x261B}, {0x2B, 0x261E}, {0x48, 0x2605}, {0x6C, 0x25CF}, {0x6E, 0x25A0},
        {0x73, 0x25B2}, {0x74, 0x25BC}, {0x75, 0x25C6}, {0x77, 0x25D7}, {0xA8, 0x2663}, {0xA9, 0x2666}, {0xAA, 0x2665},
        {0xAB, 0x2660}, {0xD5, 0x2192}, {0xD6, 0x2194}, {0xD7, 0x2195}, {0xF0, 0}};
    for (const auto& [from, to] : kElsewhere) {
        if (from == code) return to;
    }
    if (code > 0x20 && code < 0x7F) return 0x2700 + code - 0x20;
    if (code >= 0x80 && code <= 0x8D) return 0x2768 + code - 0x80;
    if (code >= 0xAC && code <= 0xB5) return 0x2460 + code - 0xAC;
    if (code >= 0xA1 && code <= 0xFE) return 0x2760 + code - 0xA0;
    return 0;
}

/// A ZapfDingbats font that draws with its own encoding and says nothing of its characters itself.
bool IsPlainDingbats(fz_context* ctx, pdf_obj* font) {
    const char* base = pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont)));
    if (!std::strstr(base, "Dingbats")) return false;
    return !pdf_dict_get(ctx, font, PDF_NAME(ToUnicode)) && !pdf_dict_get(ctx, font, PDF_NAME(Encoding));
}

void MendFont(fz_context* ctx, pdf_document* pdf, pdf_obj* resources, pdf_obj* font) {
    pdf_font_desc* desc = nullptr;
    fz_var(desc);
    fz_try(ctx) {
        desc = pdf_load_font(ctx, pdf, resources, font);
        if (desc->cid_to_ucs && desc->cid_to_ucs_len >= 256) {
            for (int code = 0; code < 256; ++code) {
                if (const int character = DingbatCharacter(code)) desc->cid_to_ucs[code] = (unsigned short)character;
            }
        }
    }
    fz_always(ctx) {
        pdf_drop_font(ctx, desc);
    }
    fz_catch(ctx) {
        // A font that does not load is left to the drawing, which reports it.
    }
}

}  // namespace

void UseDingbatsCharacters(fz_context* ctx, pdf_document* pdf, pdf_obj* resources) {
    // Forms within forms, as far as an appearance goes; a form that holds itself ends at the depth.
    pdf_obj* levels[kMaxFormDepth + 1] = {resources};
    for (int depth = 0; depth <= kMaxFormDepth && levels[depth]; ++depth) {
        pdf_obj* level = levels[depth];
        pdf_obj* fonts = pdf_dict_get(ctx, level, PDF_NAME(Font));
        for (int i = 0, n = pdf_dict_len(ctx, fonts); i < n; ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
            if (IsPlainDingbats(ctx, font)) MendFont(ctx, pdf, level, font);
        }
        if (depth == kMaxFormDepth) break;
        // One form's resources a level down; an appearance seldom holds more than one.
        pdf_obj* forms = pdf_dict_get(ctx, level, PDF_NAME(XObject));
        for (int i = 0, n = pdf_dict_len(ctx, forms); i < n && !levels[depth + 1]; ++i) {
            pdf_obj* form = pdf_dict_get_val(ctx, forms, i);
            pdf_obj* inner = pdf_dict_get(ctx, form, PDF_NAME(Resources));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, form, PDF_NAME(Subtype)), PDF_NAME(Form)) && inner != level)
                levels[depth + 1] = inner;
        }
    }
}

std::string WellFormedCharacters(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    for (size_t at = 0; at < svg.size();) {
        if (svg.compare(at, 3, "&#x") == 0) {
            const size_t end = svg.find(';', at);
            if (end != std::string_view::npos && end - at <= 10) {
                unsigned long code = 0;
                bool hex = end > at + 3;
                for (size_t i = at + 3; i < end && hex; ++i) {
                    const char c = svg[i];
                    hex = std::isxdigit(static_cast<unsigned char>(c));
                    code = code * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
                }
                const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0xD800) ||
                                     (code >= 0xE000 && code < 0xFFFE) || (code >= 0x10000 && code <= 0x10FFFF);
                if (hex && !allowed) {
                    out += "&#xFFFD;";
                    at = end + 1;
                    continue;
                }
            }
        }
        out += svg[at++];
    }
    return out;
}

}  // namespace corvan::engine
