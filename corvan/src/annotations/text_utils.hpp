// Text of appearances: which characters the standard fonts can draw, and how text is cut into lines.
#pragma once

#include <functional>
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
/// The WinAnsi codes of the text; characters without one become '?'.
std::vector<uint8_t> ToWinAnsi(const std::string& utf8);
/// Whether the font's program has a glyph for every character but line breaks.
bool Covers(const fonts::Font& font, const std::string& utf8);
/// Breaks the text at its line breaks, and its paragraphs between words where `width_of` a line would pass
/// `width`; a word longer than the width stands on a line of its own.
std::vector<std::string> WrapLines(const std::string& utf8, double width,
                                   const std::function<double(const std::string&)>& width_of);

}  // namespace corvan::annotations
