// A border style of the caller's own, outside any document, and how an annotation's /BS and /Border hold one.
#pragma once

#include <mutex>
#include <vector>

#include "annotations/annot.hpp"

namespace corvan::annotations {

struct BorderStyle {
    ZDL_BorderStyle style = ZDL_BorderStyle_Solid;
    double width = 1, horizontal_radius = 0, vertical_radius = 0;
    std::vector<double> dashes;
    bool operator==(const BorderStyle&) const = default;
};

BorderStyle BorderOf(const Annot& annot);
void SetBorder(const Annot& annot, const BorderStyle& border, bool old_style_only);
/// Refuses a border of an unknown style, or with a width, radius or dash that is negative or not finite.
void Check(const BorderStyle& border);
/// A new handle for a checked copy of `border`.
ZDL_AnnotBorderStyle PublishBorder(BorderStyle border);

}  // namespace corvan::annotations

template <>
struct corvan::HandleObject<ZDL_AnnotBorderStyle> {
    using type = annotations::BorderStyle;
};
