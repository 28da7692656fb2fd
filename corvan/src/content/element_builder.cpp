/*
 * Creates elements that each take a copy of the builder's current graphics state, and collects
 * path segments until they become an element. PathBegin must come first; the drawing calls then
 * append segments and move the current point, and PathEnd hands the result to Path, which checks
 * and publishes it. Arcs and ellipses all go through Arc, which writes cubics. The methods take no
 * lock, so callers hold the builder's mutex. PageForm stands apart: it turns a page into a form
 * XObject in a target document.
 */
#include "content/element_builder.hpp"

#include <cmath>
#include <numbers>

#include "content/object_reading.hpp"
#include "engine/object_import.hpp"

namespace corvan::content {

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

void RequireFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) throw Error("Path coordinates must be finite numbers");
}

}  // namespace

void ElementBuilder::Reset(const GraphicsState* state) {
    m_state = state ? *state : GraphicsState{};
    // The cached metrics belonged to the former font; MakeRun loads new ones when the given state
    // names a font.
    m_metrics.reset();
    // The clip of the given state is dropped and marked unknown, so new elements do not inherit
    // the clip of the content it came from.
    m_state.clip.reset();
    m_state.clip_known = false;
}

// The element is already registered when this returns, with only its type and state set. The
// caller fills in the rest before it gives the handle out.
std::shared_ptr<Element> ElementBuilder::Make(ZDL_ElementType type, uint64_t owner) {
    auto element = std::make_shared<Element>(type);
    element->gs = m_state;
    element->Publish(owner);
    return element;
}

std::shared_ptr<Element> ElementBuilder::Path(std::vector<uint8_t> segments, std::vector<double> points,
                                              uint64_t owner) {
    for (double v : points)
        if (!std::isfinite(v)) throw Error("Path coordinates must be finite numbers");
    auto element = std::make_shared<Element>(ZDL_ElementType_Path);
    element->segments = std::move(segments);
    element->points = std::move(points);
    // Unlike Make, this publishes last, so a path that fails a check never gets a handle.
    element->CheckPath();
    element->gs = m_state;
    element->Publish(owner);
    return element;
}

void ElementBuilder::RequirePath() const {
    if (!m_building) throw Error("No path is being built: begin one first");
}

void ElementBuilder::Segment(ZDL_PathSegment code, std::initializer_list<double> values) {
    // Checked before anything is appended, so a refused segment leaves codes and coordinates in
    // step.
    RequireFinite(values);
    m_segments.push_back(uint8_t(code));
    m_points.insert(m_points.end(), values);
}

void ElementBuilder::PathBegin() {
    m_building = true;
    m_segments.clear();
    m_points.clear();
    // A path that starts with a line or curve therefore begins at the origin, through the move
    // that LineTo and CurveTo put in front.
    m_x = m_y = m_start_x = m_start_y = 0;
}

void ElementBuilder::MoveTo(double x, double y) {
    RequirePath();
    Segment(ZDL_PathSegment_MoveTo, {x, y});
    // The start of the subpath is kept as well, because ClosePath returns the current point to it.
    m_x = m_start_x = x, m_y = m_start_y = y;
}

void ElementBuilder::LineTo(double x, double y) {
    RequirePath();
    if (m_segments.empty()) Segment(ZDL_PathSegment_MoveTo, {m_x, m_y});
    Segment(ZDL_PathSegment_LineTo, {x, y});
    m_x = x, m_y = y;
}

void ElementBuilder::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    RequirePath();
    if (m_segments.empty()) Segment(ZDL_PathSegment_MoveTo, {m_x, m_y});
    Segment(ZDL_PathSegment_CubicTo, {x1, y1, x2, y2, x3, y3});
    m_x = x3, m_y = y3;
}

// Angles are in radians on the unit circle, which placement maps to the ellipse. The current point
// must already be at the arc's start, as no move or line is written here.
void ElementBuilder::Arc(double from, double to, const Matrix& placement) {
    // Quarter turns or less, each one cubic whose handles are 4/3 tan(angle/4) long.
    const int pieces = std::max(1, int(std::ceil(std::fabs(to - from) / (std::numbers::pi / 2) - 1e-9)));
    const double step = (to - from) / pieces;
    // About 0.5523 for a quarter turn. A clockwise arc has a negative step and so a negative k,
    // which turns the handles the right way round.
    const double k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = from + i * step, b = a + step;
        double x1 = std::cos(a) - k * std::sin(a), y1 = std::sin(a) + k * std::cos(a);
        double x2 = std::cos(b) + k * std::sin(b), y2 = std::sin(b) - k * std::cos(b);
        double x3 = std::cos(b), y3 = std::sin(b);
        // Mapping the control points maps the whole curve, since cubics keep their form under an
        // affine matrix.
        placement.Apply(x1, y1), placement.Apply(x2, y2), placement.Apply(x3, y3);
        CurveTo(x1, y1, x2, y2, x3, y3);
    }
}

// The box is given by its corner and size, the angles in degrees. For the box 0, 0, 100, 50 with
// start 0 and extent 90, the arc runs from (100, 25) to (50, 50). An open path is joined to the
// start by a line.
void ElementBuilder::ArcTo(double x, double y, double width, double height, double start, double extent) {
    RequirePath();
    RequireFinite({x, y, width, height, start, extent});
    const Matrix placement{width / 2, 0, 0, height / 2, x + width / 2, y + height / 2};
    double sx = std::cos(Radians(start)), sy = std::sin(Radians(start));
    placement.Apply(sx, sy);
    if (m_segments.empty()) {
        MoveTo(sx, sy);
    } else {
        LineTo(sx, sy);
    }
    if (extent != 0) Arc(Radians(start), Radians(start + extent), placement);
}

