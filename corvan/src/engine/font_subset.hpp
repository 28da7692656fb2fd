// Fonts embedded whole in the open document and written as subsets: each save keeps only the glyphs that the
// document's content shows with them, so that text added later can still use every glyph.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

struct SubsetFont {
    int font_dict = 0;                      // the dictionary that content selects with Tf
    int program = 0;                        // the /FontFile2 stream, which holds the whole font in the open document
    bool two_byte = false;                  // Identity codes: two bytes a code, the code being the glyph index
    std::vector<uint32_t> unicode_of_code;  // one-byte codes of a simple font, to the characters its cmap maps
    std::set<uint32_t> always;              // kept in every subset: glyph indices, or characters for a simple font
};

/// Writes the program of `font` as a subset from each save on.
void KeepSubset(PdfFile& file, SubsetFont font);

/// The bytes of a TrueType font holding only glyph 0, `glyphs` and the glyphs of `characters`, each at its own
/// index.
std::string SubsetProgram(const std::string& whole, const std::set<uint32_t>& glyphs,
                          const std::set<uint32_t>& characters);

/// The writer's hook, called with the file's mutex held: the stream data (not encoded) that replaces each subset
/// program, by object number, in the bytes written now.
std::map<int, std::string> SubsetPrograms(PdfFile::Impl& file);

}  // namespace corvan::engine
