/*
 * Turns a font handle into the dictionary, metrics and document that content code needs, and
 * refuses font sizes that are not finite.
 */
#include "content/state_font.hpp"

#include <cmath>

namespace corvan::content {

FontOfState LookUpFont(ZDL_Font handle) {
    const auto font = Resolve(handle);
    auto document = font->Doc();
    return {font->DictHandle(), engine::FontMetrics::Load(document->File(), font->Address()), document};
}

double FontSize(double size) {
    // Zero and negative sizes pass.
    if (!std::isfinite(size)) throw Error("The font size must be a finite number");
    return size;
}

}  // namespace corvan::content
