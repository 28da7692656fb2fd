// Text shaped by HarfBuzz with a font's program: glyphs with their positions, in font units.
#pragma once

#include <string>
#include <vector>

#include "corvan/fonts.h"
#include "fonts/font.hpp"
#include "runtime/handles.hpp"

namespace corvan::fonts {

struct ShapedText {
    std::string text;
    double scale = 1;
    ZDL_ShapingStatus status = ZDL_ShapingStatus_Full;
    ZDL_ShapingFailure failure = ZDL_ShapingFailure_None;
    struct Glyph {
        uint32_t glyph;
        double x, y;
    };
    std::vector<Glyph> glyphs;

    const Glyph& At(uint32_t index) const;
};

/// Shapes `utf8` with `font`; for a Type0 font the glyphs are its codes, and what each ligature stands for joins
/// its ToUnicode.
ShapedText Shape(const Font& font, const std::string& utf8);

}  // namespace corvan::fonts

namespace corvan {
template <>
struct HandleObject<ZDL_ShapedText> {
    using type = fonts::ShapedText;
};
}  // namespace corvan
