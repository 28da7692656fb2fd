// Text of appearances: which characters the standard fonts can draw.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fonts/font.hpp"

namespace corvan::annotations {

/// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string CodePoints(const std::string& utf8);
/// One character as UTF-8.
std::string Utf8Of(char32_t c);
/// Whether every character of the text has a WinAnsi code.
bool IsWinAnsi(const std::string& utf8);
/// The WinAnsi code of each character that has one.
const std::map<uint32_t, uint8_t>& WinAnsiCodes();
/// Whether the font's program has a glyph for every character but line breaks.
bool Covers(const fonts::Font& font, const std::string& utf8);

}  // namespace corvan::annotations
