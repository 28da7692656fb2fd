// Text in the SVG that the engine writes: it gives a character for each glyph from the font's glyph names, which
// for ZapfDingbats ("a20" and the like) it reads as decimal codes, and it writes whatever number it finds as a
// character reference, even one that XML forbids.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace corvan::engine {

/// Gives the ZapfDingbats fonts of `resources` (and of the forms they hold) the Unicode characters of their codes,
/// for what is drawn from them next. Runs inside the engine's trap.
void UseDingbatsCharacters(fz_context* ctx, pdf_document* pdf, pdf_obj* resources);

/// `svg` with every character reference to a character that XML does not allow replaced by U+FFFD.
std::string WellFormedCharacters(std::string_view svg);

}  // namespace corvan::engine
