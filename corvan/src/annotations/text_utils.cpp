/*
 * Answers whether text can be written in WinAnsi or drawn by a given font, by testing its code
 * points one by one against a reverse code table or the font program's glyphs.
 */
#include "annotations/text_utils.hpp"

#include <map>

#include "runtime/unicode.hpp"

namespace corvan::annotations {

const std::map<uint32_t, uint8_t>& WinAnsiCodes() {
    static const std::map<uint32_t, uint8_t> codes = [] {
        std::map<uint32_t, uint8_t> map;
        // Counting down lets the lowest code win when two codes give the same character, since
        // later assignments overwrite earlier ones.
        for (int code = 255; code >= 32; --code) {
            if (const uint32_t character = fonts::WinAnsiCharacter(uint8_t(code))) map[character] = uint8_t(code);
        }
        return map;
    }();
    return codes;
}

std::string Utf8Of(char32_t c) {
    return corvan::Utf8Of(std::u32string(1, c));
}

std::u32string CodePoints(const std::string& utf8) {
    return CodePointsOf(utf8);
}

bool IsWinAnsi(const std::string& utf8) {
    const auto& codes = WinAnsiCodes();
    for (char32_t c : CodePoints(utf8)) {
        if (c != '\n' && c != '\r' && !codes.contains(c)) return false;
    }
    return true;
}

bool Covers(const fonts::Font& font, const std::string& utf8) {
    const auto program = font.Program();
    if (!program) return false;
    for (char32_t c : CodePoints(utf8)) {
        // Glyph 0 is the missing glyph. Spaces pass without one, as line breaks do.
        if (c != '\n' && c != '\r' && c != ' ' && program->GlyphOf(c) == 0) return false;
    }
    return true;
}

}  // namespace corvan::annotations
