/*
 * Builds the matrix and size of a page's view, scaled from points to the caller's units.
 */
#include "conversion/page_views.hpp"

namespace corvan::conversion {

PageView ViewOf(const Page& page, double units_per_point) {
    const auto geometry = page.Geometry();
    // Odd rotations swap the sides: a 600 by 800 crop at rotation 1 and 2 units per point gives
    // 1600 by 1200.
    const bool sideways = geometry.rotation % 2 == 1;
    const double width = sideways ? geometry.crop.Height() : geometry.crop.Width();
    const double height = sideways ? geometry.crop.Width() : geometry.crop.Height();
    return {ViewMatrix(geometry.crop, geometry.rotation, true).Then(Matrix::Scaling(units_per_point, units_per_point)),
            width * units_per_point, height * units_per_point};
}

}  // namespace corvan::conversion
