// DXF drawings as PDF pages. dxflib reads the entities; they are kept as plain shapes (the blocks apart), then the
// model space is walked twice, once for its bounds and once to draw it, through the blocks that it inserts.
#include "conversion/cad.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <variant>

#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "content/content_syntax.hpp"
#include "content/object_reading.hpp"
#include "conversion/text_pages.hpp"
#include "engine/page_tree.hpp"
#include "fonts/font.hpp"
#include "runtime/files.hpp"
#include "runtime/geometry.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion::cad {

namespace {

using engine::ObjCursor;
using engine::Value;

// In points. The drawing's longer side is scaled to 842 - 2 * 18 = 806, which leaves the margin on
// both sides.
constexpr double kLongSide = 842;
constexpr double kMargin = 18;
// Going past this limit or the next raises an error; the drawing is not cut short.
constexpr int kMaxInsertDepth = 32;
constexpr int kMaxArrayCells = 10000;
constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;

struct Point {
    double x = 0, y = 0;
};

/// A colour index of the drawing's palette; 0 takes the inserting block's, 256 the layer's.
struct Stroke {
    int colour = kColourByLayer;
    std::string layer;
};

// A path in the units of the drawing or of its block. `filled` wins over `closed`: a filled shape
// gets no outline.
struct Shape {
    Stroke stroke;
    std::vector<Point> points;
    bool closed = false, filled = false;
};

// One line of text. `at` lies on the baseline, and `align` says which part of the text's width
// falls on it.
struct Label {
    Stroke stroke;
    Point at;
    double height = 1, angle = 0;  // angle in radians
    int align = 0;                 // 0 left, 1 centre, 2 right
    std::string text;
};

struct Insert {
    Stroke stroke;
    std::string block;
    Point at;
    double sx = 1, sy = 1, angle = 0;  // angle in degrees
    int cols = 1, rows = 1;
    double col_spacing = 0, row_spacing = 0;
};

using Entity = std::variant<Shape, Label, Insert>;

// `base` is the point of the block that lands on the insert's position.
struct Block {
    Point base;
    std::vector<Entity> entities;
};

struct Layer {
    int colour = 7;
    bool shown = true;
};

/// A circular arc from `a1` to `a2` (radians, counter-clockwise) as points, finely enough to look round.
void AppendArc(std::vector<Point>& points, Point centre, double radius, double a1, double a2) {
    while (a2 <= a1) a2 += 2 * M_PI;
    // Equal angles have become a full turn by now. A step covers 5 degrees at most, within the
    // limits: an arc of 92 degrees gets 19 steps and so 20 points, both ends included.
    const int steps = std::clamp(int(std::ceil((a2 - a1) / (M_PI / 36))), 2, 720);
    for (int i = 0; i <= steps; ++i) {
        const double a = a1 + (a2 - a1) * i / steps;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

/// The points of a B-spline (de Boor), with its knots, or with uniform clamped knots when it has none fitting.
std::vector<Point> SplinePoints(const std::vector<Point>& control, std::vector<double> knots, int degree) {
    const int n = int(control.size());
    // A lone control point comes back as it is, and Finish then drops the shape for having fewer
    // than two points.
    if (n < 2) return control;
    // A curve needs at least degree + 1 control points, so three points cap the degree at 2.
    degree = std::clamp(degree, 1, n - 1);
    // The substitute for 4 control points of degree 2 is 0 0 0 1 2 2 2. The repeated ends make the
    // curve start and finish on the outer control points.
    if (int(knots.size()) != n + degree + 1) {
        knots.clear();
        for (int i = 0; i < n + degree + 1; ++i)
            knots.push_back(std::clamp(double(i - degree), 0.0, double(n - degree)));
    }
    std::vector<Point> points;
    const double t0 = knots[size_t(degree)], t1 = knots[size_t(n)];
    const int steps = std::min(2000, 16 * n);
    for (int s = 0; s <= steps; ++s) {
        const double t = t0 + (t1 - t0) * s / steps;
        // k is the knot span that holds t. The bound n - 1 keeps the curve's end in the last span,
        // so the copy below never runs past the last control point.
        int k = degree;
        while (k < n - 1 && t >= knots[size_t(k + 1)]) ++k;
        std::vector<Point> d(control.begin() + (k - degree), control.begin() + k + 1);
        for (int r = 1; r <= degree; ++r) {
            // From high to low, because d[j] needs d[j - 1] as the previous round left it.
            for (int j = degree; j >= r; --j) {
                const int i = j + k - degree;
                const double span = knots[size_t(i + degree - r + 1)] - knots[size_t(i)];
                // Repeated knots make an empty span, and alpha 0 avoids dividing by it.
                const double alpha = span == 0 ? 0 : (t - knots[size_t(i)]) / span;
                d[size_t(j)] = {(1 - alpha) * d[size_t(j - 1)].x + alpha * d[size_t(j)].x,
                                (1 - alpha) * d[size_t(j - 1)].y + alpha * d[size_t(j)].y};
            }
        }
        points.push_back(d[size_t(degree)]);
    }
    return points;
}

/// MTEXT without its formatting codes: \P is a new line, the other codes and the braces go.
std::string PlainMText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') continue;
        // A backslash at the very end has no code after it and is kept as text.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char code = text[++i];
        if (code == 'P' || code == 'n') {
            out += '\n';
        } else if (code == '\\' || code == '{' || code == '}') {
            out += code;
        } else if (std::string_view("ACcFfHhQqTtWp").find(code) != std::string_view::npos) {
            // These codes carry a value up to a semicolon: \H2.5;Wall becomes Wall. Without a
            // semicolon the rest of the text is dropped.
            const size_t end = text.find(';', i);
            i = end == std::string::npos ? text.size() : end;
        }
        // \L, \l, \O, \o, \K, \k (under-, over-, strike-through switches) draw nothing here.
    }
    return out;
}

/// What dxflib reads, kept.
class Reader final : public DL_CreationAdapter {
public:
    // These three are filled while dxflib parses and are only read afterwards, by the Walker.
    std::map<std::string, Block> blocks;
    std::vector<Entity> model;
    std::map<std::string, Layer> layers;

