// Samples read from an image file or given raw, before they become an image object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvan::images {

struct Raster {
    int width = 0;
    int height = 0;
    int bits_per_component = 8;
    /// "DeviceGray", "DeviceRGB" or "DeviceCMYK"; empty for an image mask.
    std::string color_space = "DeviceRGB";
    /// Packed rows, top row first, each ending on a byte boundary.
    std::vector<uint8_t> samples;
    /// Eight bits of opacity for each pixel, or empty when the image is opaque.
    std::vector<uint8_t> alpha;

    int Components() const { return color_space == "DeviceCMYK" ? 4 : color_space == "DeviceRGB" ? 3 : 1; }
    /// The bytes that packed rows of these dimensions need.
    static uint64_t RowBytes(int width, int components, int bpc) {
        return (uint64_t(width) * components * bpc + 7) / 8;
    }
};

/// Drops an alpha channel that is opaque everywhere.
void DropOpaqueAlpha(Raster& raster);

/// Bytes handed to a reader, which must be read while the call lasts.
using ByteView = std::span<const uint8_t>;

}  // namespace corvan::images
