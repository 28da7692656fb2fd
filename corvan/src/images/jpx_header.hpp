// What the header of JPEG 2000 data says of its samples, for an image dictionary that leaves its colour space or
// depth to the data (ISO 32000, table 89).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvan::images {

struct JpxHeader {
    int components = 0;  // of colour, without alpha
    int bits_per_component = 0;
    /// "DeviceGray", "DeviceRGB" or "DeviceCMYK", as the data's colour specification or its component count gives.
    std::string device_space;
};

/// The header of a JP2 file or a JPEG 2000 codestream; nothing when openjpeg cannot read it.
std::optional<JpxHeader> ReadJpxHeader(std::string_view data);

}  // namespace corvan::images
