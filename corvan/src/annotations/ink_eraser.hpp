// Erasing ink: a stroke of some width cuts the paths it crosses, between their points too.
#pragma once

#include <vector>

#include "annotations/shapes.hpp"

namespace corvan::annotations {

/// The paths (x, y, x, y, ...) less what the stroke from `a` to `b` of `width` covers; a path whose middle it
/// takes is split in two. `erased` tells whether anything went.
std::vector<std::vector<double>> ErasePaths(const std::vector<std::vector<double>>& paths, Point a, Point b,
                                            double width, bool& erased);

}  // namespace corvan::annotations
