#include "annotations/colours.hpp"

#include <algorithm>

namespace corvan::annotations {

ZDL_ColorPt NewColour(const Components& colour) {
    ColorPt value(colour);
    if (colour.empty()) value.SetCount(0);
    return NewColorPt(value);
}

Components Converted(const Components& colour, size_t components) {
    if (colour.empty()) return Components(components, 0.0);
    if (colour.size() == components) return colour;
    // Through RGB.
    Components rgb;
    if (colour.size() == 1) rgb = {colour[0], colour[0], colour[0]};
    if (colour.size() == 3) rgb = colour;
    if (colour.size() == 4) {
        for (int i = 0; i < 3; ++i) rgb.push_back(1 - std::min(1.0, colour[size_t(i)] + colour[3]));
    }
    if (components == 3) return rgb;
    if (components == 1) return {0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]};
    const double c = 1 - rgb[0], m = 1 - rgb[1], y = 1 - rgb[2];
    const double k = std::min({c, m, y});
    return {c - k, m - k, y - k, k};
}

Components ComponentsOf(ZDL_ColorPt colour, int32_t count) {
    if (count != 0 && count != 1 && count != 3 && count != 4) {
        throw Error("A colour has 0, 1, 3 or 4 components, not " + std::to_string(count));
    }
    const ColorPt value = ColorPtOf(colour);
    Components components;
    for (int i = 0; i < count; ++i) {
        const double v = i < value.Count() ? value.Get(i) : 0;
        if (!(v >= 0 && v <= 1)) throw Error("A colour component lies outside 0 to 1");
        components.push_back(v);
    }
    return components;
}

void PutColour(const Entries& dict, const std::string& key, const Components& colour) {
    if (colour.empty()) return dict.Erase(key);
    dict.PutNumbers(key, colour);
}

}  // namespace corvan::annotations
