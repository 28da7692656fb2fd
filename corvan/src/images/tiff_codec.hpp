// TIFF files, read into samples and written from pixels, through libtiff.
#pragma once

#include <span>

#include <string>
#include <vector>

#include "engine/image_pixels.hpp"
#include "images/raster.hpp"

namespace corvan::images {

bool IsTiff(ByteView bytes);
/// The first image: gray when the file is gray, RGB otherwise, 8 bits, with the alpha of an extra sample.
Raster ReadTiff(ByteView bytes);
/// The pixels as a TIFF file, Deflate-compressed: gray, RGB or CMYK, 8 bits, with an unassociated alpha sample
/// when they have alpha.
std::string WriteTiff(const engine::ImagePixels& pixels);
/// A TIFF file of several pages, one image a page, drawn at `dpi` (0: no resolution is written).
std::string WriteTiffPages(std::span<const engine::ImagePixels> pages, double dpi);
/// Bilevel rows (`black` true where a pixel is black, row after row) coded as CCITT Group 4, as /CCITTFaxDecode
/// reads it with /K -1 and /BlackIs1 false.
std::string EncodeGroup4(const std::vector<bool>& black, int width, int height);

}  // namespace corvan::images
