/*
 * Turns a UTF-8 text into pages at the end of a document, with a font found for each character.
 * `AppendTextPages` reads the options, has `Wrap` break the text into lines of font runs, then
 * writes one content stream a page. `FontRuns` gathers fonts as characters come up, and a font's
 * index is also its resource name, so fonts are only ever appended and never reordered. All lines
 * are wrapped and encoded before the first page is made: by then the list of fonts is complete,
 * and a character that no font shows has already raised its error.
 */
#include "conversion/text_pages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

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
    // Ties each option to its field; a new option needs an entry here and in the list of known
    // options above. A key that is absent leaves the default in place.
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
    // Zero passes the check above, which suits margins, but here it would make the leading 0, by
    // which the lines per page are divided.
    if (layout.font_size <= 0 || layout.line_height <= 0) throw Error("The font size and line height must be above 0");
    // Asks for room for one em across and one line down. With the default width and font size,
    // margins of 300 and 310 leave 2 points, less than 10, and are refused.
    if (layout.page_width - layout.left - layout.right < layout.font_size ||
        layout.page_height - layout.top - layout.bottom < layout.font_size * layout.line_height)
        throw Error("The margins leave no room for a line of text");
    return layout;
}

// Pads to at least four digits, as code points are usually written: é gives 00E9, while U+1F600
// gives 1F600.
std::string HexCode(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", unsigned(c));
    return hex;
}

}  // namespace

// Helvetica must be the first font: `Choose` falls back on index 0 for spaces, and each page's
// content starts in /F0.
FontRuns::FontRuns(Document& document) : m_document(document) {
    m_fonts.emplace_back(document.shared_from_this(),
                         fonts::CreateStandardFont(document, ZDL_StandardType1Font_Helvetica, false));
}

// Remembers the choice, since `Choose` may search the system and embed a font. A character that
// fails isn't remembered, as the error leaves before the insertion.
size_t FontRuns::FontOf(char32_t c) {
    if (const auto found = m_chosen.find(c); found != m_chosen.end()) return found->second;
    const size_t index = Choose(c);
    m_chosen.emplace(c, index);
    return index;
}

// Finds out by trying to encode the character. The `false` keeps a mere question from teaching the
// font the character, which is left to `Learn`.
bool FontRuns::Shows(const fonts::Font& font, char32_t c) {
    try {
        font.Encode({c}, false);
        return true;
    } catch (const Error&) {
        return false;
    }
}

size_t FontRuns::Choose(char32_t c) {
    if (c == U' ' || Shows(m_fonts.front(), c)) return 0;
    // Fonts already embedded are tried before the system is searched, which keeps down the number
    // of fonts added to the document.
    for (size_t i = 1; i < m_fonts.size(); ++i)
        if (Shows(m_fonts[i], c)) return i;
    const auto file = engine::FindFontFileFor(c);
    const std::string key = file ? file->path + "#" + std::to_string(file->index) : "";
    // A file already taken was tried in the loop above and doesn't show the character, so
    // embedding it again wouldn't help. The index is part of the key because one file can hold
    // several fonts.
    if (!file || m_files.count(key))
        throw Error("No font at hand shows the character U+" + HexCode(c) + " of the text");
    m_files.insert(key);
    const bool whole = file->index == 0;  // a font of a collection is not embedded
    const int number = fonts::CreateCIDFont(m_document, ReadWholeFile(file->path), uint32_t(file->index), whole, whole,
                                            ZDL_CIDEncoding_IdentityH, {});
    m_fonts.emplace_back(m_document.shared_from_this(), number);
    if (!Shows(m_fonts.back(), c)) throw Error("No font at hand shows the character U+" + HexCode(c) + " of the text");
    return m_fonts.size() - 1;
}

void FontRuns::Learn(const std::u32string& text) {
    // Grouped by font so that each is taught in a single call: "aжb" becomes "ab" for Helvetica
    // and "ж" for the font that shows it.
    std::map<size_t, std::u32string> shown;
    for (char32_t c : text)
        if (c != U'\n' && c != U'\r' && c != U'\t') shown[FontOf(c)] += c;
    for (const auto& [index, characters] : shown) m_fonts[index].Encode(characters, true);
}

// Starts a new run wherever the font changes. In "Да 5" the space stays with the Cyrillic font if
// that shows it, giving the runs "Да " and "5".
FontRuns::Runs FontRuns::Encode(const std::u32string& text) {
    Runs runs;
    std::u32string run;
    size_t run_font = 0;
    const auto flush = [&] {
        if (!run.empty()) runs.emplace_back(run_font, m_fonts[run_font].Encode(run, false));
        run.clear();
    };
    for (char32_t c : text) {
        // A space goes on in the run it is in, where that font shows it.
        const size_t font = c == U' ' && !run.empty() && Shows(m_fonts[run_font], U' ') ? run_font : FontOf(c);
        // The flush must come before `run_font` changes, as it encodes the gathered characters in
        // the old font.
        if (font != run_font) flush();
        run_font = font;
        run += c;
    }
    flush();
    return runs;
}

