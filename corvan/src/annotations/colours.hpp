// The colours of annotations as colour values, and conversions between the device families by the simple
// formulas of ISO 32000 (10.4), which readers of /C and /IC use.
#pragma once

#include "annotations/appearance.hpp"
#include "colour/color_pt.hpp"

namespace corvan::annotations {

/// A new colour value of the components.
ZDL_ColorPt NewColour(const Components& colour);
/// The colour in `components` (1, 3 or 4) components; no colour gives zeros.
Components Converted(const Components& colour, size_t components);
/// The first `count` components of a colour value; 0 gives no colour, and a count other than 0, 1, 3 or 4 is
/// refused.
Components ComponentsOf(ZDL_ColorPt colour, int32_t count);
/// Sets or, for no colour, removes the entry.
void PutColour(const Entries& dict, const std::string& key, const Components& colour);

}  // namespace corvan::annotations
