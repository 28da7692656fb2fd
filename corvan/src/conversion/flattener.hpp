// Pages drawn into an image of themselves, for the tools that must take transparency out of a page.
#pragma once

#include <cstdint>

#include "corvan/conversion.h"
#include "page/page.hpp"

namespace corvan::conversion {

struct FlattenerSettings {
    uint32_t dpi = 150;
    ZDL_FlattenerThreshold threshold = ZDL_FlattenerThreshold_Default;
    uint32_t max_pixels = 1u << 26;
    bool jpg = false;
    uint32_t quality = 85;
    bool hinting = false;
};

/// Replaces the content of `page` by an image of it: always in the simple mode, when it uses transparency in the
/// fast one.
void Flatten(const Page& page, const FlattenerSettings& settings, ZDL_FlattenerMode mode);

}  // namespace corvan::conversion