    void addLayer(const DL_LayerData& data) override {
        const int colour = attributes.getColor();
        // A negative colour marks a layer that is switched off and flag 1 a frozen one; either
        // hides it. So -3 is colour 3, hidden. Multiples of 256, 0 among them, name no colour that
        // a layer could use and become 7.
        layers[data.name] = {std::abs(colour) % 256 == 0 ? 7 : std::abs(colour), colour >= 0 && !(data.flags & 1)};
    }
    void addBlock(const DL_BlockData& data) override {
        // Entities go to this block until endBlock. The pointer stays valid while more blocks are
        // added, because map nodes do not move. A name met again extends the same block and
        // replaces its base.
        m_block = &blocks[data.name];
        m_block->base = {data.bpx, data.bpy};
    }
    void endBlock() override { m_block = nullptr; }

    void addPoint(const DL_PointData& d) override {
        // A point has no extent of its own, so it becomes a filled dot with a radius of half a
        // drawing unit.
        Shape s{StrokeNow(), {}, true, true};
        AppendArc(s.points, {d.x, d.y}, 0.5, 0, 2 * M_PI);
        Add(std::move(s));
    }
    void addLine(const DL_LineData& d) override { Add(Shape{StrokeNow(), {{d.x1, d.y1}, {d.x2, d.y2}}}); }
    void addArc(const DL_ArcData& d) override {
        Shape s{StrokeNow()};
        // Arc angles come in degrees, unlike those of ellipses, which are used as radians below.
        AppendArc(s.points, {d.cx, d.cy}, d.radius, d.angle1 * M_PI / 180, d.angle2 * M_PI / 180);
        Add(std::move(s));
    }
    void addCircle(const DL_CircleData& d) override {
        Shape s{StrokeNow(), {}, true};
        AppendArc(s.points, {d.cx, d.cy}, d.radius, 0, 2 * M_PI);
        Add(std::move(s));
    }
    void addEllipse(const DL_EllipseData& d) override {
        Shape s{StrokeNow()};
        // The major axis arrives as a vector from the centre: its length is the half axis and its
        // direction the turn. Points are computed along the ellipse's own axes, then turned and
        // moved.
        const double major = std::hypot(d.mx, d.my), turn = std::atan2(d.my, d.mx);
        double a1 = d.angle1, a2 = d.angle2;
        while (a2 <= a1) a2 += 2 * M_PI;
        const int steps = std::clamp(int(std::ceil((a2 - a1) / (M_PI / 36))), 2, 720);
        for (int i = 0; i <= steps; ++i) {
            const double a = a1 + (a2 - a1) * i / steps;
            const double x = major * std::cos(a), y = major * d.ratio * std::sin(a);
            s.points.push_back(
                {d.cx + x * std::cos(turn) - y * std::sin(turn), d.cy + x * std::sin(turn) + y * std::cos(turn)});
        }
        Add(std::move(s));
    }
    void addPolyline(const DL_PolylineData& d) override {
        // Stores a shape that is still being collected before its buffer is used again.
        Finish();
        m_polyline = Shape{StrokeNow(), {}, (d.flags & 1) != 0};
        m_bulge = 0;
        m_open_polyline = true;
    }
    void addVertex(const DL_VertexData& d) override {
        if (!m_open_polyline) return;
        auto& points = m_polyline.points;
        // A bulge belongs to the vertex where its segment starts, so the one used here came with
        // the previous vertex, and this vertex's bulge waits for the next.
        if (!points.empty() && m_bulge != 0) AppendBulge(points, points.back(), {d.x, d.y}, m_bulge);
        points.push_back({d.x, d.y});
        m_bulge = d.bulge;
    }
    void addSpline(const DL_SplineData& d) override {
        Finish();
        m_spline = Shape{StrokeNow(), {}, (d.flags & 1) != 0};
        m_degree = int(d.degree);
        // The buffers are shared by all splines, so points and knots of the last one must go.
        m_control.clear();
        m_knots.clear();
        m_open_spline = true;
    }
    void addControlPoint(const DL_ControlPointData& d) override {
        if (m_open_spline) m_control.push_back({d.x, d.y});
    }
    void addKnot(const DL_KnotData& d) override {
        if (m_open_spline) m_knots.push_back(d.k);
    }
    void addSolid(const DL_SolidData& d) override {
        // A solid's third and fourth corners come in the crossed order.
        Add(Shape{StrokeNow(), {{d.x[0], d.y[0]}, {d.x[1], d.y[1]}, {d.x[3], d.y[3]}, {d.x[2], d.y[2]}}, true, true});
    }
    void addTrace(const DL_TraceData& d) override { addSolid(d); }
    void add3dFace(const DL_3dFaceData& d) override {
        // The corners of a face are already in order around it. It is only outlined, and z is
        // ignored.
        Add(Shape{StrokeNow(), {{d.x[0], d.y[0]}, {d.x[1], d.y[1]}, {d.x[2], d.y[2]}, {d.x[3], d.y[3]}}, true});
    }
    void addText(const DL_TextData& d) override {
        // Aligned text is placed at its alignment point; left text at its insertion point.
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        // Justification 1 (centre) and 4 (middle) both centre the text, 2 sets it to the right,
        // and the others start at the anchor.
        const int align = d.hJustification == 1 || d.hJustification == 4 ? 1 : d.hJustification == 2 ? 2 : 0;
        Add(Label{StrokeNow(), aligned ? Point{d.apx, d.apy} : Point{d.ipx, d.ipy}, d.height, d.angle, align, d.text});
    }
    void addMText(const DL_MTextData& d) override {
        // Attachment point 5, for example, gives (5 - 1) % 3 = 1, the centre column.
        const int column = (d.attachmentPoint - 1) % 3;  // 1 to 9: top, middle, bottom rows of left, centre, right
        // dxflib hands over a long text in chunks before this call. The codes are stripped only
        // after joining, since one may be split between two chunks.
        std::string text = PlainMText(m_mtext + d.text);
        m_mtext.clear();
        // The first baseline lies one text height below the insertion point. With height 10 and
        // factor 1 the lines sit at -10, -26, -42 relative to it.
        double y = d.ipy - d.height;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            // An empty line makes an empty label, which draws nothing but still counts for the
            // bounds.
            Add(Label{StrokeNow(), {d.ipx, y}, d.height, d.angle, column, text.substr(start, end - start)});
            y -= d.height * 1.6 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1);
            start = end + 1;
        }
    }
    void addMTextChunk(const std::string& text) override { m_mtext += text; }
    void addInsert(const DL_InsertData& d) override {
        // A scale of 0 would flatten the block and a count of 0 would draw no cell, so both become
        // 1.
        Add(Insert{StrokeNow(),
                   d.name,
                   {d.ipx, d.ipy},
                   d.sx == 0 ? 1 : d.sx,
                   d.sy == 0 ? 1 : d.sy,
                   d.angle,
                   std::max(1, d.cols),
                   std::max(1, d.rows),
                   d.colSp,
                   d.rowSp});
    }
    // Either callback can end a polyline or spline. Finish clears the open flags, so a second call
    // adds nothing.
    void endEntity() override { Finish(); }
    void endSequence() override { Finish(); }

