// JPEG files, checked and decoded through libjpeg; they are stored as they are unless the hints ask otherwise.
#pragma once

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

}  // namespace corvan::images
