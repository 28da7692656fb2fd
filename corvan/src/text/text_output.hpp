// The forms in which an extraction is handed out: plain text, text with glyph offsets, XML and flat geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_model.hpp"

namespace corvan::text {

std::string PlainText(const Model& model, bool dehyphen);

struct TextWithOffsets {
    std::string text;
    std::vector<int32_t> offsets;  // one for each UTF-16 code unit of the text: a glyph, or -1
};
TextWithOffsets WithOffsets(const Model& model);

/// `flags` are those of ZDL_TextExtractorXMLFlags, already checked.
std::string Xml(const Model& model, uint32_t flags);

/// Eight numbers for each glyph.
std::vector<double> Quads(const Model& model, const Matrix& m);
/// Lines and words with their boxes, as ZDL_TextExtractorCmptSemanticInfo lays them out.
std::vector<double> SemanticInfo(const Model& model, const Matrix& m);

/// The text of the glyphs whose middle lies in one of `regions` (user space), words and lines as PlainText.
std::string TextInside(const Model& model, const std::vector<Box>& regions);

/// The text of glyphs [first, first + count).
std::string GlyphText(const Model& model, int first, int count);

}  // namespace corvan::text
