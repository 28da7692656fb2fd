// Lines of text that the library writes into content itself, in a standard font of the document.
#pragma once

#include <array>
#include <string>

#include "open_document/document.hpp"

namespace corvan::text {

using Rgb = std::array<double, 3>;

/// A new Helvetica font dictionary of `document` in WinAnsi encoding; its number.
int StandardFont(Document& document);
/// The content operator that fills with `colour`.
std::string FillColour(const Rgb& colour);
/// The width of `utf8` as TextLine sets it, in font dictionary `font` of `document` at `size`, by the font's own
/// widths.
double TextWidth(Document& document, int font, const std::string& utf8, double size);
/// The largest size at which `utf8` in `font` fits `region` on one line.
double FittingSize(Document& document, int font, const std::string& utf8, const Box& region);
/// Content that shows the character codes `codes` in font resource `font` at (x, y) of user space.
std::string CodesLine(const std::string& codes, const std::string& font, double size, double x, double y,
                      const Rgb& colour);
/// Content that sets `utf8` (in WinAnsi) in font resource `font` at (x, y) of user space.
std::string TextLine(const std::string& utf8, const std::string& font, double size, double x, double y,
                     const Rgb& colour);

}  // namespace corvan::text