void ElementBuilder::ArcTo2(double rx, double ry, double rotation, bool large, bool sweep, double x, double y) {
    RequirePath();
    RequireFinite({rx, ry, rotation, x, y});
    const double x0 = m_x, y0 = m_y;
    rx = std::fabs(rx), ry = std::fabs(ry);
    // Equal end points draw nothing, and a zero radius gives a straight line, as SVG has it.
    if ((x0 == x && y0 == y)) return;
    if (rx == 0 || ry == 0) return LineTo(x, y);
    // The centre of the ellipse, by the conversion of SVG's endpoint form.
    const double phi = Radians(rotation), cos = std::cos(phi), sin = std::sin(phi);
    const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
    const double px = cos * dx + sin * dy, py = -sin * dx + cos * dy;
    const double lambda = px * px / (rx * rx) + py * py / (ry * ry);
    // Radii too small to span the end points grow by one factor until they just do: from (0, 0) to
    // (10, 0) with radii 1, lambda is 25 and both become 5.
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    const double numerator = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px;
    const double denominator = rx * rx * py * py + ry * ry * px * px;
    // Rounding can take the numerator just below zero when the radii barely reach, so it is held
    // at 0 before the root.
    double root = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    // Two ellipses fit, and the sign picks the centre. From (10, 0) to (0, 10) with radii 10 and
    // the small arc, sweep gives the centre (0, 0) and no sweep gives (10, 10).
    if (large == sweep) root = -root;
    const double cxp = root * rx * py / ry, cyp = -root * ry * px / rx;
    const double cx = cos * cxp - sin * cyp + (x0 + x) / 2, cy = sin * cxp + cos * cyp + (y0 + y) / 2;
    auto angle = [](double ux, double uy) { return std::atan2(uy, ux); };
    const double from = angle((px - cxp) / rx, (py - cyp) / ry);
    double delta = angle((-px - cxp) / rx, (-py - cyp) / ry) - from;
    // atan2 differences may run the wrong way round, so a full turn is added or taken off to match
    // the sweep. In the example without sweep, 270 degrees becomes -90.
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    const Matrix placement{rx * cos, rx * sin, -ry * sin, ry * cos, cx, cy};
    if (m_segments.empty()) Segment(ZDL_PathSegment_MoveTo, {x0, y0});
    Arc(from, from + delta, placement);
    // The last point is the one asked for, not one rounded on the way there.
    m_points[m_points.size() - 2] = x, m_points.back() = y;
    m_x = x, m_y = y;
}

void ElementBuilder::Rect(double x, double y, double width, double height) {
    RequirePath();
    Segment(ZDL_PathSegment_Rect, {x, y, width, height});
    // After a rectangle the current point is its first corner, and a later close returns there
    // too.
    m_x = m_start_x = x, m_y = m_start_y = y;
}

void ElementBuilder::Ellipse(double x, double y, double width, double height) {
    RequirePath();
    RequireFinite({x, y, width, height});
    const Matrix placement{width / 2, 0, 0, height / 2, x + width / 2, y + height / 2};
    double sx = 1, sy = 0;
    placement.Apply(sx, sy);
    // Starts at the middle of the right side, the point at angle 0, where the full turn of four
    // cubics also ends.
    MoveTo(sx, sy);
    Arc(0, 2 * std::numbers::pi, placement);
    ClosePath();
}

void ElementBuilder::ClosePath() {
    RequirePath();
    // A close on an empty path is left out, as CheckPath would refuse a path that begins with one.
    if (!m_segments.empty()) Segment(ZDL_PathSegment_ClosePath, {});
    m_x = m_start_x, m_y = m_start_y;
}

std::shared_ptr<Element> ElementBuilder::PathEnd(uint64_t owner) {
    RequirePath();
    // Cleared before Path can throw, so the path counts as ended even when it is refused, and a
    // new PathBegin is needed either way.
    m_building = false;
    return Path(std::move(m_segments), std::move(m_points), owner);
}

ZDL_Obj PageForm(const Page& page, Document& target) {
    auto document = page.Doc();
    auto node = Resolve(ObjNode::HandleOf(*document, page.ObjectNumber()));
    const std::string content = content::PageContent(*document, *node);
    const Box crop = page.Geometry().crop;
    auto& file = target.File();
    const int number = file.CreateObject(engine::Value::Dict());
    file.Visit({number, {}}, [&](engine::ObjCursor& c) {
        c.Put("Type", engine::Value::Name("XObject"));
        c.Put("Subtype", engine::Value::Name("Form"));
        // The crop box becomes the form's /BBox in the page's own coordinates, so the content
        // needs no change and what lies outside the crop box is clipped.
        c.Put("BBox", engine::Value::Numbers({crop.x1, crop.y1, crop.x2, crop.y2}));
    });
    if (auto resources = content::PageResources(*document, page.ObjectNumber())) {
        // Within one file the resources are copied straight into the form. From another file they
        // are imported first, because references in them would name objects of the wrong file; the
        // form then refers to the imported copy. A page without resources leaves the key out.
        if (document.get() == &target) {
            file.Visit({number, {}}, resources->Address(),
                       [](engine::ObjCursor& c, engine::ObjCursor& s) { c.PutCopy("Resources", s); });
        } else {
            engine::ImportRequest request;
            request.roots = {resources->Address()};
            const int copied = engine::Import(file, document->File(), request).at(0);
            file.Visit({number, {}},
                       [&](engine::ObjCursor& c) { c.Put("Resources", engine::Value::Reference(copied)); });
        }
    }
    content::StoreCompressed(target, number, content);
    return ObjNode::HandleOf(target, number);
}

}  // namespace corvan::content
