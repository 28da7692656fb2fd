// What the reflowing exporters (HTML, EPUB, office documents) take of a page: its paragraphs in reading order, as
// runs of one style, and the pictures it draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "page/page.hpp"
#include "text/text_model.hpp"

namespace corvan::conversion {

struct FlowRun {
    int style = 0;     // in the model's styles
    std::string text;  // UTF-8; a space between words goes with the run before it
};

struct FlowParagraph {
    double top = 0;  // the top of its first glyph, user space
    Box box;         // around its glyphs, user space
    std::vector<FlowRun> runs;
};

struct FlowPicture {
    Box box;     // user space
    int number;  // the image object
};

/// The paragraphs of the glyphs that `keep` lets through, with the hyphens that end a line inside a word joined.
std::vector<FlowParagraph> FlowParagraphs(const text::Model& model,
                                          const std::function<bool(const text::Glyph&)>& keep);
/// The pictures that the page draws, forms included, and the boxes of its invisible text.
void ReadPictures(const Page& page, std::vector<FlowPicture>& pictures, std::vector<Box>& invisible);

}  // namespace corvan::conversion
