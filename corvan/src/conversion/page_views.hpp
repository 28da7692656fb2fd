// How the vector exporters see a page: as it is shown (its crop box, turned by /Rotate), y downwards, at a scale
// of the format's own.
#pragma once

#include "page/page.hpp"
#include "runtime/geometry.hpp"

namespace corvan::conversion {

struct PageView {
    Matrix matrix;                 // from the page's user space to the format's, y downwards
    double width = 0, height = 0;  // in the format's units
};

/// The page as shown, `units_per_point` format units to a point.
PageView ViewOf(const Page& page, double units_per_point);

}  // namespace corvan::conversion
