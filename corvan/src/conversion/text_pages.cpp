#include "conversion/text_pages.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/content_syntax.hpp"
#include "content/object_reading.hpp"
#include "conversion/documents.hpp"
#include "engine/page_tree.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/text_wrap.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion {

namespace {

using engine::ObjCursor;
using engine::Value;

struct Layout {
    double font_size = 10, line_height = 1.2;
    double page_width = 612, page_height = 792;
    double left = 72, right = 72, top = 72, bottom = 72;
};

Layout LayoutOf(ZDL_Obj options) {
    Layout layout;
    constexpr auto kNumber = engine::ObjKind::Number;
    RequireKnownOptions(options, "a text conversion",
                        {{"FontSize", kNumber},
                         {"LineHeightMultiplier", kNumber},
                         {"PageWidth", kNumber},
                         {"PageHeight", kNumber},
                         {"MarginLeft", kNumber},
                         {"MarginRight", kNumber},
                         {"MarginTop", kNumber},
                         {"MarginBottom", kNumber}});
    if (!options) return layout;
    const auto node = Resolve(options);
    const auto document = node->Doc();
    const std::pair<const char*, double*> keys[] = {
        {"FontSize", &layout.font_size},   {"LineHeightMultiplier", &layout.line_height},
        {"PageWidth", &layout.page_width}, {"PageHeight", &layout.page_height},
        {"MarginLeft", &layout.left},      {"MarginRight", &layout.right},
        {"MarginTop", &layout.top},        {"MarginBottom", &layout.bottom}};
    for (const auto& [key, value] : keys) {
        if (const auto number = content::NumberAt(*document, content::Below(*node, {{key}}))) {
            if (!std::isfinite(*number) || *number < 0)
                throw Error(std::string("The option ") + key + " is not a size");
            *value = *number;
        }
    }
    if (layout.font_size <= 0 || layout.line_height <= 0) throw Error("The font size and line height must be above 0");
    if (layout.page_width - layout.left - layout.right < layout.font_size ||
        layout.page_height - layout.top - layout.bottom < layout.font_size * layout.line_height)
        throw Error("The margins leave no room for a line of text");
    return layout;
}

}  // namespace

int FontFor(Document& document, const std::u32string& text) {
    const auto shared = document.shared_from_this();
    const int helvetica = fonts::CreateStandardFont(document, ZDL_StandardType1Font_Helvetica, false);
    try {
        fonts::Font(shared, helvetica).Encode(text);
        return helvetica;
    } catch (const Error&) {
    }
    for (const char* name : {"DejaVu Sans", "Noto Sans", "Droid Sans Fallback", "Sans"}) {
        const auto file = engine::FindFontFile(name);
        if (!file || file->index != 0) continue;
        const int number =
            fonts::CreateCIDFont(document, ReadWholeFile(file->path), 0, true, true, ZDL_CIDEncoding_IdentityH, {});
        try {
            fonts::Font(shared, number).Encode(text);
            return number;
        } catch (const Error&) {
        }
    }
    throw Error("No font at hand shows every character of the text");
}

namespace {

/// The lines of `text` wrapped to `width` points, as codes of `font`.
std::vector<std::string> Wrap(const fonts::Font& font, const std::u32string& text, double size, double width) {
    std::map<char32_t, double> advances;
    const auto advance = [&](const std::string& run) {
        double total = 0;
        for (char32_t c : CodePointsOf(run)) {
            auto it = advances.find(c);
            if (it == advances.end())
                it = advances.emplace(c, font.Advance(font.Encode({c}, false)) / 1000 * size).first;
            total += it->second;
        }
        return total;
    };
    std::vector<std::u32string> lines;
    for (const std::string& line : WrapLines(Utf8Of(text), width, advance)) lines.push_back(CodePointsOf(line));
    // What the glyphs stand for is learned once, for all the lines.
    std::vector<std::string> encoded;
    std::u32string all;
    for (const auto& line : lines) all += line;
    font.Encode(all, true);
    encoded.reserve(lines.size());
    for (const auto& line : lines) encoded.push_back(font.Encode(line, false));
    return encoded;
}

}  // namespace

void AppendTextPages(Document& document, const std::string& text, ZDL_Obj options) {
    RequireUtf8(text, "The text");
    const Layout layout = LayoutOf(options);
    const std::u32string characters = CodePointsOf(text);
    std::u32string shown = characters;
    std::erase_if(shown, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; });
    const fonts::Font font(document.shared_from_this(), FontFor(document, shown));
    const auto lines = Wrap(font, characters, layout.font_size, layout.page_width - layout.left - layout.right);
    const double leading = layout.font_size * layout.line_height;
    const size_t per_page = std::max<size_t>(1, size_t((layout.page_height - layout.top - layout.bottom) / leading));
    auto& file = document.File();
    for (size_t first = 0; first < lines.size(); first += per_page) {
        char head[128];
        std::snprintf(head, sizeof head, "BT /F0 %g Tf %g TL %g %g Td\n", layout.font_size, leading, layout.left,
                      layout.page_height - layout.top - layout.font_size);
        std::string content = head;
        for (size_t i = first; i < std::min(lines.size(), first + per_page); ++i)
            content += content::StringToken(lines[i]) + " Tj T*\n";
        content += "ET\n";
        const int page = engine::CreatePage(file, {0, 0, layout.page_width, layout.page_height});
        const int stream = file.CreateObject(Value::Dict());
        content::StoreCompressed(document, stream, content);
        file.Visit({page, {}}, [&](ObjCursor& c) { c.Put("Contents", Value::Reference(stream)); });
        file.Visit({page, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("Font", Value::Dict()); });
        file.Visit({page, {{"Resources"}, {"Font"}}},
                   [&](ObjCursor& c) { c.Put("F0", Value::Reference(font.Number())); });
        engine::InsertPage(file, file.PageCount(), page);
    }
}

}  // namespace corvan::conversion
