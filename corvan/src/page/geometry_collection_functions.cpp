// Snapping points to the drawn geometry of a page.
#include <algorithm>
#include <cmath>
#include <limits>

#include "corvan/page.h"
#include "engine/page_geometry.hpp"
#include "open_document/document.hpp"
#include "runtime/errors.hpp"
#include "runtime/handles.hpp"

namespace corvan {

/// The geometry of one page, copied when the collection is made.
struct GeometryCollection {
    // The struct's only state: each snap call reads it and none changes it, so one collection
    // serves many queries.
    engine::PageGeometry2D geometry;
};

// Ties the flat handle type to the struct above, so that Resolve(self) in the functions below
// yields a GeometryCollection.
template <>
struct HandleObject<ZDL_GeometryCollection> {
    using type = GeometryCollection;
};

}  // namespace corvan

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

// Each mode bit that Snap accepts; mode 0 is taken as this whole set.
constexpr int32_t kAllModes =
    ZDL_GeometrySnapMode_PathPoints | ZDL_GeometrySnapMode_LineMidpoints | ZDL_GeometrySnapMode_PathSegments;

/// The nearest candidate point seen so far.
struct Nearest {
    // These stay ahead of point, whose initializer reads them: members are initialized in the
    // order they are declared.
    double x, y;
    double best = std::numeric_limits<double>::infinity();
    // Starts as the query itself, so geometry that offers no candidate gives the point back
    // unmoved.
    ZDL_Point point{x, y};

    void Offer(double px, double py) {
        const double distance = std::hypot(px - x, py - y);
        // The strict comparison keeps the first of equally near candidates, and a distance that is
        // not a number never wins.
        if (distance < best) {
            best = distance;
            point = {px, py};
        }
    }
};

// Offers every candidate that the mode allows to one Nearest, vertices first, so that on a tie a
// vertex beats a midpoint or a point along a segment.
ZDL_Point Snap(const corvan::engine::PageGeometry2D& geometry, double x, double y, int32_t mode) {
    if (mode < 0 || (mode & ~kAllModes) != 0) throw Error("Unknown snapping mode " + std::to_string(mode));
    if (!std::isfinite(x) || !std::isfinite(y)) throw Error("The point to snap must be finite");
    if (mode == 0) mode = kAllModes;
    Nearest nearest{x, y};
    if (mode & ZDL_GeometrySnapMode_PathPoints) {
        for (const auto& [px, py] : geometry.vertices) nearest.Offer(px, py);
    }
    for (const auto& s : geometry.segments) {
        // Only straight segments have a midpoint here: one from (0, 0) to (10, 4) offers (5, 2).
        if ((mode & ZDL_GeometrySnapMode_LineMidpoints) && s.straight)
            nearest.Offer((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
        if (mode & ZDL_GeometrySnapMode_PathSegments) {
            const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, length = dx * dx + dy * dy;
            // Projects the point on the line and clamps to the segment's ends: for (0, 0) to (10,
            // 0) and the point (12, 3), t is 1.2, cut to 1, which offers (10, 0). A segment
            // without length takes t = 0, its start, instead of dividing by zero.
            const double t = length > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / length, 0.0, 1.0) : 0;
            nearest.Offer(s.x1 + t * dx, s.y1 + t * dy);
        }
    }
    return nearest.point;
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetGeometryCollectionForPage(ZDL_PDFDoc in_pdfdoc, int32_t page_num,
                                                     ZDL_GeometryCollection* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(in_pdfdoc);
        auto& file = document->File();
        if (page_num < 1 || page_num > file.PageCount())
            throw Error("There is no page " + std::to_string(page_num) + " in a document of " +
                        std::to_string(file.PageCount()));
        auto collection = std::make_shared<corvan::GeometryCollection>();
        // Callers count pages from 1 and PageObjectNumber counts from 0; the check above keeps the
        // index in range.
        collection->geometry = corvan::engine::ReadPageGeometry(file, file.PageObjectNumber(page_num - 1));
        out = corvan::Register<ZDL_GeometryCollection>(std::move(collection));
    });
}

ZDL_Exception ZDL_GeometryCollectionSnapToNearest(ZDL_GeometryCollection self, double x, double y, int32_t mode,
                                                  ZDL_Point* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Snap(Resolve(self)->geometry, x, y, mode);
    });
}

ZDL_Exception ZDL_GeometryCollectionSnapToNearestPixel(ZDL_GeometryCollection self, double x, double y, double dpi,
                                                       int32_t mode, ZDL_Point* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Written as a negation so that NaN, for which every comparison is false, is refused too.
        if (!(dpi > 0) || !std::isfinite(dpi)) throw Error("The resolution must be a number above 0");
        const ZDL_Point snapped = Snap(Resolve(self)->geometry, x, y, mode);
        // A pixel's side in points, at 72 to the inch. At 144 dpi it is 0.5, so a snapped x of
        // 10.3 becomes round(20.6) * 0.5 = 10.5. Rounding comes after snapping, so the result may
        // lie up to half a pixel off the geometry on each axis.
        const double pixel = 72 / dpi;
        out = {std::round(snapped.x / pixel) * pixel, std::round(snapped.y / pixel) * pixel};
    });
}

ZDL_Exception ZDL_GeometryCollectionDestroy(ZDL_GeometryCollection self) {
    return Guard([&] { corvan::Unregister(self); });
}
