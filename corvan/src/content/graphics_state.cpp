/*
 * Compares graphics states attribute by attribute and translates between PDF names and the enums
 * that the state stores. Differences walks two states and returns the attributes whose values are
 * not exactly equal, in a fixed order. The name lookups share two tables in which an entry's
 * position is its enum value, so both directions depend on the order of those tables.
 * InitialColour gives the values that a newly selected colour space starts with. Nothing here
 * changes a state or keeps data between calls.
 */
#include "content/graphics_state.hpp"

#include <array>

namespace corvan::content {

namespace {

// The order must match ZDL_BlendMode, since BlendModeOf casts the index found and BlendModeName
// indexes by the value: "Multiply" at index 1 is ZDL_BlendMode(1).
constexpr std::array<const char*, 16> kBlendModes = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "HardLight", "SoftLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};
// Tied to the order of ZDL_RenderingIntent in the same way.
constexpr std::array<const char*, 4> kIntents = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation",
                                                 "Perceptual"};

// Exact comparison without a tolerance: matrices that differ by a rounding error count as
// different.
bool Same(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.h == b.h && a.v == b.v;
}

}  // namespace

std::vector<ZDL_GStateAttribute> Differences(const GraphicsState& a, const GraphicsState& b) {
    std::vector<ZDL_GStateAttribute> out;
    auto add = [&](bool differ, ZDL_GStateAttribute attribute) {
        if (differ) out.push_back(attribute);
    };
    add(!Same(a.ctm, b.ctm), ZDL_GStateAttribute_Transform);
    add(a.line_width != b.line_width, ZDL_GStateAttribute_LineWidth);
    add(a.line_cap != b.line_cap, ZDL_GStateAttribute_LineCap);
    add(a.line_join != b.line_join, ZDL_GStateAttribute_LineJoin);
    add(a.flatness != b.flatness, ZDL_GStateAttribute_Flatness);
    add(a.miter_limit != b.miter_limit, ZDL_GStateAttribute_MiterLimit);
    // The array and the phase share one attribute, as the PDF operator d sets both together.
    add(a.dashes != b.dashes || a.dash_phase != b.dash_phase, ZDL_GStateAttribute_DashPattern);
    add(a.char_spacing != b.char_spacing, ZDL_GStateAttribute_CharSpacing);
    add(a.word_spacing != b.word_spacing, ZDL_GStateAttribute_WordSpacing);
    add(a.horizontal_scale != b.horizontal_scale, ZDL_GStateAttribute_HorizontalScale);
    add(a.leading != b.leading, ZDL_GStateAttribute_Leading);
    add(a.font != b.font, ZDL_GStateAttribute_Font);
    add(a.font_size != b.font_size, ZDL_GStateAttribute_FontSize);
    add(a.render_mode != b.render_mode, ZDL_GStateAttribute_TextRenderMode);
    add(a.rise != b.rise, ZDL_GStateAttribute_TextRise);
    add(a.knockout != b.knockout, ZDL_GStateAttribute_TextKnockout);
    add(a.blend_mode != b.blend_mode, ZDL_GStateAttribute_BlendMode);
    add(a.fill_opacity != b.fill_opacity, ZDL_GStateAttribute_FillOpacity);
    add(a.stroke_opacity != b.stroke_opacity, ZDL_GStateAttribute_StrokeOpacity);
    add(a.alpha_is_shape != b.alpha_is_shape, ZDL_GStateAttribute_AlphaIsShape);
    // The mask's matrix matters only while there is a mask. Two states without one are equal here
    // even if their soft_mask_ctm differ.
    add(a.soft_mask != b.soft_mask || (a.soft_mask && !Same(a.soft_mask_ctm, b.soft_mask_ctm)),
        ZDL_GStateAttribute_SoftMask);
    add(a.smoothness != b.smoothness, ZDL_GStateAttribute_Smoothness);
    add(a.auto_stroke_adjust != b.auto_stroke_adjust, ZDL_GStateAttribute_AutoStrokeAdjust);
    add(a.stroke_overprint != b.stroke_overprint, ZDL_GStateAttribute_StrokeOverprint);
    add(a.fill_overprint != b.fill_overprint, ZDL_GStateAttribute_FillOverprint);
    add(a.overprint_mode != b.overprint_mode, ZDL_GStateAttribute_OverprintMode);
    add(a.intent != b.intent, ZDL_GStateAttribute_RenderingIntent);
    add(a.transfer != b.transfer, ZDL_GStateAttribute_TransferFunct);
    add(a.black_generation != b.black_generation, ZDL_GStateAttribute_BlackGenFunct);
    add(a.undercolor_removal != b.undercolor_removal, ZDL_GStateAttribute_UCRFunct);
    add(a.halftone != b.halftone, ZDL_GStateAttribute_Halftone);
    // Equality of spaces looks at family and object and leaves the component count out.
    add(!(a.fill.space == b.fill.space), ZDL_GStateAttribute_FillColorSpace);
    // Values and pattern are reported apart from the space, so going from gray {0} to RGB {0, 0,
    // 0} yields both the space and the colour attribute.
    add(a.fill.values != b.fill.values || a.fill.pattern != b.fill.pattern, ZDL_GStateAttribute_FillColor);
    add(!(a.stroke.space == b.stroke.space), ZDL_GStateAttribute_StrokeColorSpace);
    add(a.stroke.values != b.stroke.values || a.stroke.pattern != b.stroke.pattern, ZDL_GStateAttribute_StrokeColor);
    return out;
}

ZDL_BlendMode BlendModeOf(const std::string& name) {
    for (size_t i = 0; i < kBlendModes.size(); ++i)
        if (name == kBlendModes[i]) return ZDL_BlendMode(i);
    return ZDL_BlendMode_Normal;
}

const char* BlendModeName(ZDL_BlendMode mode) {
    // An out-of-range mode makes at() throw std::out_of_range instead of reading past the table.
    return kBlendModes.at(size_t(mode));
}

ZDL_RenderingIntent IntentOf(const std::string& name) {
    for (size_t i = 0; i < kIntents.size(); ++i)
        if (name == kIntents[i]) return ZDL_RenderingIntent(i);
    // An unknown intent name falls back to RelativeColorimetric, which is also the default of
    // GraphicsState.
    return ZDL_RenderingIntent_RelativeColorimetric;
}

const char* IntentName(ZDL_RenderingIntent intent) {
    return kIntents.at(size_t(intent));
}

std::vector<double> InitialColour(const ColourSpace& space) {
    // The count is that of the underlying space, so a pattern space without one starts with no
    // values.
    if (space.family == "Pattern") return std::vector<double>(size_t(space.components), 0.0);
    if (space.family == "DeviceCMYK") return {0, 0, 0, 1};
    // Tints start at full ink.
    if (space.family == "Separation" || space.family == "DeviceN")
        return std::vector<double>(size_t(space.components), 1.0);
    // At least one value is given even for a count of 0 or less; a three-component space gives {0,
    // 0, 0}.
    return std::vector<double>(size_t(std::max(space.components, 1)), 0.0);
}

}  // namespace corvan::content