private:
    // The block that Add appends to; null means the model space.
    Block* m_block = nullptr;
    Shape m_polyline, m_spline;
    bool m_open_polyline = false, m_open_spline = false;
    double m_bulge = 0;
    int m_degree = 3;
    std::vector<Point> m_control;
    std::vector<double> m_knots;
    std::string m_mtext;

    // Read when an entity starts, because dxflib's attributes change with the next one. Polylines
    // and splines therefore keep the stroke from before their points arrive.
    Stroke StrokeNow() { return {attributes.getColor(), attributes.getLayer()}; }

    void Add(Entity entity) { (m_block ? m_block->entities : model).push_back(std::move(entity)); }

    /// A bulge is the tangent of a quarter of the arc's angle, positive counter-clockwise.
    static void AppendBulge(std::vector<Point>& points, Point from, Point to, double bulge) {
        // Bulge 1 gives 4 * atan(1) = pi, a half circle: over a chord of 2 the radius is 1 and the
        // offset 0, so the centre is the chord's middle.
        const double angle = 4 * std::atan(bulge);
        const double chord = std::hypot(to.x - from.x, to.y - from.y);
        // Two equal points have no chord to divide by.
        if (chord == 0) return;
        const double radius = chord / (2 * std::sin(std::abs(angle) / 2));
        const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
        // Negative for more than half a turn, which moves the centre to the other side of the
        // chord.
        const double offset = radius * std::cos(angle / 2);  // from the chord's middle to the centre
        // The unit normal to the left of the direction from `from` to `to`, the side on which the
        // centre of a short counter-clockwise arc lies.
        const double nx = -(to.y - from.y) / chord, ny = (to.x - from.x) / chord;
        const double side = angle > 0 ? 1 : -1;
        const Point centre{mx + side * nx * offset, my + side * ny * offset};
        const double a1 = std::atan2(from.y - centre.y, from.x - centre.x);
        std::vector<Point> arc;
        if (angle > 0) {
            AppendArc(arc, centre, std::abs(radius), a1, a1 + angle);
        } else {
            // AppendArc only runs counter-clockwise, so a clockwise arc is built from its end to
            // its start and then reversed.
            AppendArc(arc, centre, std::abs(radius), a1 + angle, a1);
            std::reverse(arc.begin(), arc.end());
        }
        // Both ends are left out: `from` is already in the list, and `to` is either appended by
        // addVertex or is the first point of a closed polyline.
        if (arc.size() > 2) points.insert(points.end(), arc.begin() + 1, arc.end() - 1);
    }

    void Finish() {
        if (m_open_polyline) {
            m_open_polyline = false;
            auto& points = m_polyline.points;
            // The last vertex's bulge shapes the closing segment. AppendBulge takes its ends by
            // value, so they survive the growth of the list that they come from.
            if (m_polyline.closed && points.size() > 1 && m_bulge != 0)
                AppendBulge(points, points.back(), points.front(), m_bulge);
            if (points.size() > 1) Add(std::move(m_polyline));
        }
        if (m_open_spline) {
            m_open_spline = false;
            // Computed only now, because the curve needs all control points and knots.
            m_spline.points = SplinePoints(m_control, m_knots, m_degree);
            if (m_spline.points.size() > 1) Add(std::move(m_spline));
        }
    }
};

