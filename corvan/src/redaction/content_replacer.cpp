/*
 * Holds replacement rules for images, for text in a box and for delimited template strings, and
 * applies them to one page at a time. Process turns the rules into regions to clear and one
 * overlay in PDF content syntax, and RewriteRegions removes the old content and appends that
 * overlay. The fonts and images that the overlay names are gathered while it is built, so that
 * each name has its resource entry. One mutex guards the rules and the match strings, and rules
 * stay after a page is done, ready for the next.
 */
#include "redaction/content_replacer.hpp"

#include <algorithm>

#include "content/object_reading.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "objects/dict_entries.hpp"
#include "redaction/redactor.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"
#include "text/text_extractor.hpp"
#include "text/text_search.hpp"

namespace corvan::redaction {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using text::FittingSize;
using text::StandardFont;
using text::TextLine;

constexpr Rgb kBlack{0, 0, 0};

Box BoxOfQuad(const text::Quad& q) {
    return text::Bounds(q);
}

/// A font of the page's resources and the codes that show a text in it.
struct FontShowing {
    int number = 0;
    std::string codes;
};

/// Whether every code of `codes` (one byte each, of simple font `font`) has a glyph and an advance.
bool ShowsEveryCode(const fonts::Font& font, const std::string& codes) {
    const auto program = font.Program();
    // Glyph 0 is the one for missing characters, so a code that leads there cannot show its text;
    // a space may, as it draws nothing. Without a font program only the advances are tested.
    for (const char c : codes) {
        const auto code = static_cast<uint8_t>(c);
        if (program && fonts::GlyphOfCode(*program, code) == 0 && code != ' ') return false;
        if (font.Width(code) <= 0) return false;
    }
    return true;
}

/// The font of the page's resources named `font_name` (as the text extractor names it), with the codes that show
/// `utf8` in it; none when the page names no such font or it cannot show every character, as a subset may not.
std::optional<FontShowing> PageFontShowing(Document& document, int page_object, const std::string& font_name,
                                           const std::string& utf8) {
    const auto resources = content::PageResources(document, page_object);
    const ZDL_Obj fonts = resources ? ObjNode::ChildOf(resources, {"Font"}) : nullptr;
    if (!fonts) return std::nullopt;
    std::vector<std::string> keys;
    Resolve(fonts)->Visit([&](ObjCursor& c) {
        if (c.Kind() == ObjKind::Dict) keys = c.Keys();
    });
    const std::string wanted = engine::WithoutSubsetTag(font_name);
    for (const std::string& key : keys) {
        const ZDL_Obj entry = ObjNode::ChildOf(Resolve(fonts), {key});
        const int number = entry ? Resolve(entry)->Number() : 0;
        // The overlay refers to the font by its object number, so a font dictionary written
        // directly into the resources is passed over.
        if (number <= 0) continue;
        const fonts::Font font(document.shared_from_this(), number);
        // The tag is taken off both names, so a subset ABCDEF+Helvetica matches Helvetica.
        if (engine::WithoutSubsetTag(font.BaseFont()) != wanted) continue;
        try {
            std::string codes = font.Encode(CodePointsOf(utf8));
            // The byte-by-byte test fits simple fonts only, as codes of a Type0 font may take
            // several bytes; there Encode alone decides. The first font of the right name settles
            // the answer, and later ones of that name are not tried.
            if (font.Type() != ZDL_FontType_Type0 && !ShowsEveryCode(font, codes)) return std::nullopt;
            return FontShowing{number, std::move(codes)};
        } catch (const Error&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

/// Text of a size that fits the region, set from its top-left corner in font dictionary `font`.
std::string Fitted(Document& document, const std::string& text, const Box& region, int font,
                   const std::string& font_name) {
    const double size = FittingSize(document, font, text, region);
    // With no size that fits, nothing is drawn, but Process still clears the region.
    if (size <= 0) return {};
    // The baseline lies 0.8 of the size below the top edge: for a top of 700 and size 10 it is at
    // 692.
    return TextLine(text, font_name, size, region.x1, region.y2 - size * 0.8, kBlack);
}

}  // namespace

// The image must have an object number, since Process enters it in the page's resources by
// reference. Whether it belongs to the right document is tested there, once the page is known.
void ContentReplacer::AddImage(const Box& region, ZDL_Obj image) {
    bool is_image = false;
    Resolve(image)->Visit([&](ObjCursor& c) { is_image = c.Kind() == ObjKind::Stream; });
    if (!is_image || NameEntry(image, "Subtype") != "Image" || Resolve(image)->Number() <= 0) {
        throw Error("The replacement must be an image XObject, an indirect stream of /Subtype /Image");
    }
    std::lock_guard lock(m_mutex);
    m_images.push_back({region, image});
}

void ContentReplacer::AddText(const Box& region, std::string text) {
    RequireUtf8(text, "The replacement text");
    std::lock_guard lock(m_mutex);
    m_texts.push_back({region, std::move(text)});
}

// The template is kept without its match strings. Process joins them on, so a later
// SetMatchStrings also holds for rules added before it.
void ContentReplacer::AddString(std::string template_text, std::string replacement) {
    if (template_text.empty()) throw Error("The template text is empty");
    std::lock_guard lock(m_mutex);
    m_strings.push_back({std::move(template_text), std::move(replacement)});
}

// The end string may be empty: with the start $ and no end, the template name is found as $name,
// also at the front of $names.
void ContentReplacer::SetMatchStrings(std::string start, std::string end) {
    if (start.empty()) throw Error("The start string of templates is empty");
    std::lock_guard lock(m_mutex);
    m_start = std::move(start);
    m_end = std::move(end);
}

// The lock is held for the whole page, so rules cannot change between the building of the overlay
// and the rewriting.
void ContentReplacer::Process(const Page& page) {
    std::lock_guard lock(m_mutex);
    const auto document = page.Doc();
    // An object number means something only in its own document. The images are all tested before
    // the page is changed.
    for (const ImageRule& rule : m_images) {
        if (Resolve(rule.image)->Doc() != document) throw Error("The replacement image belongs to another document");
    }
    const int page_number = page.Index() + 1;
    if (page_number < 1) throw Error("The page is not in its document's page tree");

    std::vector<Box> text_regions, image_regions;
    std::string overlay = "q\n";
    // Each entry is a resource name, the resource category it goes under, and the object number it
    // stands for.
    std::vector<std::pair<std::string, std::pair<const char*, int>>> used;
    int font = 0;
    // Fetches the standard font at its first use, so a page that needs none does not gain one, and
    // enters it in `used` just once.
    const auto font_name = [&] {
        if (font == 0) {
            font = StandardFont(*document);
            used.push_back({"ReplacementFont", {"Font", font}});
        }
        return std::string("ReplacementFont");
    };
    for (size_t i = 0; i < m_images.size(); ++i) {
        const ImageRule& rule = m_images[i];
        image_regions.push_back(rule.region);
        const std::string name = "ReplacementImage" + std::to_string(i);
        used.push_back({name, {"XObject", Resolve(rule.image)->Number()}});
        const Box& r = rule.region;
        // An image XObject fills the unit square, so the matrix scales it to the region and moves
        // it to the lower left corner: a box from (100, 200) to (150, 230) gives scales 50 and 30
        // and the offset 100 200. The inner q and Q keep this matrix from the entries that follow.
        overlay += "q " + std::to_string(r.Width()) + " 0 0 " + std::to_string(r.Height()) + " " +
                   std::to_string(r.x1) + " " + std::to_string(r.y1) + " cm /" + name + " Do Q\n";
    }
    for (const TextRule& rule : m_texts) {
        text_regions.push_back(rule.region);
        // This call must be a statement of its own before Fitted: it sets `font`, which Fitted
        // takes by value, and the order in which arguments are evaluated is not fixed.
        const std::string name = font_name();
        overlay += Fitted(*document, rule.text, rule.region, font, name);
    }
    if (!m_strings.empty()) {
        // The text is read before the page is rewritten, so matches are sought in the page as it
        // was, not in replacements made by this run.
        const SearchText text = SearchTextOf(ReadPageText(page, 0, std::nullopt, false, nullptr));
        for (const StringRule& rule : m_strings) {
            // Positions and lengths count code points, not bytes, as the page text does. With the
            // default match strings the template name is sought as [name], six code points.
            const std::u32string wanted = CodePointsOf(m_start + rule.from + m_end);
            for (size_t at = text.chars.find(wanted); at != std::u32string::npos;
                 at = text.chars.find(wanted, at + wanted.size())) {
                const auto quads = QuadsOf(text, int(at), int(wanted.size()));
                if (quads.empty()) continue;
                // A match can have several quads; each is cleared, while the replacement is set
                // once, at the first.
                for (const auto& quad : quads) text_regions.push_back(BoxOfQuad(quad));
                // The replacement starts on the template's baseline, in its size and colour, and in its font
                // where that font shows every character of it.
                const text::Quad& first = quads.front();
                const int glyph = text.glyphs[at];
                // A negative index marks a character that no glyph stands for. The corner of the
                // quad, size 10 and black then take the place of the glyph's values.
                const text::Glyph* start = glyph < 0 ? nullptr : &text.model.glyphs[size_t(glyph)];
                const text::Style* style = start ? &text.model.styles[size_t(start->style)] : nullptr;
                const double size = style && style->size > 0 ? style->size : 10;
                const Rgb colour =
                    style ? Rgb{style->rgb[0] / 255.0, style->rgb[1] / 255.0, style->rgb[2] / 255.0} : kBlack;
                const double x = start ? start->origin_x : first.x[0];
                // Without a glyph the baseline is put a fifth of the size above the corner: 702
                // for a corner at 700 and size 10.
                const double y = start ? start->origin_y : first.y[0] + size * 0.2;
                const auto own =
                    style ? PageFontShowing(*document, page.ObjectNumber(), style->font_name, rule.to) : std::nullopt;
                if (own) {
                    const std::string name = "ReplacementFont" + std::to_string(own->number);
                    // Several matches may share a font; one resource entry serves them all.
                    if (std::none_of(used.begin(), used.end(), [&](const auto& u) { return u.first == name; }))
                        used.push_back({name, {"Font", own->number}});
                    overlay += text::CodesLine(own->codes, name, size, x, y, colour);
                } else {
                    overlay += TextLine(rule.to, font_name(), size, x, y, colour);
                }
            }
        }
    }
    overlay += "Q\n";
    // Text regions take text, image regions images; one rewrite does both when a region is of both kinds.
    std::vector<Box> all = text_regions;
    all.insert(all.end(), image_regions.begin(), image_regions.end());
    // With no rule that applies, the page is left without being rewritten.
    if (all.empty()) return;
    // The text pass comes first and without an overlay. Were the overlay added here, the second
    // pass would read the page with the replacements already on it. That second pass runs even
    // with no image regions, because it carries the overlay.
    if (!text_regions.empty()) RewriteRegions(*document, page_number, text_regions, true, false, "", {});
    RewriteRegions(*document, page_number, image_regions, false, true, overlay, used);
}

}  // namespace corvan::redaction
