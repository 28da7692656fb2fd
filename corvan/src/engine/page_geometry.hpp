// The drawn geometry of a page: the straight pieces and the vertices of every path that its content paints or
// clips with, in the page's user space.
#pragma once

#include <vector>

namespace corvan::engine {

class PdfFile;

struct PathSegment {
    double x1, y1, x2, y2;
    /// A straight segment of the path itself, rather than a piece of a flattened curve.
    bool straight;
};

struct PageGeometry2D {
    std::vector<PathSegment> segments;
    /// The points where segments and curves of the paths begin and end.
    std::vector<std::pair<double, double>> vertices;
};

/// The paths of the page whose dictionary is object `page_number`, forms and patterns included; curves are
/// flattened into pieces.
PageGeometry2D ReadPageGeometry(PdfFile& file, int page_number);

}  // namespace corvan::engine
