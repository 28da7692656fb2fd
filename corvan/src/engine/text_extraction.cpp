#include "engine/text_extraction.hpp"

#include <cmath>

#include "engine/draw_filter.hpp"
#include "engine/engine.hpp"
#include "engine/optional_content.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// Owns what one extraction holds of the engine.
struct Extraction {
    fz_display_list* list = nullptr;
    fz_stext_page* page = nullptr;
    Extraction() = default;
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;
    ~Extraction() {
        fz_context* ctx = Context();
        fz_drop_stext_page(ctx, page);
        fz_drop_display_list(ctx, list);
    }
};

bool NamedSans(const std::string& name) {
    for (const char* sans : {"Sans", "Helvetica", "Arial", "Verdana", "Gothic", "Calibri", "Tahoma"}) {
        if (name.find(sans) != std::string::npos) return true;
    }
    return false;
}

/// The styles of an extraction. A line's characters mostly share the font, size and colour of the one before, so
/// that one is remembered and the name of the font is read only when they change.
class Styles {
public:
    explicit Styles(std::vector<RawStyle>& styles) : m_styles(styles) {}

    int Of(fz_context* ctx, const fz_stext_char& ch) {
        if (m_last >= 0 && ch.font == m_font && ch.size == m_size && ch.color == m_color) return m_last;
        m_font = ch.font;
        m_size = ch.size;
        m_color = ch.color;
        m_last = Find(ctx, ch);
        return m_last;
    }

private:
    int Find(fz_context* ctx, const fz_stext_char& ch) {
        RawStyle style;
        if (ch.font) {
            style.font_name = fz_font_name(ctx, ch.font);
            style.bold = fz_font_is_bold(ctx, ch.font);
            style.italic = fz_font_is_italic(ctx, ch.font);
            // Without a descriptor that says otherwise the engine calls every font serif, so the name decides too.
            style.serif = fz_font_is_serif(ctx, ch.font) && !NamedSans(style.font_name);
        }
        // Sizes are kept to a hundredth of a point, so that rounding in the content does not split one style in two.
        style.size = std::round(double(ch.size) * 100) / 100;
        style.rgb = {uint8_t(ch.color >> 16), uint8_t(ch.color >> 8), uint8_t(ch.color)};
        for (size_t i = 0; i < m_styles.size(); ++i) {
            if (m_styles[i] == style) return int(i);
        }
        m_styles.push_back(std::move(style));
        return int(m_styles.size() - 1);
    }

    std::vector<RawStyle>& m_styles;
    int m_last = -1;
    fz_font* m_font = nullptr;
    float m_size = 0;
    int m_color = 0;
};

Quad ToQuad(const fz_quad& q) {
    return {{q.ll.x, q.lr.x, q.ur.x, q.ul.x}, {q.ll.y, q.lr.y, q.ur.y, q.ul.y}};
}

}  // namespace

RawText ExtractText(PdfFile& file, int page_number, const Matrix& device, const TextOptions& options) {
    // Without its key the engine reads the content as garbage, and empty text would pass for the page's.
    if (file.NeedsPassword()) throw Error("The document needs a password");
    Extraction extraction;
    extraction.list = file.impl().List(page_number, Layer::Content, true, nullptr, {options.layers.get()});
    fz_stext_options settings{};
    if (options.keep_ligatures) settings.flags |= FZ_STEXT_PRESERVE_LIGATURES;
    if (options.keep_whitespace) settings.flags |= FZ_STEXT_PRESERVE_WHITESPACE;
    if (options.no_invented_spaces) settings.flags |= FZ_STEXT_INHIBIT_SPACES;
    const fz_matrix ctm{float(device.a), float(device.b), float(device.c),
                        float(device.d), float(device.h), float(device.v)};
    // Content outside every layer is left out when the layers say so, as drawing leaves it out.
    const FilterOptions filter{nullptr, options.layers ? options.layers->draw_non_oc : true};
    // The list holds everything it uses, so the file's mutex is not needed while it runs.
    Call([&](fz_context* ctx) {
        extraction.page = fz_new_stext_page(ctx, fz_infinite_rect);
        fz_device* dev = fz_new_stext_device(ctx, extraction.page, &settings);
        fz_device* filtered = nullptr;
        fz_var(filtered);
        fz_try(ctx) {
            if (filter.Needed()) filtered = NewFilterDevice(ctx, dev, filter);
            fz_run_display_list(ctx, extraction.list, filtered ? filtered : dev, ctm, fz_infinite_rect, nullptr);
            if (filtered) fz_close_device(ctx, filtered);
            fz_close_device(ctx, dev);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, filtered);
            fz_drop_device(ctx, dev);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });

    // Reading the finished page calls nothing in the engine that can fail.
    fz_context* ctx = Context();
    RawText text;
    Styles styles(text.styles);
    int block_index = 0;
    for (fz_stext_block* block = extraction.page->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            RawLine raw;
            raw.dir_x = line->dir.x;
            raw.dir_y = line->dir.y;
            raw.block = block_index;
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                raw.chars.push_back(
                    {char32_t(ch->c), ToQuad(ch->quad), ch->origin.x, ch->origin.y, styles.Of(ctx, *ch)});
            }
            if (!raw.chars.empty()) text.lines.push_back(std::move(raw));
        }
        ++block_index;
    }
    return text;
}

}  // namespace corvan::engine
