#include "redaction/content_replacer.hpp"

#include <algorithm>

#include "objects/dict_entries.hpp"
#include "redaction/redactor.hpp"
#include "runtime/strings.hpp"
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

std::u32string Codes(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        out.push_back(code);
        i += size_t(length);
    }
    return out;
}

Box BoxOfQuad(const text::Quad& q) {
    return text::Bounds(q);
}

/// Text of a size that fits the region, set from its top-left corner in font dictionary `font`.
std::string Fitted(Document& document, const std::string& text, const Box& region, int font,
                   const std::string& font_name) {
    const double size = FittingSize(document, font, text, region);
    if (size <= 0) return {};
    return TextLine(text, font_name, size, region.x1, region.y2 - size * 0.8, kBlack);
}

}  // namespace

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

void ContentReplacer::AddString(std::string template_text, std::string replacement) {
    if (template_text.empty()) throw Error("The template text is empty");
    std::lock_guard lock(m_mutex);
    m_strings.push_back({std::move(template_text), std::move(replacement)});
}

void ContentReplacer::SetMatchStrings(std::string start, std::string end) {
    if (start.empty()) throw Error("The start string of templates is empty");
    std::lock_guard lock(m_mutex);
    m_start = std::move(start);
    m_end = std::move(end);
}

void ContentReplacer::Process(const Page& page) {
    std::lock_guard lock(m_mutex);
    const auto document = page.Doc();
    for (const ImageRule& rule : m_images) {
        if (Resolve(rule.image)->Doc() != document) throw Error("The replacement image belongs to another document");
    }
    const int page_number = page.Index() + 1;
    if (page_number < 1) throw Error("The page is not in its document's page tree");

    std::vector<Box> text_regions, image_regions;
    std::string overlay = "q\n";
    std::vector<std::pair<std::string, std::pair<const char*, int>>> used;
    int font = 0;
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
        overlay += "q " + std::to_string(r.Width()) + " 0 0 " + std::to_string(r.Height()) + " " +
                   std::to_string(r.x1) + " " + std::to_string(r.y1) + " cm /" + name + " Do Q\n";
    }
    for (const TextRule& rule : m_texts) {
        text_regions.push_back(rule.region);
        const std::string name = font_name();
        overlay += Fitted(*document, rule.text, rule.region, font, name);
    }
    if (!m_strings.empty()) {
        const SearchText text = SearchTextOf(ReadPageText(page, 0, std::nullopt, false, nullptr));
        for (const StringRule& rule : m_strings) {
            const std::u32string wanted = Codes(m_start + rule.from + m_end);
            for (size_t at = text.chars.find(wanted); at != std::u32string::npos;
                 at = text.chars.find(wanted, at + wanted.size())) {
                const auto quads = QuadsOf(text, int(at), int(wanted.size()));
                if (quads.empty()) continue;
                for (const auto& quad : quads) text_regions.push_back(BoxOfQuad(quad));
                // The replacement starts where the template started, near its baseline, at the size it was drawn.
                const text::Quad& first = quads.front();
                const int glyph = text.glyphs[at];
                const double size =
                    glyph < 0 ? 0 : text.model.styles[size_t(text.model.glyphs[size_t(glyph)].style)].size;
                overlay +=
                    TextLine(rule.to, font_name(), size > 0 ? size : 10, first.x[0], first.y[0] + size * 0.2, kBlack);
            }
        }
    }
    overlay += "Q\n";
    // Text regions take text, image regions images; one rewrite does both when a region is of both kinds.
    std::vector<Box> all = text_regions;
    all.insert(all.end(), image_regions.begin(), image_regions.end());
    if (all.empty()) return;
    if (!text_regions.empty()) RewriteRegions(*document, page_number, text_regions, true, false, "", {});
    RewriteRegions(*document, page_number, image_regions, false, true, overlay, used);
}

}  // namespace corvan::redaction
