// Plain text laid out in pages: lines wrapped at word boundaries, each character in a font that shows it.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fonts/font.hpp"
#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::conversion {

/// The fonts of `document` that show a text between them: Helvetica for what WinAnsi holds, and for every other
/// character the system font that fontconfig holds best for it, embedded once for all the characters it shows.
/// Content names them /F0 (Helvetica), /F1 and on.
class FontRuns {
public:
    /// Runs of the codes of one font each: its index in Fonts(), and the codes.
    using Runs = std::vector<std::pair<size_t, std::string>>;

    explicit FontRuns(Document& document);
    const std::deque<fonts::Font>& Fonts() const { return m_fonts; }
    /// The index in Fonts() of the font that shows `c`; a character that no font at hand has is an error.
    size_t FontOf(char32_t c);
    /// Teaches the fonts what their glyphs of `text` stand for, once for all the runs made of it.
    void Learn(const std::u32string& text);
    /// `text` as runs; a space stays in the run it is in where that font shows it.
    Runs Encode(const std::u32string& text);
    /// Names every font in the /Font resources of page object `page`, which must have that dictionary.
    void PutResources(engine::PdfFile& file, int page) const;

    static bool Shows(const fonts::Font& font, char32_t c);

private:
    size_t Choose(char32_t c);

    Document& m_document;
    std::deque<fonts::Font> m_fonts;
    std::map<char32_t, size_t> m_chosen;
    std::set<std::string> m_files;
};

/// Appends pages of the UTF-8 `text` to `document`, as the options dictionary (or null) asks.
void AppendTextPages(Document& document, const std::string& text, ZDL_Obj options);

}  // namespace corvan::conversion