/// Where an entity ends up: the block transforms of the inserts above it, and the colour they hand down.
struct Place {
    // Leads from the coordinates of the block being walked to drawing units. Outside of any insert
    // it is the default, and colour 7 stands in for "by block".
    Matrix matrix;
    int block_colour = 7;
};

// Walks entities in order, descends into inserted blocks, and hands each visible shape and label
// to a callback with its matrix and palette index. Every pass of AppendDrawing goes through it, so
// bounds, fonts and drawing agree on what is visible.
class Walker {
public:
    Walker(const Reader& reader, std::function<void(const Shape&, const Matrix&, int)> shape,
           std::function<void(const Label&, const Matrix&, int)> label)
        : m_reader(reader), m_shape(std::move(shape)), m_label(std::move(label)) {}

    void Walk(const std::vector<Entity>& entities, const Place& place, int depth) {
        for (const Entity& entity : entities) {
            if (const auto* shape = std::get_if<Shape>(&entity)) {
                if (const auto colour = ColourOf(shape->stroke, place)) m_shape(*shape, place.matrix, *colour);
            } else if (const auto* label = std::get_if<Label>(&entity)) {
                if (const auto colour = ColourOf(label->stroke, place)) m_label(*label, place.matrix, *colour);
            } else {
                WalkInsert(std::get<Insert>(entity), place, depth);
            }
        }
    }

private:
    // Held by reference, so the Reader must outlive the Walker.
    const Reader& m_reader;
    std::function<void(const Shape&, const Matrix&, int)> m_shape;
    std::function<void(const Label&, const Matrix&, int)> m_label;
    std::set<std::string> m_open;  // the blocks being drawn, so that one inserting itself is refused

