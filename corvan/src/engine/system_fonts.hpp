// Fonts that stand in for those a document names but does not embed: the caller's substitutions first, then the
// system's fonts through fontconfig.
#pragma once

#include <optional>
#include <string>

namespace corvan::engine {

/// The name without the tag of a subset, six capitals and a plus sign, which names no font of its own.
std::string WithoutSubsetTag(const std::string& name);
/// True when the file at `path` holds a font that the engine can load.
bool HoldsFont(const std::string& path);
/// Draws the font `name` with the file at `path` from now on; false, and nothing changed, when the file holds no
/// font.
bool AddFontSubstitution(const std::string& name, const std::string& path);
/// The PostScript names of every font that can stand in, one a line, sorted.
std::string SystemFontList();
/// Forgets the substitutions, the fonts they added and the added folders.
void ClearFontSubstitutions();

/// Makes the fonts in `folder` (and below it) stand in and be found by name, as the system's are.
/// `replace_resources` makes it the library's resource folder, in place of the one set before.
void AddFontFolder(const std::string& folder, bool replace_resources);

struct FontFileRef {
    std::string path;
    int index = 0;
};
/// The file of the font named `name` (a PostScript name, or a family with its style words), as a document's font
/// of that name would be drawn; nothing when only fontconfig's last resort would do.
std::optional<FontFileRef> FindFontFile(const std::string& name);
/// The file of the font that fontconfig holds best for the character `c`, among those that have a glyph for it;
/// nothing when none has.
std::optional<FontFileRef> FindFontFileFor(char32_t c);

}  // namespace corvan::engine
