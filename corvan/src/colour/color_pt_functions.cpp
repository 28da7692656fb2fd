// The flat interface of colour values.
#include "colour/color_pt.hpp"
#include "corvan/colour.h"

using corvan::ColorPt;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

// The count is four from the start, whatever space the colour is meant for; ColorSpace::Convert
// ignores the colorants that a smaller space does not need.
ZDL_Exception ZDL_ColorPtInit(double x, double y, double z, double w, ZDL_ColorPt* result) {
    return Guard([&] { Out(result, "result") = corvan::NewColorPt(ColorPt({x, y, z, w})); });
}

ZDL_Exception ZDL_ColorPtCompare(ZDL_ColorPt left, ZDL_ColorPt right, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Equality is exact, so values that differ by a rounding step are unequal.
        out = *Resolve(left) == *Resolve(right);
    });
}

ZDL_Exception ZDL_ColorPtDestroy(ZDL_ColorPt auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Colorants after the fourth keep their values, and a count below four rises to four.
ZDL_Exception ZDL_ColorPtSet(ZDL_ColorPt cp, double x, double y, double z, double w) {
    return Guard([&] { Resolve(cp)->SetFirstFour(x, y, z, w); });
}

// Does not extend the colour: an index at or above the count is an error, so raise the count
// first.
ZDL_Exception ZDL_ColorPtSetByIndex(ZDL_ColorPt cp, int32_t colorant_index, double colorant_value) {
    return Guard([&] { Resolve(cp)->Set(colorant_index, colorant_value); });
}

ZDL_Exception ZDL_ColorPtGet(ZDL_ColorPt cp, int32_t colorant_index, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(cp)->Get(colorant_index);
    });
}

// Colorants added this way read 0, and those cut off do not return when the count grows again.
ZDL_Exception ZDL_ColorPtSetColorantNum(ZDL_ColorPt cp, int32_t num) {
    return Guard([&] { Resolve(cp)->SetCount(num); });
}

ZDL_Exception ZDL_ColorPtGetColorantNum(ZDL_ColorPt cp, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(cp)->Count();
    });
}
