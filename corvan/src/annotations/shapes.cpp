/*
 * Draws the geometry annotation appearances are made of: line endings, straight or cloudy polygon
 * outlines, and the small icons of note, attachment and sound annotations. Endings are laid out in
 * a frame fixed to the tip of the line, icons in fractions of their box, so both scale and move
 * with their input. The ending and icon functions paint what they build in the canvas's current
 * colours, while PolygonPath only leaves a path behind for its caller to paint. A name that is not
 * recognised falls back to a default shape instead of failing.
 */
#include "annotations/shapes.hpp"

#include <cmath>
#include <numbers>

namespace corvan::annotations {

namespace {

// Indexed by the numeric value of Ending in both directions, so the order must follow its
// enumerators.
constexpr const char* kEndingNames[kEndingCount] = {"Square", "Circle", "Diamond",    "OpenArrow",    "ClosedArrow",
                                                    "None",   "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};

/// Maps the ending's own space, x along the line away from the tip's neighbour and y across it, onto the page.
struct Frame {
    Point tip;
    double ux, uy;  // along the line, towards the tip
    // A rotation followed by a shift. With the tip at (10, 10) and a line running straight up,
    // direction (0, 1), At(-9, 4.5) gives (5.5, 1): nine units back along the line and four and a
    // half to its left.
    Point At(double along, double across) const {
        return {tip.x + ux * along - uy * across, tip.y + uy * along + ux * across};
    }
};

Frame FrameOf(Point tip, Point from) {
    double dx = tip.x - from.x, dy = tip.y - from.y;
    const double length = std::hypot(dx, dy);
    // When both points coincide there is no direction, and dividing by the length would give NaN.
    // The ending then points along positive x.
    if (length == 0)
        dx = 1, dy = 0;
    else
        dx /= length, dy /= length;
    return {tip, dx, dy};
}

// Only builds the path; the caller paints it, choosing whether it is filled.
void Polyline(Canvas& canvas, std::initializer_list<Point> points, bool close) {
    auto& path = canvas.Path();
    bool first = true;
    for (const Point& p : points) {
        if (first)
            path.MoveTo(p.x, p.y);
        else
            path.LineTo(p.x, p.y);
        first = false;
    }
    if (close) path.ClosePath();
}

}  // namespace

Ending EndingOfName(const std::string& name) {
    for (int i = 0; i < kEndingCount; ++i) {
        if (name == kEndingNames[i]) return Ending(i);
    }
    // Unknown names draw no ending.
    return Ending::None;
}

const char* EndingName(Ending ending) {
    return kEndingNames[int(ending)];
}

// How far an ending may extend from the tip, for sizing the area around it. A width of 1 gives 15,
// while the farthest corner DrawEnding produces, an arrow's, lies about 10 away; the rest leaves
// room for the stroke. If the size in DrawEnding grows, this has to grow with it.
double EndingReach(Ending ending, double width) {
    return ending == Ending::None ? width : std::max(3.0, width) * 5;
}

// The point from is only used for the direction of the line. The open shapes ignore filled and are
// just stroked.
void DrawEnding(Canvas& canvas, Ending ending, Point tip, Point from, double width, bool filled) {
    // The floor of 3 keeps endings visible on thin lines: widths 1 and 3 both give 9, and width 4
    // gives 12.
    const double size = std::max(3.0, width) * 3;  // ISO 32000 leaves the size open; three times the width reads well
    const Frame f = FrameOf(tip, from);
    switch (ending) {
        case Ending::None:
            return;
        case Ending::Square:
            Polyline(canvas,
                     {f.At(size / 2, size / 2), f.At(-size / 2, size / 2), f.At(-size / 2, -size / 2),
                      f.At(size / 2, -size / 2)},
                     true);
            return canvas.Paint(filled, true);
        case Ending::Circle:
            // A circle looks the same from any direction, so it is placed by the tip alone without
            // the frame.
            canvas.Path().Ellipse(tip.x - size / 2, tip.y - size / 2, size, size);
            return canvas.Paint(filled, true);
        case Ending::Diamond:
            Polyline(canvas, {f.At(size / 2, 0), f.At(0, size / 2), f.At(-size / 2, 0), f.At(0, -size / 2)}, true);
            return canvas.Paint(filled, true);
        case Ending::OpenArrow:
            // The arms lie at negative distances, back over the line, so the point of the arrow is
            // exactly the tip. The reversed arrows below use positive distances and open beyond
            // it.
            Polyline(canvas, {f.At(-size, size / 2), f.At(0, 0), f.At(-size, -size / 2)}, false);
            return canvas.Paint(false, true);
        case Ending::ClosedArrow:
            Polyline(canvas, {f.At(-size, size / 2), f.At(0, 0), f.At(-size, -size / 2)}, true);
            return canvas.Paint(filled, true);
        case Ending::ROpenArrow:
            Polyline(canvas, {f.At(size, size / 2), f.At(0, 0), f.At(size, -size / 2)}, false);
            return canvas.Paint(false, true);
        case Ending::RClosedArrow:
            Polyline(canvas, {f.At(size, size / 2), f.At(0, 0), f.At(size, -size / 2)}, true);
            return canvas.Paint(filled, true);
        case Ending::Butt:
            Polyline(canvas, {f.At(0, size / 2), f.At(0, -size / 2)}, false);
            return canvas.Paint(false, true);
        case Ending::Slash:
            Polyline(canvas, {f.At(size / 4, size / 2), f.At(-size / 4, -size / 2)}, false);
            return canvas.Paint(false, true);
    }
}

void PolygonPath(Canvas& canvas, const std::vector<Point>& points, double intensity, double width) {
    auto& path = canvas.Path();
    // Fewer than two points leave the path empty, so the caller may have nothing to paint.
    if (points.size() < 2) return;
    if (intensity <= 0) {
        path.MoveTo(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
        path.ClosePath();
        return;
    }
    // Scallops of equal size along each edge, bulging away from the inside, which the winding decides.
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        // The shoelace sum is twice the signed area. Only its sign is used, so it is not halved.
        area += a.x * b.y - b.x * a.y;
    }
    const bool counter_clockwise = area > 0;
    // The scallop size grows with the intensity and the line width: intensity 1 and width 1 give
    // 7.
    const double radius = 6 * intensity + width;
    path.MoveTo(points[0].x, points[0].y);
    for (size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A repeated point, such as a last vertex equal to the first, makes an edge without length
        // and gets no scallop.
        if (length == 0) continue;
        // Rounding to a whole number lets the scallops fill the edge exactly. With radius 7, an
        // edge of 100 is divided by 9.8 and gets 10 scallops of chord 10; an edge shorter than one
        // scallop still gets one.
        const int scallops = std::max(1, int(std::round(length / (radius * 1.4))));
        for (int k = 1; k <= scallops; ++k) {
            const double t = double(k) / scallops;
            const double chord = length / scallops;
            // An arc cannot span its chord with a radius below half of it. The factor 1.1 stays
            // above that limit, so a chord of 10 gets radius 5.5. Each end point is computed from
            // the edge's start, so no error builds up and the last one lands on b.
            path.ArcTo2(chord / 2 * 1.1, chord / 2 * 1.1, 0, false, !counter_clockwise, a.x + (b.x - a.x) * t,
                        a.y + (b.y - a.y) * t);
        }
    }
    path.ClosePath();
}

// The points start at the middle of the right side and the first is not repeated at the end, as
// PolygonPath closes the outline itself. A box from 0 to 10 with count 4 gives about (10, 5), (5,
// 10), (0, 5) and (5, 0). A count of 0 gives an empty list.
std::vector<Point> EllipsePoints(const Box& box, int count) {
    std::vector<Point> points;
    const double cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        points.push_back({cx + box.Width() / 2 * std::cos(angle), cy + box.Height() / 2 * std::sin(angle)});
    }
    return points;
}

void DrawNoteIcon(Canvas& canvas, const std::string& name, const Box& box) {
    const double w = box.Width(), h = box.Height();
    // Maps fractions of the box to page coordinates, with (0, 0) at the corner x1, y1 and (1, 1)
    // at the opposite one.
    auto at = [&](double x, double y) { return Point{box.x1 + x * w, box.y1 + y * h}; };
    // The line scales with the icon, so a box 20 wide gets width 1, but it never goes below 0.5.
    canvas.LineWidth(std::max(0.5, w / 20));
    if (name == "Comment") {
        // A speech bubble.
        auto& path = canvas.Path();
        path.MoveTo(at(0.1, 0.35).x, at(0.1, 0.35).y);
        path.LineTo(at(0.1, 0.9).x, at(0.1, 0.9).y);
        path.LineTo(at(0.9, 0.9).x, at(0.9, 0.9).y);
        path.LineTo(at(0.9, 0.35).x, at(0.9, 0.35).y);
        path.LineTo(at(0.45, 0.35).x, at(0.45, 0.35).y);
        path.LineTo(at(0.25, 0.1).x, at(0.25, 0.1).y);
        path.LineTo(at(0.28, 0.35).x, at(0.28, 0.35).y);
        path.ClosePath();
        canvas.Paint(true, true);
    } else if (name == "Help" || name == "Key") {
        canvas.Path().Ellipse(box.x1 + 0.1 * w, box.y1 + 0.1 * h, 0.8 * w, 0.8 * h);
        canvas.Paint(true, true);
        // Set only after the disc is painted, so the disc keeps the caller's fill and the glyph
        // comes out black. The black fill is still in force when the function returns.
        canvas.FillColour({0});
        const std::string glyph = name == "Help" ? "?" : "K";
        const double size = 0.6 * h;
        // Centred across using the measured glyph width, while the baseline sits at a fixed
        // fraction of the height.
        canvas.Text(glyph, box.x1 + (w - canvas.TextWidth(glyph, size, true)) / 2, box.y1 + 0.3 * h, size, true);
    } else if (name == "Insert") {
        Polyline(canvas, {at(0.1, 0.15), at(0.5, 0.85), at(0.9, 0.15)}, true);
        canvas.Paint(true, true);
    } else if (name == "Paragraph" || name == "NewParagraph") {
        canvas.Path().Rect(box.x1 + 0.1 * w, box.y1 + 0.1 * h, 0.8 * w, 0.8 * h);
        canvas.Paint(true, true);
        canvas.FillColour({0});
        const std::string glyph = "\xC2\xB6";  // the pilcrow
        const double size = 0.65 * h;
        canvas.Text(glyph, box.x1 + (w - canvas.TextWidth(glyph, size, true)) / 2, box.y1 + 0.25 * h, size, true);
    } else {
        // Note: a sheet with a folded corner and lines of writing.
        Polyline(canvas, {at(0.15, 0.05), at(0.15, 0.95), at(0.65, 0.95), at(0.85, 0.75), at(0.85, 0.05)}, true);
        canvas.Paint(true, true);
        // The highest line, at 0.65, stays below the fold, which begins at 0.75.
        for (double y : {0.65, 0.5, 0.35, 0.2}) {
            Polyline(canvas, {at(0.27, y), at(0.73, y)}, false);
            canvas.Paint(false, true);
        }
    }
}

void DrawAttachmentIcon(Canvas& canvas, const std::string& name, const Box& box) {
    const double w = box.Width(), h = box.Height();
    auto at = [&](double x, double y) { return Point{box.x1 + x * w, box.y1 + y * h}; };
    canvas.LineWidth(std::max(0.5, w / 16));
    if (name == "Graph") {
        Polyline(canvas, {at(0.1, 0.9), at(0.1, 0.1), at(0.9, 0.1)}, false);
        canvas.Paint(false, true);
        Polyline(canvas, {at(0.15, 0.2), at(0.4, 0.6), at(0.6, 0.4), at(0.9, 0.85)}, false);
        canvas.Paint(false, true);
    } else if (name == "Paperclip") {
        auto& path = canvas.Path();
        path.MoveTo(at(0.6, 0.3).x, at(0.6, 0.3).y);
        path.LineTo(at(0.6, 0.8).x, at(0.6, 0.8).y);
        // The ends are 0.24 of the width apart, twice the radius, so this is an exact half circle.
        // The second bend does the same with 0.34 and 0.17; moving an end point means changing its
        // radius as well.
        path.ArcTo2(0.12 * w, 0.12 * w, 0, false, true, at(0.36, 0.8).x, at(0.36, 0.8).y);
        path.LineTo(at(0.36, 0.2).x, at(0.36, 0.2).y);
        path.ArcTo2(0.17 * w, 0.17 * w, 0, false, false, at(0.7, 0.2).x, at(0.7, 0.2).y);
        path.LineTo(at(0.7, 0.7).x, at(0.7, 0.7).y);
        canvas.Paint(false, true);
    } else if (name == "Tag") {
        Polyline(canvas, {at(0.1, 0.5), at(0.4, 0.85), at(0.9, 0.85), at(0.9, 0.15), at(0.4, 0.15)}, true);
        canvas.Paint(true, true);
    } else {
        // PushPin: a head, a collar and a needle.
        canvas.Path().Ellipse(box.x1 + 0.3 * w, box.y1 + 0.55 * h, 0.4 * w, 0.4 * h);
        canvas.Paint(true, true);
        Polyline(canvas, {at(0.5, 0.55), at(0.5, 0.05)}, false);
        canvas.Paint(false, true);
    }
}

void DrawSoundIcon(Canvas& canvas, const std::string& name, const Box& box) {
    const double w = box.Width(), h = box.Height();
    auto at = [&](double x, double y) { return Point{box.x1 + x * w, box.y1 + y * h}; };
    canvas.LineWidth(std::max(0.5, w / 16));
    if (name == "Mic") {
        canvas.Path().Rect(box.x1 + 0.38 * w, box.y1 + 0.4 * h, 0.24 * w, 0.5 * h);
        canvas.Paint(true, true);
        // The holder around the microphone is open at the top, so it is stroked without a fill.
        Polyline(canvas, {at(0.25, 0.5), at(0.25, 0.3), at(0.75, 0.3), at(0.75, 0.5)}, false);
        canvas.Paint(false, true);
        Polyline(canvas, {at(0.5, 0.3), at(0.5, 0.1)}, false);
        canvas.Paint(false, true);
    } else {
        // Speaker: a cone and two waves.
        Polyline(canvas, {at(0.1, 0.35), at(0.3, 0.35), at(0.55, 0.1), at(0.55, 0.9), at(0.3, 0.65), at(0.1, 0.65)},
                 true);
        canvas.Paint(true, true);
        for (double r : {0.15, 0.3}) {
            auto& path = canvas.Path();
            path.MoveTo(at(0.6 + r * 0.5, 0.5 + r).x, at(0.6 + r * 0.5, 0.5 + r).y);
            // The end points are 2r of the height apart, twice the vertical radius, so each wave
            // is half an ellipse.
            path.ArcTo2(r * w, r * h, 0, false, false, at(0.6 + r * 0.5, 0.5 - r).x, at(0.6 + r * 0.5, 0.5 - r).y);
            canvas.Paint(false, true);
        }
    }
}

}  // namespace corvan::annotations