    /// The palette index that the entity is drawn in, or none when its layer is hidden.
    std::optional<int> ColourOf(const Stroke& stroke, const Place& place) const {
        const auto layer = m_reader.layers.find(stroke.layer);
        if (layer != m_reader.layers.end() && !layer->second.shown) return std::nullopt;
        if (stroke.colour == kColourByBlock) return place.block_colour;
        // Indices outside 0 to 255 count as "by layer", and a layer that the drawing does not
        // define gives 7.
        if (stroke.colour == kColourByLayer || stroke.colour < 0 || stroke.colour > 255)
            return layer == m_reader.layers.end() ? 7 : layer->second.colour;
        return stroke.colour;
    }

    void WalkInsert(const Insert& insert, const Place& place, int depth) {
        const auto block = m_reader.blocks.find(insert.block);
        // An insert of an undefined block draws nothing and is no error.
        if (block == m_reader.blocks.end()) return;
        // The set catches a block that reaches itself, directly or through others. The depth limit
        // also ends long chains of different blocks: the outermost insert has depth 0, so 32
        // nested inserts pass and the next one fails.
        if (depth >= kMaxInsertDepth || m_open.count(insert.block))
            throw Error("The block \"" + insert.block + "\" inserts itself");
        if (insert.cols * insert.rows > kMaxArrayCells) throw Error("An insert of the drawing repeats too often");
        const auto colour = ColourOf(insert.stroke, place);
        // A hidden layer on the insert hides the whole block, whatever layers its entities lie on.
        if (!colour) return;
        m_open.insert(insert.block);
        const double turn = insert.angle * M_PI / 180;
        for (int row = 0; row < insert.rows; ++row) {
            for (int col = 0; col < insert.cols; ++col) {
                // The order matters. The base goes to the origin first, so that scale and turn act
                // around it. The cell offset follows the scale, so spacings are not scaled, but
                // precedes the turn, so the grid turns with the insert. With base (1, 0), scale 2
                // and position (10, 0), the point (3, 0) goes to 2, 4 and then 14.
                const Matrix local = Matrix::Translation(-block->second.base.x, -block->second.base.y)
                                         .Then(Matrix::Scaling(insert.sx, insert.sy))
                                         .Then(Matrix::Translation(col * insert.col_spacing, row * insert.row_spacing))
                                         .Then(Matrix::Rotation(turn))
                                         .Then(Matrix::Translation(insert.at.x, insert.at.y));
                // The outer place applies after the local one, and the insert's colour becomes the
                // "by block" colour inside.
                Walk(block->second.entities, {local.Then(place.matrix), *colour}, depth + 1);
            }
        }
        // Closed again, so that the same block can be inserted once more beside this one.
        m_open.erase(insert.block);
    }
};