namespace {

/// The lines of `text` wrapped to `width` points, each as runs of codes of the fonts that show them.
std::vector<FontRuns::Runs> Wrap(FontRuns& fonts, const std::u32string& text, double size, double width) {
    std::map<char32_t, double> advances;
    const auto advance = [&](const std::string& run) {
        double total = 0;
        for (char32_t c : CodePointsOf(run)) {
            auto it = advances.find(c);
            if (it == advances.end()) {
                const fonts::Font& font = fonts.Fonts()[fonts.FontOf(c)];
                // Advances are in thousandths of the font size: 500 at 10 points is 5 points. Each
                // character is measured once and then looked up.
                it = advances.emplace(c, font.Advance(font.Encode({c}, false)) / 1000 * size).first;
            }
            total += it->second;
        }
        return total;
    };
    std::vector<std::u32string> lines;
    for (const std::string& line : WrapLines(Utf8Of(text), width, advance)) lines.push_back(CodePointsOf(line));
    // What the glyphs stand for is learned once for each font, for all the lines.
    std::u32string all;
    for (const auto& line : lines) all += line;
    fonts.Learn(all);
    std::vector<FontRuns::Runs> out;
    out.reserve(lines.size());
    for (const auto& line : lines) out.push_back(fonts.Encode(line));
    return out;
}

}  // namespace

// Call it once all the text is encoded, as fonts added later would be missing. Each page lists all
// the fonts, used there or not, by reference to the same objects.
void FontRuns::PutResources(engine::PdfFile& file, int page) const {
    file.Visit({page, {{"Resources"}, {"Font"}}}, [&](ObjCursor& c) {
        for (size_t k = 0; k < m_fonts.size(); ++k)
            c.Put("F" + std::to_string(k), Value::Reference(m_fonts[k].Number()));
    });
}

void AppendTextPages(Document& document, const std::string& text, ZDL_Obj options) {
    RequireUtf8(text, "The text");
    const Layout layout = LayoutOf(options);
    const std::u32string characters = CodePointsOf(text);
    FontRuns fonts(document);
    const auto lines = Wrap(fonts, characters, layout.font_size, layout.page_width - layout.left - layout.right);
    const double leading = layout.font_size * layout.line_height;
    // The defaults give (792 - 72 - 72) / 12 = 54 lines. A count of 0 would keep the loop below
    // from ever advancing, hence the floor of 1.
    const size_t per_page = std::max<size_t>(1, size_t((layout.page_height - layout.top - layout.bottom) / leading));
    auto& file = document.File();
    char size[32];
    std::snprintf(size, sizeof size, " %g Tf ", layout.font_size);
    for (size_t first = 0; first < lines.size(); first += per_page) {
        char head[128];
        // `TL` sets the distance that each `T*` moves down. The first baseline lies one font size
        // below the top margin, by default at 792 - 72 - 10 = 710.
        std::snprintf(head, sizeof head, "BT /F0 %g Tf %g TL %g %g Td\n", layout.font_size, leading, layout.left,
                      layout.page_height - layout.top - layout.font_size);
        std::string content = head;
        // Matches the /F0 set in the head, and starts afresh on each page because a font selection
        // doesn't carry over to another page's content. Within a page it lasts across lines, so
        // `Tf` is written just where the font changes.
        size_t current = 0;
        for (size_t i = first; i < std::min(lines.size(), first + per_page); ++i) {
            for (const auto& [font, codes] : lines[i]) {
                if (font != current) content += "/F" + std::to_string(font) + size;
                current = font;
                content += content::StringToken(codes) + " Tj ";
            }
            // Written for empty lines too, so blank lines keep their height.
            content += "T*\n";
        }
        content += "ET\n";
        const int page = engine::CreatePage(file, {0, 0, layout.page_width, layout.page_height});
        const int stream = file.CreateObject(Value::Dict());
        content::StoreCompressed(document, stream, content);
        file.Visit({page, {}}, [&](ObjCursor& c) { c.Put("Contents", Value::Reference(stream)); });
        // `PutResources` needs this dictionary to be there already.
        file.Visit({page, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("Font", Value::Dict()); });
        fonts.PutResources(file, page);
        // The page joins the document last, when its content and fonts are in place. The count is
        // read anew each time, so the pages keep the order of the text.
        engine::InsertPage(file, file.PageCount(), page);
    }
}

}  // namespace corvan::conversion
