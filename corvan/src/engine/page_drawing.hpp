// A page's drawing handed, call by call, to an exporter of a vector format: paths with their fills, strokes and
// clips, text as runs of characters with their glyph positions and fonts, and images as pixels. It is the one
// device under every such exporter, so that no exporter reads the page's content itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pdf_file.hpp"
#include "runtime/geometry.hpp"

namespace corvan::engine {

struct PathPart {
    enum Kind { Move, Line, Curve, Close } kind = Move;
    /// In device space; a curve's two control points, then its end.
    std::array<double, 3> x{}, y{};
};

using DrawnPath = std::vector<PathPart>;

struct StrokeLook {
    double width = 1;       // in device space, as are the dashes
    int cap = 0, join = 0;  // PDF's numbers: butt, round, square; miter, round, bevel
    double miter_limit = 10;
    std::vector<double> dashes;
    double dash_phase = 0;
};

struct Paint {
    std::array<uint8_t, 3> rgb{};
    double alpha = 1;
};

/// A font as the page uses it, with what an exporter needs to show its glyphs or a stand-in for them.
struct DrawnFont {
    int id = 0;        // the same for every run in this font, within one drawing
    std::string name;  // without a subset's tag
    bool bold = false, italic = false, serif = false, monospaced = false;
    /// The font program when it is TrueType or OpenType, whose glyph ids the runs give; empty otherwise.
    std::string open_type;
};

struct DrawnGlyph {
    char32_t code = 0;    // 0 when the font says nothing of what it stands for
    int glyph = -1;       // the glyph id in the font program
    double x = 0, y = 0;  // the origin, in device space
    double advance = 0;   // the glyph's own advance in the font, in ems
};

struct DrawnText {
    DrawnFont font;
    /// From the glyph space of a font of size 1 to device space, without the origin: its length along the
    /// baseline is the size.
    Matrix matrix;
    std::vector<DrawnGlyph> glyphs;
    Paint paint;
    bool invisible = false;  // drawn for searching only (render mode 3)
};

struct DrawnImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down, not premultiplied
    /// From the unit square to device space: (0, 0) is where the first row's first pixel begins, (1, 1) where the
    /// last row's last pixel ends.
    Matrix matrix;
};

class DrawingSink {
public:
    virtual ~DrawingSink() = default;
    virtual void Fill(const DrawnPath& path, bool even_odd, const Paint& paint) = 0;
    virtual void Stroke(const DrawnPath& path, const StrokeLook& look, const Paint& paint) = 0;
    /// Clips what follows until the matching PopClip; an empty path is a clip the format cannot show, which still
    /// needs its PopClip.
    virtual void PushClip(const DrawnPath& path, bool even_odd) = 0;
    virtual void PopClip() = 0;
    virtual void Text(const DrawnText& text) = 0;
    virtual void Image(const DrawnImage& image, double alpha) = 0;
};

/// Draws the page whose dictionary is object `page_number`, with its annotations as they are shown, through
/// `view` (from the page's space to the device's) into `sink`. Shadings come as images of themselves.
void DrawPage(PdfFile& file, int page_number, const Matrix& view, DrawingSink& sink);

}  // namespace corvan::engine
