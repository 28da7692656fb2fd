// PNG files, read into samples and written from pixels, through libpng.
#pragma once

#include <string>

#include "engine/image_pixels.hpp"
#include "images/raster.hpp"

namespace corvan::images {

bool IsPng(ByteView bytes);
/// Gray or RGB, 8 bits, and the alpha of an alpha channel or of a transparent colour; a palette is expanded.
Raster ReadPng(ByteView bytes);
/// The pixels as a PNG file: gray or RGB, with alpha when they have it. CMYK is refused.
std::string WritePng(const engine::ImagePixels& pixels);

}  // namespace corvan::images