// Works on its own copy of `p`, which Apply changes.
Point Mapped(const Matrix& m, Point p) {
    m.Apply(p.x, p.y);
    return p;
}

std::string ColourOperands(int index) {
    // Index 7 is white on a dark screen and black on paper.
    if (index == 7 || index < 1 || index > 255) return "0 0 0";
    // The table holds fractions from 0 to 1, as the colour operators take them. The check above
    // also keeps the index inside the table, since a layer's colour may exceed 255.
    return DecimalText(dxfColors[index][0], 3) + " " + DecimalText(dxfColors[index][1], 3) + " " +
           DecimalText(dxfColors[index][2], 3);
}

}  // namespace

// Parses the whole drawing, then walks it for its bounds, for its characters and for its content.
// The page is created and inserted only after all walks have succeeded, so an error in the drawing
// adds no page.
void AppendDrawing(Document& document, const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    // DWG files start with AC and a version number, such as AC1015.
    if (bytes.compare(0, 2, "AC") == 0 && bytes.size() >= 6 && std::isdigit(static_cast<unsigned char>(bytes[2])))
        throw Error("\"" + path + "\" is a DWG drawing, which is not read: save it as DXF");
    Reader reader;
    DL_Dxf dxf;
    std::istringstream stream(bytes);
    // Text without the word SECTION is refused before dxflib parses it.
    if (bytes.find("SECTION") == std::string::npos || !dxf.in(stream, &reader))
        throw Error("\"" + path + "\" is not a DXF drawing");

    // The bounds first, in drawing units.
    Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // The box starts inside out, so the first point sets all four sides.
    const auto grow = [&](const Matrix& m, Point p) {
        const auto [x, y] = Mapped(m, p);
        bounds = {std::min(bounds.x1, x), std::min(bounds.y1, y), std::max(bounds.x2, x), std::max(bounds.y2, y)};
    };
    Walker(
        reader,
        [&](const Shape& s, const Matrix& m, int) {
            for (const Point& p : s.points) grow(m, p);
        },
        [&](const Label& l, const Matrix& m, int) {
            grow(m, l.at);
            // A label counts with its anchor and the top of the text above it. Its width is not
            // included, as no font has been chosen yet.
            grow(m,
                 {l.at.x + l.height * std::cos(l.angle + M_PI / 2), l.at.y + l.height * std::sin(l.angle + M_PI / 2)});
        })
        .Walk(reader.model, {}, 0);
    // If nothing was visible, the box is still inside out and the comparison fails.
    if (!(bounds.x2 >= bounds.x1)) throw Error("The DXF drawing \"" + path + "\" shows nothing");
    // A single point or a straight line has no extent in some direction; the minimum keeps the
    // scale's divisor above zero.
    const double width = std::max(bounds.Width(), 1e-6), height = std::max(bounds.Height(), 1e-6);
    const double scale = (kLongSide - 2 * kMargin) / std::max(width, height);
    // A drawing of 200 by 100 units gets scale 806 / 200 = 4.03 and a page of 842 by 439 points.
    const double page_width = width * scale + 2 * kMargin, page_height = height * scale + 2 * kMargin;
    // Moves the lower left corner of the bounds to the margin. The y axis needs no flip, as it
    // points up in both DXF and PDF.
    const Matrix to_page = Matrix::Translation(-bounds.x1, -bounds.y1)
                               .Then(Matrix::Scaling(scale, scale))
                               .Then(Matrix::Translation(kMargin, kMargin));

    // Then the texts' font, which must show every character of them.
    std::u32string characters;
    Walker(
        reader, [](const Shape&, const Matrix&, int) {},
        [&](const Label& l, const Matrix&, int) { characters += CodePointsOf(l.text); })
        .Walk(reader.model, {}, 0);
    std::optional<FontRuns> fonts;
    if (!characters.empty()) {
        fonts.emplace(document);
        fonts->Learn(characters);  // what the glyphs stand for, learned once for all the texts
    }

    // Round caps and joins, lines half a point wide. Coordinates are written already mapped to the
    // page, so the width does not change with the drawing's scale.
    std::string content = "1 J 1 j 0.5 w\n";
    Walker(
        reader,
        [&](const Shape& s, const Matrix& m, int colour) {
            const Matrix all = m.Then(to_page);
            const std::string rgb = ColourOperands(colour);
            content += s.filled ? rgb + " rg\n" : rgb + " RG\n";
            for (size_t i = 0; i < s.points.size(); ++i) {
                const auto [x, y] = Mapped(all, s.points[i]);
                content += DecimalText(x, 3) + " " + DecimalText(y, 3) + (i == 0 ? " m\n" : " l\n");
            }
            content += s.filled ? "h f\n" : s.closed ? "h S\n" : "S\n";
        },
        [&](const Label& l, const Matrix& m, int colour) {
            if (l.text.empty() || !fonts) return;
            // A run of each font that the label needs, one after the other.
            const FontRuns::Runs runs = fonts->Encode(CodePointsOf(l.text));
            const double size = l.height;
            double advance = 0;
            // Advances are in thousandths of the font size: 1500 at size 10 is 15 units, and a
            // centred label then shifts by -7.5.
            for (const auto& [font, codes] : runs) advance += fonts->Fonts()[font].Advance(codes) / 1000 * size;
            const double shift = l.align == 1 ? -advance / 2 : l.align == 2 ? -advance : 0;
            // The shift comes before the rotation, so it runs along the baseline even for turned
            // text.
            const Matrix text = Matrix::Translation(shift, 0)
                                    .Then(Matrix::Rotation(l.angle))
                                    .Then(Matrix::Translation(l.at.x, l.at.y))
                                    .Then(m)
                                    .Then(to_page);
            // Tf gets the height in drawing units, and the matrix scales it to the page. Each Tj
            // goes on where the last one stopped, so one matrix serves all runs.
            content += ColourOperands(colour) + " rg BT " + DecimalText(text.a, 3) + " " + DecimalText(text.b, 3) +
                       " " + DecimalText(text.c, 3) + " " + DecimalText(text.d, 3) + " " + DecimalText(text.h, 3) +
                       " " + DecimalText(text.v, 3) + " Tm";
            for (const auto& [font, codes] : runs)
                content += " /F" + std::to_string(font) + " " + DecimalText(size, 3) + " Tf " +
                           content::StringToken(codes) + " Tj";
            content += " ET\n";
        })
        .Walk(reader.model, {}, 0);

    auto& file = document.File();
    const int page = engine::CreatePage(file, {0, 0, page_width, page_height});
    const int stream_number = file.CreateObject(Value::Dict());
    content::StoreCompressed(document, stream_number, content);
    file.Visit({page, {}}, [&](ObjCursor& c) { c.Put("Contents", Value::Reference(stream_number)); });
    if (fonts) {
        // The content names its fonts /F and their index, so the page's resources must offer them
        // under the same names. A drawing without text gets no Font entry.
        file.Visit({page, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("Font", Value::Dict()); });
        fonts->PutResources(file, page);
    }
    engine::InsertPage(file, file.PageCount(), page);
}

}  // namespace corvan::conversion::cad
