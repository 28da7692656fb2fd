// The appearance generator: one drawing for each type, from the annotation's own entries.
#include "annotations/appearance.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "annotations/free_text.hpp"
#include "annotations/geometry.hpp"
#include "annotations/shapes.hpp"
#include "annotations/text_utils.hpp"
#include "content/object_reading.hpp"
#include "runtime/text_wrap.hpp"

namespace corvan::annotations {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

// The entry of a form that tells what the generator made it from: a digest of the annotation's other entries.
constexpr const char* kGeneratedFrom = "GeneratedFrom";

// A negative margin shrinks the box. Shrinking by more than half a side turns it inside out, with
// x1 past x2, which is why most drawers check Empty() on the result before they draw.
Box Inflated(Box box, double by) {
    return {box.x1 - by, box.y1 - by, box.x2 + by, box.y2 + by};
}

// The box starts inside out at infinity, so the first point sets all four sides. With no points it
// stays infinite, so a caller must rule out an empty list first, as FitRect does before it writes
// /Rect.
Box BoundsOf(const std::vector<Point>& points) {
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Point& p : points) {
        box = {std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y)};
    }
    return box;
}

// Reads x y pairs. A number left over at the end is dropped: 1 2 3 gives the single point (1, 2).
std::vector<Point> PointsOf(const std::vector<double>& numbers) {
    std::vector<Point> points;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

/// The four corners of each quadrilateral of /QuadPoints.
std::vector<std::array<Point, 4>> QuadsOf(const Annot& annot) {
    std::vector<std::array<Point, 4>> quads;
    const auto numbers = annot.Numbers("QuadPoints");
    // The bound is written as i + 7 < size because size() is unsigned and size() - 7 would wrap
    // round for a short array. An incomplete last group is ignored: 12 numbers give one
    // quadrilateral.
    for (size_t i = 0; i + 7 < numbers.size(); i += 8) {
        quads.push_back({Point{numbers[i], numbers[i + 1]}, Point{numbers[i + 2], numbers[i + 3]},
                         Point{numbers[i + 4], numbers[i + 5]}, Point{numbers[i + 6], numbers[i + 7]}});
    }
    return quads;
}

/// A quadrilateral as its baseline and its top line, each running in the writing direction. Writers disagree on
/// whether p1 p2 is the top or the bottom edge; the side on which p3 p4 lies tells.
struct QuadLines {
    Point bottom_start, bottom_end, top_start, top_end;
};

// Works from directions alone, so it holds for text turned to any angle. "Above" means on the left
// of the way from p1 to p2.
QuadLines LinesOf(const std::array<Point, 4>& q) {
    const double dx = q[1].x - q[0].x, dy = q[1].y - q[0].y;
    // The middle of p3 p4, measured from p1. Being a middle, it is the same whichever way p3 p4
    // runs.
    const Point mid{(q[2].x + q[3].x) / 2 - q[0].x, (q[2].y + q[3].y) / 2 - q[0].y};
    // The sign of the cross product tells the side. With p1 (0,0), p2 (10,0) and the other edge at
    // y = 5, mid is (5,5) and the product 50, so p1 p2 is the baseline. With p1 p2 at y = 5 and
    // the other edge at y = 0, mid is (5,-5), the product -50, and p1 p2 is the top.
    const bool other_above = dx * mid.y - dy * mid.x > 0;
    // p3 p4 runs either way along the other edge: order it like p1 p2.
    Point a = q[2], b = q[3];
    // A negative dot product means that p3 p4 runs against p1 p2, as when a writer goes round the
    // outline. Without the swap the start and end of one edge would be crossed, and QuadPath would
    // draw a bow tie.
    if ((b.x - a.x) * dx + (b.y - a.y) * dy < 0) std::swap(a, b);
    if (other_above) return {q[0], q[1], a, b};
    return {a, b, q[0], q[1]};
}

// Goes round the outline, so the top line is walked from its end back to its start. It builds the
// path and leaves the painting to the caller, who fills it for a highlight and strokes it for a
// redaction.
void QuadPath(Canvas& canvas, const QuadLines& l) {
    auto& path = canvas.Path();
    path.MoveTo(l.bottom_start.x, l.bottom_start.y);
    path.LineTo(l.bottom_end.x, l.bottom_end.y);
    path.LineTo(l.top_end.x, l.top_end.y);
    path.LineTo(l.top_start.x, l.top_start.y);
    path.ClosePath();
}

// The point at the fraction t of the way from a to b: 0 gives a, 1 gives b, and t is not clamped.
Point Lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double Distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// What one type's drawing needs: the canvas, and the box that it may grow /Rect to.
struct Drawing {
    // Held by reference, as is the canvas: a Drawing lives for the one drawer call within
    // Generate, and both outlive it there.
    const Annot& annot;
    Canvas& canvas;
    Stroke stroke;
    // From /C. Empty means that the annotation names no usable colour; each drawer decides whether
    // that means no drawing or a colour of its own.
    Components colour;
    // From /IC. Empty means no fill, and the drawers of lines and polylines also pass this on to
    // DrawEnding.
    Components interior;
    Box rect;     // where the type draws: /Rect, or as it stands before /Rotate turns it
    Box content;  // the rectangle within the insets of /RD
};

using Drawer = std::function<void(Drawing&)>;

// Call it before a path is begun: PDF allows no change of colour, width or dashes between building
// a path and painting it. The dashes stay in force afterwards, so drawers that add line endings or
// text reset them.
void StrokeStyle(Drawing& d) {
    d.canvas.StrokeColour(d.colour);
    d.canvas.LineWidth(d.stroke.width);
    d.canvas.Dashes(d.stroke.dashes);
}

void DrawSquareOrCircle(Drawing& d, bool circle) {
    // A stroke lies half on each side of its path, so the path moves in by half the width to keep
    // the outer edge within the content box. A width of 2 moves it in by 1.
    const Box inner = Inflated(d.content, -d.stroke.width / 2);
    if (inner.Empty()) return;
    StrokeStyle(d);
    d.canvas.FillColour(d.interior);
    // A missing colour or a width of 0 turns off one half of the painting. With both off there is
    // nothing to paint, and the function leaves before it builds a path.
    const bool fill = !d.interior.empty(), stroke = !d.colour.empty() && d.stroke.width > 0;
    if (!fill && !stroke) return;
    if (d.stroke.cloudy) {
        // The scallops reach out by their radius: the shape they follow lies that far inside.
        const Box path_box = Inflated(inner, -(6 * d.stroke.cloud_intensity + d.stroke.width) / 2);
        const auto points = circle ? EllipsePoints(path_box, 24)
                                   : std::vector<Point>{{path_box.x1, path_box.y1},
                                                        {path_box.x2, path_box.y1},
                                                        {path_box.x2, path_box.y2},
                                                        {path_box.x1, path_box.y2}};
        // The ellipse goes in as a polygon too, since the scallops are laid along straight sides.
        PolygonPath(d.canvas, points, d.stroke.cloud_intensity, d.stroke.width);
    } else if (const auto style = d.annot.Dict("BS", false); style && style->Name("S") == "U") {
        // An underline border is one line along the bottom of the rectangle; the interior still fills the shape.
        if (fill) {
            // The fill is painted first and on its own, so that the line drawn afterwards lies
            // over it.
            if (circle) {
                d.canvas.Path().Ellipse(inner.x1, inner.y1, inner.Width(), inner.Height());
            } else {
                d.canvas.Path().Rect(inner.x1, inner.y1, inner.Width(), inner.Height());
            }
            d.canvas.Paint(true, false);
        }
        if (!stroke) return;
        auto& path = d.canvas.Path();
        path.MoveTo(inner.x1, inner.y1);
        path.LineTo(inner.x2, inner.y1);
        d.canvas.Paint(false, true);
        return;
    } else if (circle) {
        d.canvas.Path().Ellipse(inner.x1, inner.y1, inner.Width(), inner.Height());
    } else {
        d.canvas.Path().Rect(inner.x1, inner.y1, inner.Width(), inner.Height());
    }
    d.canvas.Paint(fill, stroke);
}

// /LE is an array of two names or a single name. The single name applies to the start and leaves
// the end plain, and a missing or non-name element counts as None.
std::pair<Ending, Ending> EndingsOf(const Annot& annot) {
    Ending start = Ending::None, end = Ending::None;
    if (annot.Kind("LE") == ObjKind::Array) {
        const auto dict = annot.Child("LE");
        const auto node = Resolve(dict);
        auto document = annot.Doc();
        start = EndingOfName(content::NameAt(*document, content::Below(*node, {{"", 0}})).value_or("None"));
        end = EndingOfName(content::NameAt(*document, content::Below(*node, {{"", 1}})).value_or("None"));
    } else if (const auto name = annot.Name("LE")) {
        start = EndingOfName(*name);
    }
    return {start, end};
}

/// Polylines and polygons: /Vertices, open with endings or closed with an interior.
void DrawPolygon(Drawing& d, bool closed) {
    const auto points = PointsOf(d.annot.Numbers("Vertices"));
    // The endings below need a neighbour for both the first and the last point, so points[1] and
    // points[size - 2] must exist.
    if (points.size() < 2) return;
    StrokeStyle(d);
    d.canvas.FillColour(d.interior);
    if (closed) {
        // An intensity of 0 stands for plain straight sides, whatever /BE says for a border that
        // is not cloudy.
        PolygonPath(d.canvas, points, d.stroke.cloudy ? d.stroke.cloud_intensity : 0, d.stroke.width);
        d.canvas.Paint(!d.interior.empty(), !d.colour.empty());
        return;
    }
    auto& path = d.canvas.Path();
    path.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
    d.canvas.Paint(false, true);
    const auto [start, end] = EndingsOf(d.annot);
    // The endings are outlined solid even where the line is dashed.
    d.canvas.Dashes({});
    // An ending takes its tip and the neighbouring point, which gives the direction. The last
    // point is therefore paired with the one before it, so that its ending faces outwards.
    DrawEnding(d.canvas, start, points[0], points[1], d.stroke.width, !d.interior.empty());
    DrawEnding(d.canvas, end, points.back(), points[points.size() - 2], d.stroke.width, !d.interior.empty());
}

void DrawLine(Drawing& d) {
    const auto numbers = d.annot.Numbers("L");
    if (numbers.size() != 4) return;
    Point a{numbers[0], numbers[1]}, b{numbers[2], numbers[3]};
    const double length = Distance(a, b);
    // The unit vector below divides by the length. A line of no length has no direction for
    // leaders, endings or caption either, so nothing is drawn.
    if (length == 0) return;
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    // Leader lines stand perpendicular, on the left of a to b for a positive length.
    const double leader = d.annot.Number("LL").value_or(0), extension = d.annot.Number("LLE").value_or(0);
    const double offset = d.annot.Number("LLO").value_or(0);
    const double sign = leader < 0 ? -1 : 1;
    // The left-hand normal, flipped for a negative /LL. For a line from (0,0) to (10,0) it is
    // (0,1), so the leaders go up; with /LL at -20 it is (0,-1) and they go down.
    const double nx = -uy * sign, ny = ux * sign;
    StrokeStyle(d);
    d.canvas.FillColour(d.interior);
    if (leader != 0) {
        // Both are distances from the points of /L. With /LL 20, /LLE 5 and /LLO 3 a leader runs
        // from 3 to 25, while the line itself is drawn at 20, so the extension sticks out beyond
        // it.
        const double from = offset, to = std::fabs(leader) + extension;
        for (Point p : {a, b}) {
            auto& path = d.canvas.Path();
            path.MoveTo(p.x + nx * from, p.y + ny * from);
            path.LineTo(p.x + nx * to, p.y + ny * to);
            d.canvas.Paint(false, true);
        }
        const double shift = std::fabs(leader);
        // From here on a and b are the ends of the visible line. Both move by the same amount, so
        // length, ux and uy still hold; the caption, the line and the endings all use the moved
        // points.
        a = {a.x + nx * shift, a.y + ny * shift}, b = {b.x + nx * shift, b.y + ny * shift};
    }
    const bool caption = d.annot.Bool("Cap").value_or(false);
    const std::string text = caption ? d.annot.Text("Contents").value_or("") : "";
    const bool inline_caption = d.annot.Name("CP").value_or("Inline") != "Top";
    const auto offsets = d.annot.Numbers("CO");
    // /CO moves the caption: dh along the line and dv across it. An array of any other length
    // counts as no offset.
    const double dh = offsets.size() == 2 ? offsets[0] : 0, dv = offsets.size() == 2 ? offsets[1] : 0;
    const double size = 9;
    const double text_width = text.empty() ? 0 : d.canvas.TextWidth(text, size);
    const Point mid{(a.x + b.x) / 2 + ux * dh, (a.y + b.y) / 2 + uy * dh};
    // The line stays whole when the caption stands on top, is moved off the line by dv, or does
    // not fit with 2 units spare on each side.
    if (!text.empty() && inline_caption && dv == 0 && text_width + 4 < length) {
        // The line breaks around an inline caption.
        const double gap = (text_width + 4) / 2;
        const Point g1{mid.x - ux * gap, mid.y - uy * gap}, g2{mid.x + ux * gap, mid.y + uy * gap};
        for (auto [p, q] : {std::pair{a, g1}, std::pair{g2, b}}) {
            auto& path = d.canvas.Path();
            path.MoveTo(p.x, p.y);
            path.LineTo(q.x, q.y);
            d.canvas.Paint(false, true);
        }
    } else {
        auto& path = d.canvas.Path();
        path.MoveTo(a.x, a.y);
        path.LineTo(b.x, b.y);
        d.canvas.Paint(false, true);
    }
    d.canvas.Dashes({});
    const auto [start, end] = EndingsOf(d.annot);
    DrawEnding(d.canvas, start, a, b, d.stroke.width, !d.interior.empty());
    DrawEnding(d.canvas, end, b, a, d.stroke.width, !d.interior.empty());
    if (!text.empty()) {
        // Text runs along the line: a rotated text space placed at the caption's start.
        const double angle = std::atan2(uy, ux);
        // An inline caption drops its baseline by about a third of the size, here 3.15, so that
        // the letters sit centred on the line. One on top clears the stroke by 2.
        const double rise = inline_caption ? -size * 0.35 : d.stroke.width + 2;
        const double start_along = -text_width / 2;
        const double across = rise + dv;
        // Steps back half the text width along the line from mid, then across it along the
        // left-hand normal. These are the same axes as the rotated text, so the caption stays
        // centred at any angle.
        const Point origin{mid.x + ux * start_along - uy * across, mid.y + uy * start_along + ux * across};
        // The interior colour set earlier served the endings. Text needs its own fill colour, and
        // falls back to black when /C is missing.
        d.canvas.FillColour(d.colour.empty() ? Components{0} : d.colour);
        d.canvas.Text(text, origin.x, origin.y, size, false, angle);
    }
}

void DrawInk(Drawing& d) {
    StrokeStyle(d);
    d.canvas.RoundJoins();
    // Multiply darkens what lies below instead of covering it, so text under highlighter ink stays
    // readable.
    if (d.annot.Name("IT") == "InkHighlight") d.canvas.Blend(ZDL_BlendMode_Multiply);
    for (const auto& path_numbers : d.annot.NumberLists("InkList")) {
        const auto points = PointsOf(path_numbers);
        if (points.empty()) continue;
        auto& path = d.canvas.Path();
        path.MoveTo(points[0].x, points[0].y);
        // A single tap has no stretch to draw; a line of no length gives the stroke a segment to
        // work on.
        if (points.size() == 1) path.LineTo(points[0].x, points[0].y);
        // Smooth through the points: each stretch a cubic whose handles follow the neighbours (Catmull-Rom).
        for (size_t i = 1; i < points.size(); ++i) {
            // The first and last stretch lack a neighbour on one side, and the end point itself
            // stands in for it. For (0,0), (6,0), (12,0) the first stretch has its handles at x =
            // 1 and x = 4.
            const Point p0 = points[i > 1 ? i - 2 : 0], p1 = points[i - 1], p2 = points[i];
            const Point p3 = points[std::min(i + 1, points.size() - 1)];
            path.CurveTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                         p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
        }
        d.canvas.Paint(false, true);
    }
}

void DrawTextMarkup(Drawing& d, ZDL_AnnotType type) {
    // Text markup is always drawn, with yellow standing in for a missing /C.
    const Components colour = d.colour.empty() ? Components{1, 1, 0} : d.colour;
    for (const auto& quad : QuadsOf(d.annot)) {
        const QuadLines l = LinesOf(quad);
        // The height of the text line stands in for the font size: line width, wave and position
        // scale with it.
        const double height = Distance(l.bottom_start, l.top_start);
        if (type == ZDL_AnnotType_Highlight) {
            d.canvas.FillColour(colour);
            // Multiply lets the marked text show through the fill, which would otherwise cover it.
            d.canvas.Blend(ZDL_BlendMode_Multiply);
            QuadPath(d.canvas, l);
            d.canvas.Paint(true, false);
            continue;
        }
        d.canvas.StrokeColour(colour);
        // A quad 14 high gets a line of 1; below a height of 7 the width stays at 0.5, so that
        // small text keeps a visible mark.
        const double width = std::max(0.5, height / 14);
        d.canvas.LineWidth(width);
        if (type == ZDL_AnnotType_Squiggly) {
            // A zigzag along the baseline, a wave a quarter of the height long.
            const double length = Distance(l.bottom_start, l.bottom_end);
            const double wave = std::max(1.0, height / 4);
            // One step is half a wave. A quad 12 high and 30 long has a wave of 3 and so 20 steps.
            // The fraction is cut off, and the Lerp below spreads the steps evenly, so the zigzag
            // still ends exactly at the end of the baseline. The minimum of 2 gives a very short
            // quad one peak.
            const int steps = std::max(2, int(length / (wave / 2)));
            const double ux = (l.bottom_end.x - l.bottom_start.x) / length;
            const double uy = (l.bottom_end.y - l.bottom_start.y) / length;
            auto& path = d.canvas.Path();
            for (int i = 0; i <= steps; ++i) {
                const Point p = Lerp(l.bottom_start, l.bottom_end, double(i) / steps);
                // Odd steps are the peaks. All steps are lifted by the line width, which keeps the
                // stroke from hanging below the quad.
                const double up = (i % 2 ? wave / 4 : 0) + width;
                const Point q{p.x - uy * up, p.y + ux * up};
                if (i == 0)
                    path.MoveTo(q.x, q.y);
                else
                    path.LineTo(q.x, q.y);
            }
            d.canvas.Paint(false, true);
            continue;
        }
        // The fraction of the height above the baseline edge: the middle for a strikeout, a
        // seventh for an underline, which is 2 for a quad 14 high. Interpolating both ends
        // separately keeps the line right on a slanted quad.
        const double at = type == ZDL_AnnotType_StrikeOut ? 0.5 : 1.0 / 7;
        const Point s = Lerp(l.bottom_start, l.top_start, at), e = Lerp(l.bottom_end, l.top_end, at);
        auto& path = d.canvas.Path();
        path.MoveTo(s.x, s.y);
        path.LineTo(e.x, e.y);
        d.canvas.Paint(false, true);
    }
}

void DrawIcon(Drawing& d, ZDL_AnnotType type) {
    const Box rect = d.rect;
    if (rect.Empty()) return;
    const Components fill = d.colour.empty() ? Components{1, 0.85, 0.2} : d.colour;
    d.canvas.FillColour(fill);
    d.canvas.StrokeColour({0});
    const std::string name = d.annot.Name("Name").value_or("");
    // A margin of a twentieth of the shorter side, the same on all four sides: 1 for an icon of 20
    // by 20.
    const Box box = Inflated(rect, -std::min(rect.Width(), rect.Height()) * 0.05);
    if (type == ZDL_AnnotType_Text) DrawNoteIcon(d.canvas, name.empty() ? "Note" : name, box);
    if (type == ZDL_AnnotType_FileAttachment) DrawAttachmentIcon(d.canvas, name.empty() ? "PushPin" : name, box);
    if (type == ZDL_AnnotType_Sound) DrawSoundIcon(d.canvas, name.empty() ? "Speaker" : name, box);
}

// A filled shape of two mirrored curves that rise from the lower corners and meet in a point at
// the middle of the top edge. It keeps to the content box, since a caret's /Rect may be larger by
// /RD.
void DrawCaret(Drawing& d) {
    const Box box = d.content;
    if (box.Empty()) return;
    d.canvas.FillColour(d.colour.empty() ? Components{0, 0, 1} : d.colour);
    auto& path = d.canvas.Path();
    path.MoveTo(box.x1, box.y1);
    path.CurveTo(box.x1 + box.Width() * 0.4, box.y1 + box.Height() * 0.1, box.x1 + box.Width() * 0.5,
                 box.y1 + box.Height() * 0.6, box.x1 + box.Width() / 2, box.y2);
    path.CurveTo(box.x1 + box.Width() * 0.5, box.y1 + box.Height() * 0.6, box.x1 + box.Width() * 0.6,
                 box.y1 + box.Height() * 0.1, box.x2, box.y1);
    path.ClosePath();
    d.canvas.Paint(true, false);
}

// One row of the stamp table: the /Name to match, the words to print and the colour used when /C
// is missing. A null wording, as in the fallback of DrawStamp, means that the name itself is
// printed.
struct StampLook {
    const char* name;
    const char* wording;
    Components colour;
};

// The names are compared exactly, capitals included. A name that is not listed still gets a stamp,
// in the blue of the fallback.
const StampLook kStamps[] = {
    {"Approved", "APPROVED", {0.1, 0.5, 0.1}},
    {"Experimental", "EXPERIMENTAL", {0.1, 0.2, 0.6}},
    {"NotApproved", "NOT APPROVED", {0.75, 0.1, 0.1}},
    {"AsIs", "AS IS", {0.1, 0.2, 0.6}},
    {"Expired", "EXPIRED", {0.75, 0.1, 0.1}},
    {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE", {0.75, 0.1, 0.1}},
    {"Confidential", "CONFIDENTIAL", {0.75, 0.1, 0.1}},
    {"Final", "FINAL", {0.1, 0.5, 0.1}},
    {"Sold", "SOLD", {0.1, 0.2, 0.6}},
    {"Departmental", "DEPARTMENTAL", {0.1, 0.2, 0.6}},
    {"ForComment", "FOR COMMENT", {0.1, 0.2, 0.6}},
    {"TopSecret", "TOP SECRET", {0.75, 0.1, 0.1}},
    {"Draft", "DRAFT", {0.1, 0.2, 0.6}},
    {"ForPublicRelease", "FOR PUBLIC RELEASE", {0.1, 0.5, 0.1}},
};

void DrawStamp(Drawing& d) {
    const Box rect = d.rect;
    if (rect.Empty()) return;
    const std::string name = d.annot.Name("Name").value_or("Draft");
    StampLook look{"", nullptr, {0.1, 0.2, 0.6}};
    for (const auto& stamp : kStamps) {
        if (name == stamp.name) look = stamp;
    }
    // A name of the caller's own is its own wording.
    std::string wording = look.wording ? look.wording : name;
    const Components colour = d.colour.empty() ? look.colour : d.colour;
    // The frame's line scales with the stamp but never falls below 1: a stamp of 140 by 42 gets a
    // line of 3.
    const double border = std::max(1.0, std::min(rect.Width(), rect.Height()) / 14);
    // Moved in by the whole line width although half would hold the stroke, which leaves a small
    // margin inside the box.
    const Box frame = Inflated(rect, -border);
    if (frame.Empty()) return;
    const double radius = std::min(frame.Width(), frame.Height()) / 5;
    d.canvas.StrokeColour(colour);
    d.canvas.FillColour(colour);
    d.canvas.LineWidth(border);
    auto& path = d.canvas.Path();
    // Runs counterclockwise from the bottom edge, a side and then a corner in turn. The last arc
    // ends where the path began, so the outline is complete without ClosePath.
    path.MoveTo(frame.x1 + radius, frame.y1);
    path.LineTo(frame.x2 - radius, frame.y1);
    path.ArcTo2(radius, radius, 0, false, true, frame.x2, frame.y1 + radius);
    path.LineTo(frame.x2, frame.y2 - radius);
    path.ArcTo2(radius, radius, 0, false, true, frame.x2 - radius, frame.y2);
    path.LineTo(frame.x1 + radius, frame.y2);
    path.ArcTo2(radius, radius, 0, false, true, frame.x1, frame.y2 - radius);
    path.LineTo(frame.x1, frame.y1 + radius);
    path.ArcTo2(radius, radius, 0, false, true, frame.x1 + radius, frame.y1);
    d.canvas.Paint(false, true);
    // The rounded corners are kept free of text, so the room is the frame's width less a radius at
    // each end.
    const double room = frame.Width() - 2 * radius, tall = frame.Height() * 0.6;
    double size = tall;
    const double width = d.canvas.TextWidth(wording, size, true);
    // Text width grows in proportion to the size, so one division finds the size that fits: words
    // 150 wide in a room of 120 get 0.8 of the size. Short words are not enlarged, as the height
    // already limits them.
    if (width > room) size *= room / width;
    const double x = frame.x1 + (frame.Width() - d.canvas.TextWidth(wording, size, true)) / 2;
    // Centres the letters by height, taking capitals as 0.72 of the font size tall.
    const double y = frame.y1 + (frame.Height() - size * 0.72) / 2;
    d.canvas.Text(wording, x, y, size, true);
}

// Draws the mark as an outline, so the content under it stays visible. Nothing is removed here.
void DrawRedaction(Drawing& d) {
    const Components colour = d.colour.empty() ? Components{1, 0, 0} : d.colour;
    d.canvas.StrokeColour(colour);
    d.canvas.LineWidth(1);
    const auto quads = QuadsOf(d.annot);
    // Without quadrilaterals /Rect itself is the marked area, moved in by half the line width of 1
    // so that the stroke stays inside.
    if (quads.empty()) {
        const Box box = Inflated(d.rect, -0.5);
        if (box.Empty()) return;
        d.canvas.Path().Rect(box.x1, box.y1, box.Width(), box.Height());
        d.canvas.Paint(false, true);
        return;
    }
    for (const auto& quad : quads) {
        QuadPath(d.canvas, LinesOf(quad));
        d.canvas.Paint(false, true);
    }
}

void DrawLink(Drawing& d) {
    // The same condition as in WouldDraw, which spares such a link an empty appearance. Keep the
    // two in step.
    if (d.colour.empty() || d.stroke.width <= 0) return;
    const Box box = Inflated(d.rect, -d.stroke.width / 2);
    if (box.Empty()) return;
    StrokeStyle(d);
    const auto style = d.annot.Dict("BS", false);
    if (style && style->Name("S") == "U") {
        auto& path = d.canvas.Path();
        path.MoveTo(box.x1, box.y1);
        path.LineTo(box.x2, box.y1);
    } else {
        d.canvas.Path().Rect(box.x1, box.y1, box.Width(), box.Height());
    }
    d.canvas.Paint(false, true);
}

}  // namespace

// Places an icon in an area as the icon fit dictionary /IF asks. Without /IF, or without the entry
// in question, the icon is always scaled, keeps its proportions and is centred.
Box FitIcon(const Entries& mk, const Box& icon, const Box& area) {
    const auto fit = mk.Dict("IF", false);
    const std::string when = fit ? fit->Name("SW").value_or("A") : "A";
    const bool proportional = !fit || fit->Name("S").value_or("P") != "A";
    // /A tells how the space left over is shared out: 0 puts the icon at the left or bottom, 1 at
    // the right or top. Anything but two numbers counts as centred.
    auto leftover = fit ? fit->Numbers("A") : std::vector<double>{};
    if (leftover.size() != 2) leftover = {0.5, 0.5};
    const bool bigger = icon.Width() > area.Width() || icon.Height() > area.Height();
    // "B" scales an icon that is too big in at least one direction, "S" one that fits in both. Any
    // other value, such as "N", leaves the size alone.
    const bool scales = when == "A" || (when == "B" && bigger) || (when == "S" && !bigger);
    double sx = 1, sy = 1;
    if (scales) {
        sx = area.Width() / icon.Width(), sy = area.Height() / icon.Height();
        // The smaller factor keeps the whole icon inside. An icon of 40 by 20 in an area of 20 by
        // 20 gets 0.5 rather than 0.5 and 1, becomes 20 by 10 and, when centred, starts 5 above
        // the bottom.
        if (proportional) sx = sy = std::min(sx, sy);
    }
    const double w = icon.Width() * sx, h = icon.Height() * sy;
    const double x = area.x1 + (area.Width() - w) * std::clamp(leftover[0], 0.0, 1.0);
    const double y = area.y1 + (area.Height() - h) * std::clamp(leftover[1], 0.0, 1.0);
    return {x, y, x + w, y + h};
}

namespace {

// Paints in layers: background, icon, caption, and the border last so that nothing covers it.
// Colours and contents come from /MK, so without it nothing is drawn.
void DrawScreen(Drawing& d) {
    const Box rect = d.rect;
    if (rect.Empty()) return;
    const auto mk = d.annot.Dict("MK", false);
    if (!mk) return;
    const Components background = ColourOf(*mk, "BG"), border = ColourOf(*mk, "BC");
    if (!background.empty()) {
        d.canvas.FillColour(background);
        d.canvas.Path().Rect(rect.x1, rect.y1, rect.Width(), rect.Height());
        d.canvas.Paint(true, false);
    }
    const std::string caption = mk->Text("CA").value_or("");
    const double size = 10;
    Box icon_box = Inflated(rect, -2);
    // The caption takes a strip at the bottom, and the icon gets what is left above it. Without a
    // caption the icon may use the whole box.
    if (!caption.empty()) icon_box.y1 += size + 4;
    if (const ZDL_Obj icon = mk->Child("I"); icon && !icon_box.Empty()) {
        // Form expects a form XObject, which is a stream; an /I of any other kind is passed over.
        if (content::KindAt(*d.annot.Doc(), Resolve(icon)->Address()) == ObjKind::Stream) {
            d.canvas.Form(icon, FitIcon(*mk, d.canvas.FormBounds(icon), icon_box));
        }
    }
    if (!caption.empty()) {
        d.canvas.FillColour({0});
        const double width = d.canvas.TextWidth(caption, size);
        d.canvas.Text(caption, rect.x1 + (rect.Width() - width) / 2, rect.y1 + 3, size);
    }
    if (!border.empty()) {
        // The colour in /BC is enough to ask for a border, so a width of 0 is drawn as 1 here.
        const double w = d.stroke.width > 0 ? d.stroke.width : 1;
        const Box inner = Inflated(rect, -w / 2);
        d.canvas.StrokeColour(border);
        d.canvas.LineWidth(w);
        d.canvas.Path().Rect(inner.x1, inner.y1, inner.Width(), inner.Height());
        d.canvas.Paint(false, true);
    }
}

// Here /C is the background, while border and callout take their colour from the text style.
// Background, callout and border come first and the text last; the later steps may be skipped
// without undoing the earlier ones.
void DrawFreeText(Drawing& d) {
    const Box box = d.content;
    if (box.Empty()) return;
    const TextStyle style = TextStyleOf(d.annot);
    d.canvas.LatinFont(StandardFontOf(style.font));
    // Without a line colour of its own, the border and the callout take the colour of the text.
    const Components line = style.line.empty() ? style.text : style.line;
    if (!d.colour.empty()) {
        d.canvas.FillColour(d.colour);
        d.canvas.Path().Rect(box.x1, box.y1, box.Width(), box.Height());
        d.canvas.Paint(true, false);
    }
    d.canvas.StrokeColour(line);
    // The fill colour serves the callout's ending, which is filled with the line's colour.
    d.canvas.FillColour(line);
    d.canvas.LineWidth(d.stroke.width);
    // Drawn before the clip below is set, because the callout reaches outside the text box, and
    // before the dashes are set, so that it stays solid.
    const auto callout = PointsOf(d.annot.Numbers("CL"));
    if (callout.size() >= 2) {
        auto& path = d.canvas.Path();
        path.MoveTo(callout[0].x, callout[0].y);
        for (size_t i = 1; i < callout.size(); ++i) path.LineTo(callout[i].x, callout[i].y);
        d.canvas.Paint(false, true);
        const auto ending = EndingOfName(d.annot.Name("LE").value_or("None"));
        // The first point of /CL is the tip, so the ending sits there and faces away from the
        // second point.
        DrawEnding(d.canvas, ending, callout[0], callout[1], d.stroke.width, true);
    }
    if (d.stroke.width > 0) {
        d.canvas.Dashes(d.stroke.dashes);
        const Box border = Inflated(box, -d.stroke.width / 2);
        if (d.stroke.cloudy) {
            // The scallops bulge outwards, so the path they follow moves in further, by twice the
            // intensity.
            const Box path_box = Inflated(border, -2 * d.stroke.cloud_intensity);
            PolygonPath(d.canvas,
                        {{path_box.x1, path_box.y1},
                         {path_box.x2, path_box.y1},
                         {path_box.x2, path_box.y2},
                         {path_box.x1, path_box.y2}},
                        d.stroke.cloud_intensity, d.stroke.width);
        } else {
            d.canvas.Path().Rect(border.x1, border.y1, border.Width(), border.Height());
        }
        d.canvas.Paint(false, true);
        d.canvas.Dashes({});
    }
    const std::string text = d.annot.Text("Contents").value_or("");
    if (text.empty()) return;
    const double padding = d.stroke.width + 2;
    const Box inner = Inflated(box, -padding);
    if (inner.Empty()) return;
    // A size of 0 fits the text to the box, as ISO 32000 asks of /DA.
    double size = style.size > 0 ? style.size : std::min(12.0, inner.Height());
    // Captures size by reference: when the loop below makes the text smaller, the next WrapLines
    // measures with the new size.
    auto width_of = [&](const std::string& line_text) { return d.canvas.TextWidth(line_text, size); };
    auto lines = WrapLines(text, inner.Width(), width_of);
    if (style.size == 0) {
        // Each smaller size may also wrap into fewer lines, so the text is wrapped again every
        // time. Three lines in a height of 30 need 41.4 at size 12 and fit at 8.5 with 29.3. The
        // search ends at 4 even if the text is still too tall, and the clip cuts off the rest.
        while (size > 4 && lines.size() * size * 1.15 > inner.Height()) {
            size -= 0.5;
            lines = WrapLines(text, inner.Width(), width_of);
        }
    }
    const int quadding = int(d.annot.Number("Q").value_or(0));
    d.canvas.Clip(box);
    d.canvas.FillColour(style.text);
    // The first baseline lies 0.85 of the size below the top, which leaves room for the ascenders.
    double y = inner.y2 - size * 0.85;
    for (const std::string& line_text : lines) {
        // A line whose baseline is more than a full size below the inner box cannot show, nor can
        // the ones after it. A line that shows in part is still drawn, and clipped.
        if (y < inner.y1 - size) break;
        const double w = width_of(line_text);
        // /Q is 1 for centred and 2 for right-aligned; any other value is set from the left.
        const double x = quadding == 1 ? inner.x1 + (inner.Width() - w) / 2 : quadding == 2 ? inner.x2 - w : inner.x1;
        d.canvas.Text(line_text, x, y, size);
        y -= size * 1.15;
    }
}

// The one list of types that the generator knows: HasGenerator and Generate both ask it, so a new
// type is added here. It is built on the first call and then shared. The small lambdas fix the
// extra argument of drawers that serve several types.
const std::map<ZDL_AnnotType, Drawer>& Drawers() {
    static const std::map<ZDL_AnnotType, Drawer> drawers = {
        {ZDL_AnnotType_Square, [](Drawing& d) { DrawSquareOrCircle(d, false); }},
        {ZDL_AnnotType_Circle, [](Drawing& d) { DrawSquareOrCircle(d, true); }},
        {ZDL_AnnotType_Polygon, [](Drawing& d) { DrawPolygon(d, true); }},
        {ZDL_AnnotType_PolyLine, [](Drawing& d) { DrawPolygon(d, false); }},
        {ZDL_AnnotType_Line, DrawLine},
        {ZDL_AnnotType_Ink, DrawInk},
        {ZDL_AnnotType_Highlight, [](Drawing& d) { DrawTextMarkup(d, ZDL_AnnotType_Highlight); }},
        {ZDL_AnnotType_Underline, [](Drawing& d) { DrawTextMarkup(d, ZDL_AnnotType_Underline); }},
        {ZDL_AnnotType_Squiggly, [](Drawing& d) { DrawTextMarkup(d, ZDL_AnnotType_Squiggly); }},
        {ZDL_AnnotType_StrikeOut, [](Drawing& d) { DrawTextMarkup(d, ZDL_AnnotType_StrikeOut); }},
        {ZDL_AnnotType_Text, [](Drawing& d) { DrawIcon(d, ZDL_AnnotType_Text); }},
        {ZDL_AnnotType_FileAttachment, [](Drawing& d) { DrawIcon(d, ZDL_AnnotType_FileAttachment); }},
        {ZDL_AnnotType_Sound, [](Drawing& d) { DrawIcon(d, ZDL_AnnotType_Sound); }},
        {ZDL_AnnotType_Caret, DrawCaret},
        {ZDL_AnnotType_Stamp, DrawStamp},
        {ZDL_AnnotType_Redact, DrawRedaction},
        {ZDL_AnnotType_Link, DrawLink},
        {ZDL_AnnotType_Screen, DrawScreen},
        {ZDL_AnnotType_FreeText, DrawFreeText},
    };
    return drawers;
}

/// Grows /Rect over the geometry of point-based types, which may lie anywhere; a type without geometry yet
/// keeps its /Rect.
void FitRect(const Annot& annot, const Stroke& stroke) {
    std::vector<Point> points;
    double reach = stroke.width;
    switch (annot.Type()) {
        case ZDL_AnnotType_Line: {
            points = PointsOf(annot.Numbers("L"));
            const auto [start, end] = EndingsOf(annot);
            // Replaces the plain stroke width. Everything is added on all four sides, since the
            // line may run in any direction and its leaders may stand on either side.
            reach = std::max(EndingReach(start, stroke.width), EndingReach(end, stroke.width));
            const double leader =
                std::fabs(annot.Number("LL").value_or(0)) + std::fabs(annot.Number("LLE").value_or(0));
            // A caption adds 14, enough for a line of text at the fixed size 9 above or below the
            // line.
            reach += leader + (annot.Bool("Cap").value_or(false) ? 14 : 0);
            if (points.size() == 2 && annot.Bool("Cap").value_or(false) && annot.Has("Contents")) {
                // A caption may be longer than the line.
                reach = std::max(reach, double(annot.Text("Contents")->size()) * 3);
            }
            break;
        }
        case ZDL_AnnotType_PolyLine:
        case ZDL_AnnotType_Polygon: {
            points = PointsOf(annot.Numbers("Vertices"));
            const auto [start, end] = EndingsOf(annot);
            reach = std::max(EndingReach(start, stroke.width), EndingReach(end, stroke.width));
            // Leaves room for the scallops outside the vertices: with intensity 2 and width 1 that
            // is 9 more.
            if (stroke.cloudy) reach += 4 * stroke.cloud_intensity + stroke.width;
            break;
        }
        // All strokes are gathered into one list, so /Rect covers them together; the reach stays
        // the stroke width.
        case ZDL_AnnotType_Ink:
            for (const auto& path : annot.NumberLists("InkList")) {
                const auto more = PointsOf(path);
                points.insert(points.end(), more.begin(), more.end());
            }
            break;
        case ZDL_AnnotType_Highlight:
        case ZDL_AnnotType_Underline:
        case ZDL_AnnotType_Squiggly:
        case ZDL_AnnotType_StrikeOut:
        case ZDL_AnnotType_Redact:
            points = PointsOf(annot.Numbers("QuadPoints"));
            reach = 1;
            break;
        // The other types are placed by /Rect itself, which must not change here. Free text has a
        // fitting of its own, which Generate calls first.
        default:
            return;
    }
    if (points.empty()) return;
    annot.SetRect(Inflated(BoundsOf(points), reach));
}

/// Types whose appearance is a box, which /Rotate turns; the others draw their points where they are.
bool TurnableType(ZDL_AnnotType type) {
    switch (type) {
        case ZDL_AnnotType_FreeText:
        case ZDL_AnnotType_Stamp:
        case ZDL_AnnotType_Square:
        case ZDL_AnnotType_Circle:
        case ZDL_AnnotType_Text:
        case ZDL_AnnotType_FileAttachment:
        case ZDL_AnnotType_Sound:
        case ZDL_AnnotType_Caret:
        case ZDL_AnnotType_Screen:
            return true;
        default:
            return false;
    }
}

/// The quarter turns by which the generator turns the type's box: /Rotate, when the settings honour it.
int QuarterTurns(const Annot& annot, RefreshSettings settings) {
    if (!settings.use_rotate || !TurnableType(annot.Type())) return 0;
    // Rounds to the nearest quarter, then brings it into 0 to 3. The second step is needed because
    // % keeps the sign: -90 gives -1, then 3, and 450 gives 5, then 1.
    return (int(std::lround(annot.Number("Rotate").value_or(0) / 90)) % 4 + 4) % 4;
}

// Marks the digest of an appearance drawn upright although /Rotate asks for a turn.
constexpr std::string_view kUpright = " upright";

/// What the appearance is made from: a digest of the entries it shows, and whether /Rotate was left out.
std::string Digest(const Annot& annot, RefreshSettings settings) {
    auto document = annot.Doc();
    std::vector<std::string> keys;
    // The names are copied out within the visit, and the values are read one by one afterwards.
    annot.Node()->Visit([&](ObjCursor& c) { keys = c.Keys(); });
    // In key order: the same entries brought in by another road (XFDF, a copy) are the same appearance.
    std::sort(keys.begin(), keys.end());
    std::string values;
    for (const std::string& key : keys) {
        // What the appearance does not show, what a save or a page change rewrites, and what names other objects
        // by their numbers, which a copy changes.
        if (key == "AP" || key == "P" || key == "Popup" || key == "Parent" || key == "M" || key == "AS" ||
            key == "NM" || key == "CustomData" || key == "FS" || key == "Sound" || key == "Movie" || key == "IRT" ||
            key == "OC" || key == "StructParent" || key == "A" || key == "AA" || key == "Dest")
            continue;
        // /BS, where there is one, sets the border, and /Border is not drawn (ISO 32000 12.5.4).
        if (key == "Border" && std::binary_search(keys.begin(), keys.end(), std::string("BS"))) continue;
        const auto address = content::Below(*annot.Node(), {{key}});
        // Writes name and value as PDF text, one entry to a line, so a change to either the name
        // or the value changes the digest.
        document->File().Visit(address, [&](ObjCursor& c) { values += "/" + key + " " + c.PdfText() + "\n"; });
    }
    std::ostringstream hex;
    hex << std::hex << std::hash<std::string>{}(values);
    // The settings count only where they make a difference. Without a turn in /Rotate, or on a
    // type that does not turn, both sides agree, and the digest is the same under either setting.
    const bool upright = QuarterTurns(annot, settings) != QuarterTurns(annot, {});
    return hex.str() + (upright ? std::string(kUpright) : "");
}

/// The settings that the generator's own appearance was made with.
RefreshSettings SettingsOf(const Entries& form) {
    const auto made_from = form.Bytes(kGeneratedFrom);
    return {.use_rotate = !made_from || !made_from->ends_with(kUpright)};
}

/// Whether the type draws anything with these entries: a link without a coloured border, or a screen without
/// appearance characteristics, needs no appearance made for it.
bool WouldDraw(const Annot& annot) {
    switch (annot.Type()) {
        case ZDL_AnnotType_Link:
            return !ColourOf(annot, "C").empty() && StrokeOf(annot).width > 0;
        case ZDL_AnnotType_Screen:
            return annot.Has("MK");
        default:
            return true;
    }
}

}  // namespace

// A turn that leaves (cx, cy) where it is: the last two numbers make up for what the rotation does
// to the centre. For 90 degrees about (50, 20) the matrix is 0 1 -1 0 70 -30, which maps (50, 20)
// to itself.
Matrix TurnAbout(double degrees, double cx, double cy) {
    // cos and sin of a right angle in radians are off by 1e-16; a quarter turn has exact ones.
    double cos = std::cos(degrees * std::numbers::pi / 180), sin = std::sin(degrees * std::numbers::pi / 180);
    if (const double quarters = degrees / 90; quarters == std::round(quarters)) {
        static constexpr int kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
        // Brings negative and large turns into 0 to 3 for the tables: -90 degrees is -1 quarter,
        // then 3, with a cosine of 0 and a sine of -1.
        const int q = int(std::fmod(std::fmod(quarters, 4) + 4, 4));
        cos = kCos[q];
        sin = kSin[q];
    }
    return {cos, sin, -sin, cos, cx - cos * cx + sin * cy, cy - sin * cx - cos * cy};
}

// /N is either the appearance itself or a dictionary of states from which /AS picks one. The
// result is null when there is no /AP, no state is chosen, or the chosen entry is not a stream.
ZDL_Obj NormalAppearance(const Annot& annot) {
    const auto ap = annot.Dict("AP", false);
    if (!ap) return nullptr;
    if (ap->Kind("N") == ObjKind::Stream) return ap->Child("N");
    const auto states = ap->Dict("N", false);
    if (!states) return nullptr;
    const auto state = annot.Name("AS");
    return state && states->Kind(*state) == ObjKind::Stream ? states->Child(*state) : nullptr;
}

RefreshSettings ReadRefreshOptions(const ZDL_RefreshOptions* options) {
    if (!options || !options->options) throw Error("The refresh options are null");
    const std::string text = options->options;
    RefreshSettings settings;
    if (text.empty()) return settings;
    // With exceptions turned off, a syntax error gives a discarded value, so broken text and a
    // non-object end in the same Error.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) throw Error("The refresh options are not a JSON object");
    for (const auto& [key, value] : parsed.items()) {
        // An unknown name is refused rather than skipped, so a misspelt option cannot pass as the
        // default.
        if (key != "UseNonStandardRotation") throw Error("Unknown refresh option \"" + key + "\"");
        if (!value.is_boolean()) throw Error("The refresh option \"" + key + "\" is true or false");
        settings.use_rotate = value.get<bool>();
    }
    return settings;
}

Components ColourOf(const Entries& dict, const std::string& key) {
    Components values = dict.Numbers(key);
    // One, three and four numbers are grey, RGB and CMYK. Any other count, an empty array
    // included, becomes the empty list that the callers take as no colour.
    if (values.size() != 1 && values.size() != 3 && values.size() != 4) values.clear();
    for (double& v : values) v = std::clamp(v, 0.0, 1.0);
    return values;
}

// The first three numbers of /Border: two corner radii and the width. Unless all three are numbers
// there is no result, and StrokeOf then keeps its default width.
std::optional<std::array<double, 3>> OldBorder(const Annot& annot) {
    if (annot.Kind("Border") != ObjKind::Array) return std::nullopt;
    const auto node = Resolve(annot.Child("Border"));
    std::array<double, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const auto number = content::NumberAt(*annot.Doc(), content::Below(*node, {{"", i}}));
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

Stroke StrokeOf(const Annot& annot) {
    Stroke stroke;
    if (const auto style = annot.Dict("BS", false)) {
        stroke.width = style->Number("W").value_or(1);
        // A dashed style without a usable /D gets dashes of 3. For other styles /D is ignored.
        if (style->Name("S") == "D") {
            stroke.dashes = style->Numbers("D");
            if (stroke.dashes.empty()) stroke.dashes = {3};
        }
    } else if (annot.Kind("Border") == ObjKind::Array) {
        if (const auto border = OldBorder(annot)) stroke.width = (*border)[2];
        const auto node = Resolve(annot.Child("Border"));
        // The dash array is the fourth element of /Border and is read on its own, even when the
        // first three gave no width.
        stroke.dashes = content::NumbersAt(*annot.Doc(), content::Below(*node, {{"", 3}}));
    }
    stroke.width = std::max(0.0, stroke.width);
    if (const auto effect = annot.Dict("BE", false)) {
        stroke.cloudy = effect->Name("S") == "C";
        stroke.cloud_intensity = std::clamp(effect->Number("I").value_or(0), 0.0, 2.0);
        // A cloudy border with an intensity of 0 would come out as straight lines, since
        // PolygonPath is given 0 for those. It is drawn with 1 instead.
        if (stroke.cloudy && stroke.cloud_intensity == 0) stroke.cloud_intensity = 1;
    }
    // A dash pattern of zeros draws nothing, which no reader wants of a border.
    bool all_zero = !stroke.dashes.empty();
    for (double v : stroke.dashes) all_zero = all_zero && v <= 0;
    if (all_zero) stroke.dashes.clear();
    return stroke;
}

// Stores a new digest without drawing again. This is for a caller who knows that the appearance
// still matches after the entries changed; otherwise RefreshStale would take the old drawing for a
// current one. Appearances from elsewhere are not marked.
void MarkGenerated(const Annot& annot) {
    if (const ZDL_Obj normal = NormalAppearance(annot); normal && IsGenerated(annot)) {
        const Entries form(Resolve(normal));
        form.Put(kGeneratedFrom, Value::String(Digest(annot, SettingsOf(form))));
    }
}

bool HasGenerator(ZDL_AnnotType type) {
    return Drawers().contains(type);
}

// Tells where the appearance came from, not whether it is up to date: the entry need only be
// there. RefreshStale compares its value.
bool IsGenerated(const Annot& annot) {
    const ZDL_Obj normal = NormalAppearance(annot);
    return normal && Entries(Resolve(normal)).Has(kGeneratedFrom);
}

// Fits /Rect, draws, and then replaces /AP. False means that nothing was changed: the type has no
// drawer, or the stamp carries a picture from elsewhere.
bool Generate(const Annot& annot, RefreshSettings settings) {
    const ZDL_AnnotType type = annot.Type();
    const auto drawer = Drawers().find(type);
    if (drawer == Drawers().end()) return false;
    // A stamp's own picture is not the generator's to replace.
    if (type == ZDL_AnnotType_Stamp && NormalAppearance(annot) && !IsGenerated(annot)) return false;
    const Stroke stroke = StrokeOf(annot);
    if (type == ZDL_AnnotType_FreeText) FitFreeTextRect(annot);
    FitRect(annot, stroke);
    // Read after both fittings, which may have changed it. The digest further down covers /Rect as
    // well, so it too must come after them, or the appearance would look stale at once.
    const Box rect = annot.Rect();
    // A box-like type turned by /Rotate draws upright in a box of the turned size; the form's matrix turns it
    // back onto /Rect.
    const int quarters = QuarterTurns(annot, settings);
    const double cx = (rect.x1 + rect.x2) / 2, cy = (rect.y1 + rect.y2) / 2;
    Box upright = rect;
    if (quarters % 2 == 1) {
        // Swaps width and height about the same centre. A /Rect of 0 0 100 40 becomes 30 -30 70
        // 70, which is 40 wide and 100 tall, and the quarter turn maps its corners back onto those
        // of /Rect.
        upright = {cx - rect.Height() / 2, cy - rect.Width() / 2, cx + rect.Height() / 2, cy + rect.Width() / 2};
    }
    const Box insets = annot.Insets();
    Box content{upright.x1 + insets.x1, upright.y1 + insets.y1, upright.x2 - insets.x2, upright.y2 - insets.y2};
    // Insets larger than the box would leave no room, so they are ignored as a whole.
    if (content.Empty()) content = upright;
    auto document = annot.Doc();
    Canvas canvas(document, upright);
    canvas.Opacity(annot.Number("CA").value_or(1));
    Drawing drawing{annot, canvas, stroke, ColourOf(annot, "C"), ColourOf(annot, "IC"), upright, content};
    drawer->second(drawing);
    const auto form = Entries(Resolve(canvas.Finish()));
    // Stored in the form itself, so the mark goes when another program replaces the appearance.
    form.Put(kGeneratedFrom, Value::String(Digest(annot, settings)));
    if (quarters != 0) {
        const Matrix m = TurnAbout(quarters * 90.0, cx, cy);
        // Adding 0.0 turns a negative zero, which -sin gives for a half turn, into a plain 0
        // before it is written.
        form.PutNumbers("Matrix", {m.a + 0.0, m.b + 0.0, m.c + 0.0, m.d + 0.0, m.h + 0.0, m.v + 0.0});
    }
    auto ap = annot.Dict("AP", true);
    ap->Put("N", Value::Reference(form.Node()->Number()));
    // The rollover and down appearances show the annotation as it was before; without them a
    // viewer uses /N for all three.
    ap->Erase("R");
    ap->Erase("D");
    // /N is now a single stream, so there is no state left for /AS to choose.
    if (annot.Has("AS") && type != ZDL_AnnotType_Widget) annot.Erase("AS");
    return true;
}

// Goes by the type, not by IsGenerated: an appearance from elsewhere is replaced too, except for a
// stamp's own picture, which Generate leaves alone. To keep foreign appearances, use RefreshStale.
void RefreshIfGenerated(const Annot& annot) {
    if (HasGenerator(annot.Type())) Generate(annot);
}

// Makes a missing appearance and renews one whose digest no longer matches. One without a digest
// came from elsewhere and is kept. The result tells whether something was drawn.
bool RefreshStale(const Annot& annot, RefreshSettings settings) {
    if (!HasGenerator(annot.Type())) return false;
    const ZDL_Obj normal = NormalAppearance(annot);
    if (!normal) return WouldDraw(annot) && Generate(annot, settings);
    const auto made_from = Entries(Resolve(normal)).Bytes(kGeneratedFrom);
    // The digest includes the upright mark, so a change of the rotation setting alone also renews
    // an annotation that has a turn.
    return made_from && *made_from != Digest(annot, settings) && Generate(annot, settings);
}

}  // namespace corvan::annotations
