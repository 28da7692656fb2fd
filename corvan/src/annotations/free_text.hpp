// What a free text annotation's default appearance string (/DA) says: the font size and the colours of the text
// and of its border and callout line.
#pragma once

#include <string>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"

namespace corvan::annotations {

struct TextStyle {
    std::string font = "Helv";
    double size = 12;
    Components text{0};
    /// The border's and callout's: the text colour when empty.
    Components line;
};

/// Reads /DA; what it leaves out keeps its default.
TextStyle TextStyleOf(const Annot& annot);
/// Writes the style as /DA.
void SetTextStyle(const Annot& annot, const TextStyle& style);
/// Grows /Rect over the callout line and keeps the text box where it was, through /RD.
void FitFreeTextRect(const Annot& annot);

}  // namespace corvan::annotations
