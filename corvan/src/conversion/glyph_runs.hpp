// Text of the page drawing cut into runs along one baseline, as the vector formats write it: a start, a direction
// and a size, and for each glyph the characters it stands for and its advance to the next.
#pragma once

#include <string>
#include <vector>

#include "engine/page_drawing.hpp"

namespace corvan::conversion {

struct Cluster {
    std::u32string characters;  // at least one; U+FFFD where the font says nothing
    int glyph = 0;              // the glyph id in the page's font program
    double advance = 0;         // along the baseline to the next cluster, in device units; the last one's is 0
};

struct BaselineRun {
    double x = 0, y = 0;  // the first glyph's origin, in device space
    /// From the glyph space of a font of size 1, y downwards, to device space, without the size or the origin.
    Matrix local;
    double size = 0;
    std::vector<Cluster> clusters;
};

/// The runs of `text`: a glyph that leaves the baseline starts the next. A glyph without a glyph id of its own (a
/// ligature's later characters) joins the cluster before it. Where the page leaves a gap between words without a
/// space character (most PDF text does), a space joins the cluster before the gap, so that the text reads as words.
std::vector<BaselineRun> BaselineRuns(const engine::DrawnText& text);

}  // namespace corvan::conversion
