/*
 * Opens one font from a block of bytes through FreeType and answers questions about its metrics,
 * names, style and the links between characters and glyphs. The constructor opens the library and
 * the face and selects a charmap, which GlyphOf and CharacterOfGlyph then read. The face is shared
 * state that some calls change, so the methods that load a glyph or go through the charmaps hold
 * m_mutex. Design units pass through Scaled on their way out.
 */
#include "fonts/font_program.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

#include "runtime/errors.hpp"

namespace corvan::fonts {

// FreeType reads a memory face straight from the caller's buffer and makes no copy. The bytes are
// therefore moved into m_bytes first and must stay unchanged for as long as m_face is open.
FontProgram::FontProgram(std::string bytes, uint32_t index, const std::string& what)
    : m_bytes(std::move(bytes)), m_index(index) {
    if (FT_Init_FreeType(&m_library)) throw Error("The font library cannot start");
    const FT_Error error = FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_bytes.data()),
                                              FT_Long(m_bytes.size()), FT_Long(index), &m_face);
    if (error || !m_face) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here by hand.
        FT_Done_FreeType(m_library);
        throw Error(what + " holds no font that can be read" + (index ? " at index " + std::to_string(index) : ""));
    }
    // A Type 1 font gets a Unicode map made from its glyph names.
    if (FT_Select_Charmap(m_face, FT_ENCODING_UNICODE)) FT_Select_Charmap(m_face, FT_ENCODING_MS_SYMBOL);
}

// The face goes before the library that made it. m_bytes is still alive here, because members are
// destroyed after this body has run.
FontProgram::~FontProgram() {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

uint32_t FontProgram::GlyphCount() const {
    return uint32_t(m_face->num_glyphs);
}

uint16_t FontProgram::UnitsPerEm() const {
    return m_face->units_per_EM ? m_face->units_per_EM : 1000;
}

std::string FontProgram::Format() const {
    const char* format = FT_Get_Font_Format(m_face);
    return format ? format : "";
}

std::string FontProgram::PostScriptName() const {
    const char* name = FT_Get_Postscript_Name(m_face);
    return name ? name : "";
}

std::string FontProgram::FamilyName() const {
    return m_face->family_name ? m_face->family_name : "";
}

bool FontProgram::IsFixedPitch() const {
    return FT_IS_FIXED_WIDTH(m_face);
}

bool FontProgram::IsItalic() const {
    return m_face->style_flags & FT_STYLE_FLAG_ITALIC;
}

bool FontProgram::IsBold() const {
    return m_face->style_flags & FT_STYLE_FLAG_BOLD;
}

bool FontProgram::IsSerif() const {
    std::lock_guard lock(m_mutex);
    // The result is null for a font without an OS/2 table, which then counts as class 0 and not
    // serif. The high byte of sFamilyClass is the class and the low byte the subclass: 0x0203
    // gives class 2, serif, and 0x0805 gives class 8, not serif.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // The IBM family classes 1 to 7 are the serif ones.
    const int family_class = os2 ? (os2->sFamilyClass >> 8) : 0;
    return family_class >= 1 && family_class <= 7;
}

// With 2048 units to the em, 1024 units become 500. It takes no lock, and must not, since callers
// such as Advance already hold m_mutex, which is not recursive.
double FontProgram::Scaled(double units) const {
    return units * 1000.0 / UnitsPerEm();
}

double FontProgram::Advance(uint32_t glyph) const {
    if (glyph >= GlyphCount()) {
        throw Error("Glyph " + std::to_string(glyph) + " is out of range: the font has " +
                    std::to_string(GlyphCount()) + " glyphs");
    }
    // The lock is held until the return, because m_face->glyph is a single slot that the next load
    // overwrites. FT_LOAD_NO_SCALE leaves the advance in design units, as Scaled expects, and
    // needs no size to be set.
    std::lock_guard lock(m_mutex);
    if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM)) {
        throw Error("Glyph " + std::to_string(glyph) + " of the font cannot be read");
    }
    return Scaled(double(m_face->glyph->metrics.horiAdvance));
}

uint32_t FontProgram::GlyphOf(uint32_t character) const {
    std::lock_guard lock(m_mutex);
    uint32_t glyph = FT_Get_Char_Index(m_face, character);
    // A symbol font maps its characters at U+F000.
    if (!glyph && m_face->charmap && m_face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
        // Character 0x41, for example, is looked up again as 0xF041.
        glyph = FT_Get_Char_Index(m_face, 0xF000 | (character & 0xFF));
    }
    return glyph;
}

// Tries the font's own charmaps in order and stops at the first that gives a nonzero glyph.
// Unicode charmaps are passed over, since a code is not a character.
uint32_t FontProgram::GlyphOfBuiltInCode(uint8_t code) const {
    std::lock_guard lock(m_mutex);
    FT_CharMap kept = m_face->charmap;
    uint32_t glyph = 0;
    for (FT_Int i = 0; i < m_face->num_charmaps && !glyph; ++i) {
        FT_CharMap map = m_face->charmaps[i];
        const bool built_in = map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
                              map->encoding == FT_ENCODING_ADOBE_STANDARD || map->encoding == FT_ENCODING_MS_SYMBOL;
        if (!built_in || FT_Set_Charmap(m_face, map) != 0) continue;
        glyph = FT_Get_Char_Index(m_face, code);
        if (!glyph && map->encoding == FT_ENCODING_MS_SYMBOL) glyph = FT_Get_Char_Index(m_face, 0xF000 | code);
    }
    // GlyphOf and CharacterOfGlyph use whichever charmap is current, so the one selected on entry
    // is put back before the lock is released.
    if (kept) FT_Set_Charmap(m_face, kept);
    return glyph;
}

std::map<uint32_t, uint32_t> FontProgram::CharacterOfGlyph() const {
    std::lock_guard lock(m_mutex);
    std::map<uint32_t, uint32_t> characters;
    FT_UInt glyph = 0;
    // FreeType sets glyph to 0 at the end of the charmap, which ends the loop. Characters come in
    // ascending order and try_emplace keeps the first, so a glyph shared by U+0020 and U+00A0 is
    // listed as U+0020.
    for (FT_ULong c = FT_Get_First_Char(m_face, &glyph); glyph != 0; c = FT_Get_Next_Char(m_face, c, &glyph)) {
        characters.try_emplace(glyph, uint32_t(c));
    }
    return characters;
}

FontProgram::Box FontProgram::BBox() const {
    const FT_BBox& box = m_face->bbox;
    return {Scaled(double(box.xMin)), Scaled(double(box.yMin)), Scaled(double(box.xMax)), Scaled(double(box.yMax))};
}

double FontProgram::Ascent() const {
    return Scaled(m_face->ascender);
}

double FontProgram::Descent() const {
    return Scaled(m_face->descender);
}

double FontProgram::CapHeight() const {
    std::lock_guard lock(m_mutex);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // The sCapHeight field exists from version 2 of the OS/2 table on; for other fonts the
    // ascender takes its place.
    return os2 && os2->version >= 2 ? Scaled(os2->sCapHeight) : Scaled(m_face->ascender);
}

double FontProgram::ItalicAngle() const {
    std::lock_guard lock(m_mutex);
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_POST));
    // The angle is a 16.16 fixed-point number: -786432 / 65536 gives -12 degrees.
    return post ? double(post->italicAngle) / 65536.0 : 0;
}

}  // namespace corvan::fonts
