// A font as the graphics state names it: what the graphics state's and the element builder's functions share.
#pragma once

#include <memory>

#include "engine/font_metrics.hpp"
#include "fonts/font.hpp"

namespace corvan::content {

/// The font dictionary of a font, as the graphics state names it, and what a reader needs of it.
struct FontOfState {
    ZDL_Obj dict;
    std::shared_ptr<engine::FontMetrics> metrics;
    std::shared_ptr<Document> document;
};

FontOfState LookUpFont(ZDL_Font handle);
/// `size`, which must be finite.
double FontSize(double size);

}  // namespace corvan::content
