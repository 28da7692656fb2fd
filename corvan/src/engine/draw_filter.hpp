// A device between a recorded page and the one that draws it: colours of DeviceCMYK through the caller's
// conversion, and content outside every layer left out when asked.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.hpp"

namespace corvan::engine {

struct FilterOptions {
    std::function<void(const uint8_t* cmyk, uint8_t* rgb, size_t count)> cmyk_to_rgb;
    bool draw_non_oc = true;
    /// What the drawing device does to what it is given: images are decoded at the resolution it draws them with.
    fz_matrix to_device = fz_identity;
    bool Needed() const { return cmyk_to_rgb || !draw_non_oc; }
};

/// A device that passes what it is given on to `target` (kept, not owned), filtered by `options`, which must
/// outlive it.
fz_device* NewFilterDevice(fz_context* ctx, fz_device* target, const FilterOptions& options);

}  // namespace corvan::engine
