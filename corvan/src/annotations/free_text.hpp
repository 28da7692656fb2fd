// What a free text annotation's default appearance string (/DA) says: the font size and the colours of the text
// and of its border and callout line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"
#include "corvan/fonts.h"

namespace corvan::annotations {

struct TextStyle {
    std::string font = "Helv";
    double size = 12;
    Components text{0};
    /// The border's and callout's: the text colour when empty.
    Components line;
};

/// The standard font that a /DA font name stands for: the abbreviations of ISO 32000's form resources (Helv,
/// HeBo, Cour, TiRo, ZaDb...) and the fonts' own names; none for any other.
std::optional<ZDL_StandardType1Font> StandardFontNamed(const std::string& name);
/// The same, with Helvetica for any other name.
ZDL_StandardType1Font StandardFontOf(const std::string& name);
/// The abbreviation that names a standard font in form resources.
const char* StandardResourceName(ZDL_StandardType1Font font);
/// Reads a default appearance string; what it leaves out keeps its value in `style`.
TextStyle ParseTextStyle(std::string_view da, TextStyle style = {});
/// Reads /DA; what it leaves out keeps its default.
TextStyle TextStyleOf(const Annot& annot);
/// The style as a default appearance string.
std::string TextStyleText(const TextStyle& style);
/// Writes the style as /DA.
void SetTextStyle(const Annot& annot, const TextStyle& style);
/// Grows /Rect over the callout line and keeps the text box where it was, through /RD.
void FitFreeTextRect(const Annot& annot);

}  // namespace corvan::annotations
