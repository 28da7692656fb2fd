// Makes font dictionaries, with their descriptors, widths, programs and ToUnicode CMaps, in a document.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "corvan/fonts.h"
#include "open_document/document.hpp"

namespace corvan::fonts {

/// Each gives the number of the new font dictionary.
/// A standard font; with `embed`, the program that the engine draws it with goes into the file (CFF, /Type1C).
int CreateStandardFont(Document& document, ZDL_StandardType1Font type, bool embed);
int CreateTrueTypeFont(Document& document, std::string bytes, bool embed, bool subset);
/// `kept` are characters whose glyphs every subset keeps.
int CreateCIDFont(Document& document, std::string bytes, uint32_t index, bool embed, bool subset,
                  ZDL_CIDEncoding encoding, const std::u32string& kept);
int CreateType1Font(Document& document, const std::string& pfb, bool embed);

/// Embeds a program in the simple font dictionary `number` when it has none, keeping how the font looks now: the
/// engine's own for a standard font, the system's TrueType font of its name for a TrueType font (written as a
/// subset), else the standard font that the engine stands in with. Widths that the dictionary leaves out are filled
/// in from what the engine draws. False for a font of another kind, which stays as it was.
bool EmbedMissingProgram(const std::shared_ptr<Document>& document, int number);

}  // namespace corvan::fonts
