// The text of a page in reading order: glyphs grouped into words, words into lines, lines into paragraphs and flows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/text_extraction.hpp"
#include "runtime/geometry.hpp"

namespace corvan::text {

using engine::Quad;
using Style = engine::RawStyle;

struct Glyph {
    char32_t code = 0;
    Quad quad;  // user space
    int style = 0;
    double origin_x = 0, origin_y = 0;  // where the glyph starts on its baseline, in user space
};

struct Word {
    int first_glyph = 0, glyph_count = 0;
    int line = 0;
};

struct Line {
    int first_word = 0, word_count = 0;
    int paragraph = 0, flow = 0;
    double direction = 0;  // degrees, counter-clockwise in user space
};

struct Model {
    std::vector<Glyph> glyphs;
    std::vector<Word> words;
    std::vector<Line> lines;
    std::vector<Style> styles;
    int page_number = 0;  // from 1
    Box crop;             // user space
};

struct BuildOptions {
    bool right_to_left = false;
    bool content_order = false;
    std::optional<Box> clip;  // user space
};

/// Orders and groups what the engine found. `device` maps user space to the space of `raw`, in which `visible`
/// is the part of the page that is shown; glyphs outside it are dropped.
Model Build(engine::RawText raw, const Matrix& device, const Box& visible, const BuildOptions& options);

/// The quadrilateral that spans glyphs [first, first + count) along their writing direction.
Quad Span(const Model& model, int first, int count);
/// The box around a quadrilateral after `m`.
Box Bounds(const Quad& quad, const Matrix& m = {});

bool IsHyphen(char32_t code);
bool IsLetter(char32_t code);
bool IsLowercase(char32_t code);
/// Whether the line's last glyph is a hyphen after a letter.
bool EndsWithHyphen(const Model& model, int line);

void AppendUtf8(std::string& out, char32_t code);
/// The number of UTF-16 code units of a character.
inline int Utf16Length(char32_t code) {
    return code > 0xFFFF && code <= 0x10FFFF ? 2 : 1;
}

}  // namespace corvan::text
