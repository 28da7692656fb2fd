// JPEG files, checked and decoded through libjpeg; they are stored as they are unless the hints ask otherwise.
#pragma once

#include <string>

#include "engine/image_pixels.hpp"
#include "images/raster.hpp"

namespace corvan::images {

struct Jpeg {
    /// Its dimensions and colour space, and its samples decoded: CMYK as ISO 32000 reads it.
    Raster raster;
    /// An Adobe CMYK file, whose samples are stored inverted: its image object needs /Decode [1 0 1 0 1 0 1 0].
    bool inverted = false;
};

bool IsJpeg(ByteView bytes);
/// Decodes the whole file, so that a file that is cut short or corrupt is refused.
Jpeg ReadJpeg(ByteView bytes);
/// The pixels as a baseline JPEG file of `quality` (1 to 100): gray or RGB; an alpha is not kept. CMYK is refused.
std::string WriteJpeg(const engine::ImagePixels& pixels, int quality);

}  // namespace corvan::images
