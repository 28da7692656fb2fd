/*
 * Clears a raster's alpha when its values are all 255; empty alpha stays empty.
 */
#include "images/raster.hpp"

#include <algorithm>

namespace corvan::images {

void DropOpaqueAlpha(Raster& raster) {
    if (std::all_of(raster.alpha.begin(), raster.alpha.end(), [](uint8_t a) { return a == 255; })) {
        raster.alpha.clear();
    }
}

}  // namespace corvan::images
