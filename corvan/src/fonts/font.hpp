// A font of a document: the handle of one font dictionary, which ends with the document. What it says is read from
// the dictionary each time, and from its font program, which is read once.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/fonts.h"
#include "engine/objects.hpp"
#include "fonts/font_program.hpp"
#include "open_document/document.hpp"

namespace corvan::fonts {

/// Reads entries of one object of a file; a missing entry, or one of another kind, reads as nothing.
class DictReader {
public:
    DictReader(engine::PdfFile& file, int number) : m_file(file), m_base{number, {}} {}
    DictReader(engine::PdfFile& file, engine::ObjAddress dict) : m_file(file), m_base(std::move(dict)) {}
    std::optional<double> NumberAt(const std::string& key) const;
    std::optional<std::string> NameAt(const std::string& key) const;
    std::optional<std::string> TextAt(const std::string& key) const;
    std::vector<double> NumbersAt(const std::string& key) const;
    /// The indirect object under `key` (or under element `index` of the array there), 0 when none.
    int RefAt(const std::string& key, int index = -1) const;
    bool Has(const std::string& key) const;
    /// The W array of a CIDFont: the width of each CID it names.
    std::map<uint32_t, double> CidWidths() const;
    /// The W2 array of a CIDFont: {w1y, vx, vy} of each CID it names.
    std::map<uint32_t, std::vector<double>> CidVerticalMetrics() const;

private:
    /// The entries of a W or W2 array, `per_cid` numbers each: "first [values ...]" or "first last values".
    std::map<uint32_t, std::vector<double>> CidMetrics(const std::string& key, size_t per_cid) const;
    std::optional<engine::ObjKind> KindAt(const std::vector<engine::ObjStep>& steps) const;
    engine::ObjAddress At(const std::vector<engine::ObjStep>& steps) const;
    engine::PdfFile& m_file;
    engine::ObjAddress m_base;
};

class Font {
public:
    Font(const std::shared_ptr<Document>& document, int number) : Font(document, engine::ObjAddress{number, {}}) {}
    /// A font dictionary where `font` leads: an indirect object, or one written directly inside a resource
    /// dictionary.
    Font(const std::shared_ptr<Document>& document, engine::ObjAddress font)
        : m_document(document), m_address(std::move(font)) {}

    /// A new handle for the font dictionary of `document` at `font`; anything but a font dictionary is an error.
    static ZDL_Font Publish(const std::shared_ptr<Document>& document, const engine::ObjAddress& font);
    static ZDL_Font Publish(const std::shared_ptr<Document>& document, int number) {
        return Publish(document, engine::ObjAddress{number, {}});
    }
    /// The subtype of a font dictionary.
    static ZDL_FontType TypeOf(engine::PdfFile& file, const engine::ObjAddress& font);
    static ZDL_FontType TypeOf(engine::PdfFile& file, int number) {
        return TypeOf(file, engine::ObjAddress{number, {}});
    }

    std::shared_ptr<Document> Doc() const;
    /// The object number of the dictionary, 0 for a direct one.
    int Number() const { return m_address.steps.empty() ? m_address.number : 0; }
    const engine::ObjAddress& Address() const { return m_address; }
    /// The object handle of the dictionary.
    ZDL_Obj DictHandle() const;
    DictReader Dict() const { return {Doc()->File(), m_address}; }
    ZDL_FontType Type() const { return TypeOf(Doc()->File(), m_address); }
    /// The descendant CIDFont of a Type0 font, 0 for any other.
    int Descendant() const;
    /// The dictionary that holds the descriptor and the widths: the descendant's, for a Type0 font.
    DictReader Metrics() const;
    /// The font descriptor, 0 when there is none.
    int Descriptor() const;
    std::string BaseFont() const;
    ZDL_StandardType1Font Standard() const;
    uint32_t Flags() const;
    /// The stream of the embedded program and its key (FontFile, FontFile2 or FontFile3); 0 when none.
    std::pair<int, std::string> EmbeddedProgram() const;
    /// The program that the font is drawn with: the embedded one, or the engine's for a standard font; null for
    /// another font that embeds none.
    std::shared_ptr<FontProgram> Program() const;
    double Width(uint32_t code) const;
    double MaxWidth() const;
    double MissingWidth() const;
    bool IsVertical() const;
    /// The CID of a Type 0 font's code through its CMap, 0 for a code that maps to none (ISO 32000, 9.7.6.3).
    uint32_t CidOf(uint32_t code) const;
    /// The codes that the font has glyphs for, in order.
    std::vector<int32_t> CharCodes() const;

    /// Throws unless the font is of the Identity encodings with CIDs that are glyph indices.
    void RequireGlyphCodes() const;
    /// The codes that show `text`: WinAnsi codes for a simple font in WinAnsiEncoding, two-byte glyph codes for a
    /// font of the Identity encodings (whose /ToUnicode learns them, unless only measuring). A character the font
    /// cannot show is an error.
    std::string Encode(const std::u32string& text, bool learn = true) const;
    /// The advance of the codes `bytes` (as Encode gives them), in thousandths of the font size.
    double Advance(const std::string& bytes) const;

    /// Adds what glyphs stand for, learned from shaping, to the /ToUnicode of a font this library made.
    void LearnText(const std::map<uint32_t, std::u32string>& text_of_glyph) const;

private:
    bool IsIdentity() const;
    void RequireIdentity() const;
    /// The glyph of a one-byte code of a simple font that has no widths of its own.
    uint32_t StandardGlyph(const FontProgram& program, uint8_t code) const;

    std::weak_ptr<Document> m_document;
    engine::ObjAddress m_address;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<FontProgram> m_program;
    mutable bool m_program_read = false;
};

/// The glyph of a simple font's one-byte code, through its encoding's character; 0 when none.
uint32_t GlyphOfCode(const FontProgram& program, uint8_t code);
/// The character of a WinAnsi code, 0 for the codes that name none.
uint32_t WinAnsiCharacter(uint8_t code);
/// The WinAnsi code of character `c`, none when WinAnsi has no code for it.
std::optional<uint8_t> WinAnsiCode(char32_t c);
/// The PostScript names of the standard fonts, by number.
const char* StandardFontName(ZDL_StandardType1Font font);

}  // namespace corvan::fonts

namespace corvan {
template <>
struct HandleObject<ZDL_Font> {
    using type = fonts::Font;
};
}  // namespace corvan
