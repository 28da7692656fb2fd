// Fonts that stand in for those a document names but does not embed: the caller's substitutions first, then the
// system's fonts through fontconfig.
#pragma once

#include <mupdf/fitz.h>

#include <string>

namespace corvan::engine {

/// Makes the engine ask here for every font that a document does not embed.
void InstallSystemFonts(fz_context* base);

/// True when the file at `path` holds a font that the engine can load.
bool HoldsFont(const std::string& path);
/// Draws the font `name` with the file at `path` from now on; false, and nothing changed, when the file holds no
/// font.
bool AddFontSubstitution(const std::string& name, const std::string& path);
/// The PostScript names of every font that can stand in, one a line, sorted.
std::string SystemFontList();
/// Forgets the substitutions and the fonts they added.
void ClearFontSubstitutions();

}  // namespace corvan::engine
