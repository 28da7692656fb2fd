// A font program read by FreeType: its metrics in 1/1000 em, its names, and its characters and glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace corvan::fonts {

class FontProgram {
public:
    /// Reads font `index` of `bytes`; what FreeType cannot read is an error naming `what`.
    FontProgram(std::string bytes, uint32_t index, const std::string& what);
    ~FontProgram();
    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;

    const std::string& Bytes() const { return m_bytes; }
    uint32_t Index() const { return m_index; }
    uint32_t GlyphCount() const;
    uint16_t UnitsPerEm() const;
    /// "TrueType", "CFF" or "Type 1", as FreeType names the kinds.
    std::string Format() const;
    std::string PostScriptName() const;
    std::string FamilyName() const;
    bool IsFixedPitch() const;
    bool IsItalic() const;
    bool IsBold() const;
    bool IsSerif() const;
    /// The advance of a glyph; a glyph index past the last glyph is an error.
    double Advance(uint32_t glyph) const;
    /// The glyph of a character, 0 when the font has none.
    uint32_t GlyphOf(uint32_t character) const;
    /// The glyph of a one-byte code through the font's built-in encoding (that of the Symbol and ZapfDingbats
    /// programs, say), 0 when the font has none or the code maps to no glyph.
    uint32_t GlyphOfBuiltInCode(uint8_t code) const;
    /// The first character that maps to each glyph.
    std::map<uint32_t, uint32_t> CharacterOfGlyph() const;
    struct Box {
        double x1, y1, x2, y2;
    };
    Box BBox() const;
    double Ascent() const;
    double Descent() const;
    double CapHeight() const;
    double ItalicAngle() const;

private:
    double Scaled(double units) const;

    std::string m_bytes;
    uint32_t m_index;
    mutable std::mutex m_mutex;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace corvan::fonts
