// The element builder: makes new elements in a graphics state of its own, and paths segment by segment.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "content/element.hpp"
#include "page/page.hpp"

namespace corvan::content {

class ElementBuilder {
public:
    /// The state that new elements get: `state`, or the initial one.
    void Reset(const GraphicsState* state);
    /// The font of the text runs made next, and what a reader needs of it.
    void SetFont(ZDL_Obj font, double size, std::shared_ptr<engine::FontMetrics> metrics) {
        m_state.font = font;
        m_state.font_resources = nullptr;
        m_state.font_size = size;
        m_metrics = std::move(metrics);
    }
    /// The font dictionary of the text runs made next, or null.
    ZDL_Obj Font() const { return m_state.font; }
    /// What a reader needs of the state's font, when the builder has it at hand.
    std::shared_ptr<engine::FontMetrics> Metrics() const { return m_metrics; }
    /// A new element of `type` in the builder's state; it lives as long as the builder.
    std::shared_ptr<Element> Make(ZDL_ElementType type, uint64_t owner);
    /// A whole path; codes and coordinates must agree.
    std::shared_ptr<Element> Path(std::vector<uint8_t> segments, std::vector<double> points, uint64_t owner);

    void PathBegin();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    /// Part of the ellipse in the box (x, y, width, height), from `start` degrees over `extent` degrees,
    /// counter-clockwise; a line leads to it from the pen, or a move when the path is empty.
    void ArcTo(double x, double y, double width, double height, double start, double extent);
    /// An elliptical arc from the pen to (x, y), with radii rx and ry turned by `rotation` degrees, as SVG
    /// draws it: the large or the small one of the four arcs, in the positive-angle direction with `sweep`.
    void ArcTo2(double rx, double ry, double rotation, bool large, bool sweep, double x, double y);
    void Rect(double x, double y, double width, double height);
    /// The ellipse that fills the box (x, y, width, height).
    void Ellipse(double x, double y, double width, double height);
    void ClosePath();
    /// The path built since PathBegin, which paints nothing until it is told to fill, stroke or clip.
    std::shared_ptr<Element> PathEnd(uint64_t owner);

    std::mutex mutex;

private:
    void RequirePath() const;
    void Segment(ZDL_PathSegment code, std::initializer_list<double> values);
    /// Cubic curves along the unit circle from `from` to `to` radians, placed by `placement`.
    void Arc(double from, double to, const Matrix& placement);

    GraphicsState m_state;
    std::shared_ptr<engine::FontMetrics> m_metrics;
    bool m_building = false;
    std::vector<uint8_t> m_segments;
    std::vector<double> m_points;
    double m_x = 0, m_y = 0, m_start_x = 0, m_start_y = 0;
};

/// A new form XObject of `target` that draws the page in its own user space, its box the crop box; the page's
/// resources are copied when it is of another document.
ZDL_Obj PageForm(const Page& page, Document& target);

}  // namespace corvan::content

template <>
struct corvan::HandleObject<ZDL_ElementBuilder> {
    using type = content::ElementBuilder;
};
