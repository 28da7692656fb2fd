// The pixels of an image object, decoded by the engine: its filters undone, /Decode, palettes and masks applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "engine/content_lexer.hpp"
#include "engine/objects.hpp"
#include "engine/pdf_file.hpp"

namespace corvan::engine {

enum class PixelSpace { Gray, RGB, CMYK };

struct ImagePixels {
    int width = 0;
    int height = 0;
    PixelSpace space = PixelSpace::Gray;
    /// Rows top-down, one byte for each component of each pixel, nothing between rows.
    std::vector<uint8_t> samples;
    /// One byte for each pixel, 255 opaque; empty when the image has no mask.
    std::vector<uint8_t> alpha;
    /// An image mask: `samples` are black where it paints and white elsewhere, and `alpha` where it paints.
    bool stencil = false;

    int Components() const { return space == PixelSpace::Gray ? 1 : space == PixelSpace::RGB ? 3 : 4; }
};

/// What an image object says of itself.
struct ImageInfo {
    int width = 0;
    int height = 0;
    int bits_per_component = 0;
    /// Of each sample in its colour space: 1 for an image mask and for an indexed image.
    int components = 0;
    bool image_mask = false;
    /// The name of the colour space, or of its family when it is an array; empty without one.
    std::string color_space;
    /// For a JPEG 2000 image without /ColorSpace: the device space that its data gives, or empty.
    std::string data_space;
    bool interpolate = false;
    /// The /Intent name, or empty.
    std::string intent;
    /// The /Filter names, in the order of decoding.
    std::vector<std::string> filters;
    /// No /Decode, or one that maps every component to itself.
    bool plain_decode = true;
    /// A /Mask or an /SMask.
    bool masked = false;
};

/// Reads image object `number`; an object that is no image stream is an error.
ImageInfo DescribeImage(PdfFile& file, int number);

/// Decodes image object `number` of `file`. Colours in CMYK stay so when `keep_cmyk`; any other space but gray
/// and RGB becomes RGB. A soft mask, a stencil mask or a colour key becomes `alpha`, at the image's size.
ImagePixels DecodeImage(PdfFile& file, int number, bool keep_cmyk);

/// An image inside content: its dictionary, keys abbreviated or not, and its data as the content holds it.
struct InlineImage {
    const Operand& dict;
    const std::string& data;
    /// Where the colour space lies that the dictionary names by a resource name, if it does.
    std::optional<ObjAddress> color_space;
};

/// As DecodeImage, for an inline image.
ImagePixels DecodeInlineImage(PdfFile& file, const InlineImage& image, bool keep_cmyk);
/// The samples of an inline image, its filters undone.
std::string DecodeInlineData(PdfFile& file, const InlineImage& image);

/// Drops what the engine keeps decoded of image object `number`, so that drawings see its edits.
void ForgetImage(PdfFile& file, int number);

}  // namespace corvan::engine
