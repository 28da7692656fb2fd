// The characters of a page as the engine's structured-text device finds them, with their places and styles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/geometry.hpp"

namespace corvan::engine {

class PdfFile;

/// Four corners along the writing direction: the start and end of the bottom edge, then the end and start of the
/// top edge.
struct Quad {
    std::array<double, 4> x{}, y{};
};

struct RawStyle {
    std::string font_name;
    double size = 0;
    bool bold = false, italic = false, serif = false;
    std::array<uint8_t, 3> rgb{};
    bool operator==(const RawStyle&) const = default;
};

struct RawChar {
    char32_t code = 0;
    Quad quad;                          // in the device space that the extraction ran in
    double origin_x = 0, origin_y = 0;  // where the glyph starts on the baseline
    int style = 0;
};

/// Characters that share a baseline, in drawing order.
struct RawLine {
    std::vector<RawChar> chars;
    double dir_x = 1, dir_y = 0;  // the baseline's direction in device space
    int block = 0;                // the engine's group of neighbouring lines
};

struct RawText {
    std::vector<RawLine> lines;
    std::vector<RawStyle> styles;
};

struct LayerStates;

struct TextOptions {
    bool keep_ligatures = false;
    bool keep_whitespace = false;
    bool no_invented_spaces = false;
    /// The layers whose text counts; the default configuration's when null.
    std::shared_ptr<const LayerStates> layers;
};

/// The text of the content of the page whose dictionary is object `page_number`, with `device` mapping its user
/// space to the space that the result is in. Read from the page's recorded display list, as drawing is.
RawText ExtractText(PdfFile& file, int page_number, const Matrix& device, const TextOptions& options);

}  // namespace corvan::engine
