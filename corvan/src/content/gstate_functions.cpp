// The flat interface of the graphics state of elements.
#include <cmath>
#include <optional>

#include "colour/color_pt.hpp"
#include "colour/color_space.hpp"
#include "colour/shading.hpp"
#include "content/element.hpp"
#include "content/element_builder.hpp"
#include "content/object_reading.hpp"
#include "content/state_font.hpp"
#include "corvan/content.h"
#include "fonts/font.hpp"
#include "fonts/shaped_text.hpp"
#include "objects/obj.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

using corvan::ColorPt;
using corvan::ColorSpace;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::content::Colour;
using corvan::content::Element;
using corvan::content::FontOfState;
using corvan::content::FontSize;
using corvan::content::GraphicsState;
using corvan::content::LookUpFont;
using corvan::fonts::Font;

namespace {

// The common path of most functions below: the body gets the element, for checks against its
// document, and a direct reference to its state, so what it assigns is in force without a further
// step.
template <class Body>
ZDL_Exception WithState(ZDL_GState gs, Body&& body) {
    return corvan::ChangeLocked(gs, [&](Element& element) { body(element, element.gs); });
}

// Reads one field chosen by a member pointer. T is deduced from both the result and the field, so
// a getter whose types do not match fails to compile.
template <class T>
ZDL_Exception Get(ZDL_GState gs, T* result, T GraphicsState::*field) {
    return WithState(gs, [&](Element&, GraphicsState& state) { Out(result, "result") = state.*field; });
}

// For fields where every value of the type is acceptable, in practice the booleans; numbers and
// enums go through SetNumber and SetEnum, which check their range.
template <class T>
ZDL_Exception Set(ZDL_GState gs, T value, T GraphicsState::*field) {
    return WithState(gs, [&](Element&, GraphicsState& state) { state.*field = value; });
}

// Returns the value so that a check can stand inside an assignment; `what` completes the error
// message.
double Finite(double value, const char* what) {
    if (!std::isfinite(value)) throw Error(std::string("The ") + what + " must be a finite number");
    return value;
}

// Both bounds are allowed values, and the field is written after the checks, so a refused number
// leaves the old one. With the bounds 0 and 1, a value of 1 is stored and 1.5 throws.
ZDL_Exception SetNumber(ZDL_GState gs, double value, double GraphicsState::*field, const char* what, double low,
                        double high) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // Must come before the range test: NaN compares false with both bounds and would pass it.
        Finite(value, what);
        if (value < low || value > high)
            throw Error(std::string("The ") + what + " must lie between " + std::to_string(low) + " and " +
                        std::to_string(high));
        state.*field = value;
    });
}

// The limit for quantities with no natural bound of their own, used with both signs where negative
// values make sense.
constexpr double kHuge = 1e30;

/// An object handle of the element's own document, or null.
ZDL_Obj SameDocument(const Element& element, ZDL_Obj object) {
    // Null passes through as a valid value and clears the field, so callers need no separate way
    // to remove an object.
    if (!object) return nullptr;
    corvan::content::RequireUsable(element, *corvan::Resolve(object)->Doc(), "object");
    return object;
}

// The new handle is checked before it is assigned, so an object that the element may not use
// leaves the field as it was.
ZDL_Exception SetObject(ZDL_GState gs, ZDL_Obj object, ZDL_Obj GraphicsState::*field) {
    return WithState(gs, [&](Element& element, GraphicsState& state) { state.*field = SameDocument(element, object); });
}

// Selects the pattern space and the pattern in one step, whatever space was in force.
// SetPatternColour, in contrast, requires the pattern space to be set already.
ZDL_Exception SetPattern(ZDL_GState gs, ZDL_Obj pattern, bool fill) {
    return WithState(gs, [&](Element& element, GraphicsState& state) {
        if (!pattern) throw Error("The pattern is null");
        corvan::content::RequireUsable(element, *corvan::Resolve(pattern)->Doc(), "pattern");
        corvan::content::Colour& colour = fill ? state.fill : state.stroke;
        // With 0 components the pattern takes no tint. A later SetPatternColour on this colour
        // therefore stores the pattern and ignores its colour point.
        colour.space = {"Pattern", nullptr, 0};
        colour.values.clear();
        colour.pattern = pattern;
    });
}

// Accepts the values from 0 to `last`, which must be the enum's highest value; a new enumerator
// added after it would be refused until the caller's `last` is changed.
template <class Enum>
ZDL_Exception SetEnum(ZDL_GState gs, Enum value, Enum GraphicsState::*field, Enum last, const char* what) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // The test is needed because a caller of the flat interface can pass any integer as an
        // enum.
        if (value < Enum(0) || value > last) throw Error(std::string("Unknown ") + what + " " + std::to_string(value));
        state.*field = value;
    });
}

// Narrows WithState to one of the two colours; the element is passed on for the document checks of
// SetSpace and SetPatternColour.
template <class Body>
ZDL_Exception WithColour(ZDL_GState gs, bool fill, Body&& body) {
    return WithState(gs,
                     [&](Element& element, GraphicsState& state) { body(element, fill ? state.fill : state.stroke); });
}

std::shared_ptr<ColorSpace> SpaceOf(const Colour& colour) {
    // The object takes precedence over the family name, which for a document's space would give a
    // kind but not its parameters.
    if (colour.space.object) return ColorSpace::FromObject(colour.space.object);
    const std::string& family = colour.space.family;
    if (family == "DeviceRGB") return ColorSpace::Device(ZDL_ColorSpaceType_DeviceRGB);
    if (family == "DeviceCMYK") return ColorSpace::Device(ZDL_ColorSpaceType_DeviceCMYK);
    if (family == "Pattern") return ColorSpace::Device(ZDL_ColorSpaceType_Pattern);
    // DeviceGray is also the answer for a family that none of the tests above knows.
    return ColorSpace::Device(ZDL_ColorSpaceType_DeviceGray);
}

/// The first values of `cp`, as many as the colour's space has components.
std::vector<double> ValuesFor(const Colour& colour, ZDL_ColorPt cp) {
    const ColorPt value = corvan::ColorPtOf(cp);
    const int count = colour.space.components;
    // A point may carry more values than needed but not fewer: for DeviceCMYK with 4 components, 3
    // values throw and 5 are cut to 4.
    if (value.Count() < count)
        throw Error("The colour has " + std::to_string(value.Count()) + " colorants; its space takes " +
                    std::to_string(count));
    auto values = value.Values();
    values.resize(size_t(count));
    return values;
}

ZDL_Exception GetSpace(ZDL_GState gs, bool fill, ZDL_ColorSpace* result) {
    return WithColour(gs, fill, [&](Element&, Colour& colour) {
        auto& out = Out(result, "result");
        // The space is worked out anew at each call from the stored family and object; the state
        // itself keeps no ColorSpace.
        out = corvan::PublishColorSpace(SpaceOf(colour));
    });
}

ZDL_Exception GetColour(ZDL_GState gs, bool fill, ZDL_ColorPt* result) {
    return WithColour(gs, fill, [&](Element&, Colour& colour) {
        auto& out = Out(result, "result");
        // The values are handed over as they stand, in the colour's own space and without
        // conversion to RGB.
        out = corvan::NewColorPt(ColorPt(colour.values));
    });
}

ZDL_Exception SetSpace(ZDL_GState gs, bool fill, ZDL_ColorSpace cs) {
    return WithColour(gs, fill, [&](Element& element, Colour& colour) {
        const auto space = corvan::Resolve(cs);
        ZDL_Obj object = nullptr;
        // A space that lives in a document is remembered by its object's handle, so the element
        // must be allowed to use that document. A space without a place needs no such check.
        if (space->Place()) {
            object = space->Place()->Handle();
            corvan::content::RequireUsable(element, *corvan::Resolve(object)->Doc(), "colour space");
        }
        // A pattern space counts the components of its underlying space, 0 when it has none.
        colour.space = {space->FamilyName(), object, space->ComponentCount()};
        if (space->Type() == ZDL_ColorSpaceType_Pattern) {
            colour.values.clear();
        } else {
            // Going from DeviceRGB {1, 0, 0} to another space does not try to keep the red: the
            // values become the new space's initial colour.
            colour.values = space->InitialColor().Values();
        }
        // Dropped with the old space, since a pattern left over would make the getters report one
        // for a plain colour.
        colour.pattern = nullptr;
    });
}

ZDL_Exception SetColour(ZDL_GState gs, bool fill, ZDL_ColorPt c) {
    return WithColour(gs, fill, [&](Element&, Colour& colour) {
        // Without this, the values would be stored as the tint of whatever pattern is current and
        // the colour would not be what the caller asked for.
        if (colour.space.family == "Pattern") throw Error("The colour space is a pattern space: give a pattern");
        colour.values = ValuesFor(colour, c);
    });
}

ZDL_Exception SetPatternColour(ZDL_GState gs, bool fill, ZDL_Obj pattern, ZDL_ColorPt c) {
    return WithColour(gs, fill, [&](Element& element, Colour& colour) {
        if (!pattern) throw Error("The pattern is null");
        corvan::content::RequireUsable(element, *corvan::Resolve(pattern)->Doc(), "pattern");
        // The space is not switched silently: the number of values expected from `c` comes from
        // the pattern space chosen before.
        if (colour.space.family != "Pattern") throw Error("The colour space is no pattern space");
        // `c` is read when the space has an underlying one, and left alone otherwise.
        colour.values = colour.space.components > 0 ? ValuesFor(colour, c) : std::vector<double>{};
        colour.pattern = pattern;
    });
}

}  // namespace

ZDL_Exception ZDL_GStateGetTransform(ZDL_GState gs, ZDL_Matrix2D* result) {
    return WithState(gs, [&](Element&, GraphicsState& state) { Out(result, "result") = state.ctm.ToRecord(); });
}
// Null when the stroke colour is not a pattern, or when a pattern space has been selected but no
// pattern given yet.
ZDL_Exception ZDL_GStateGetStrokePattern(ZDL_GState gs, ZDL_Obj* result) {
    return WithState(gs, [&](Element&, GraphicsState& state) { Out(result, "result") = state.stroke.pattern; });
}
ZDL_Exception ZDL_GStateGetFillPattern(ZDL_GState gs, ZDL_Obj* result) {
    return WithState(gs, [&](Element&, GraphicsState& state) { Out(result, "result") = state.fill.pattern; });
}
ZDL_Exception ZDL_GStateGetFlatness(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::flatness);
}
ZDL_Exception ZDL_GStateGetLineCap(ZDL_GState gs, ZDL_LineCap* result) {
    return Get(gs, result, &GraphicsState::line_cap);
}
ZDL_Exception ZDL_GStateGetLineJoin(ZDL_GState gs, ZDL_LineJoin* result) {
    return Get(gs, result, &GraphicsState::line_join);
}
ZDL_Exception ZDL_GStateGetLineWidth(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::line_width);
}
ZDL_Exception ZDL_GStateGetMiterLimit(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::miter_limit);
}
ZDL_Exception ZDL_GStateGetPhase(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::dash_phase);
}
ZDL_Exception ZDL_GStateGetCharSpacing(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::char_spacing);
}
ZDL_Exception ZDL_GStateGetWordSpacing(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::word_spacing);
}
// The scale is a percentage, so the normal width is 100 and not 1.
ZDL_Exception ZDL_GStateGetHorizontalScale(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::horizontal_scale);
}
ZDL_Exception ZDL_GStateGetLeading(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::leading);
}
ZDL_Exception ZDL_GStateGetFontSize(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::font_size);
}
ZDL_Exception ZDL_GStateGetTextRenderMode(ZDL_GState gs, ZDL_TextRenderMode* result) {
    return Get(gs, result, &GraphicsState::render_mode);
}
ZDL_Exception ZDL_GStateGetTextRise(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::rise);
}
ZDL_Exception ZDL_GStateIsTextKnockout(ZDL_GState gs, bool* result) {
    return Get(gs, result, &GraphicsState::knockout);
}
ZDL_Exception ZDL_GStateGetRenderingIntent(ZDL_GState gs, ZDL_RenderingIntent* result) {
    return Get(gs, result, &GraphicsState::intent);
}
// A plain name lookup that needs no element. A name outside the four of the standard gives
// RelativeColorimetric and no error.
ZDL_Exception ZDL_GStateGetRenderingIntentType(const char* name, ZDL_RenderingIntent* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::content::IntentOf(corvan::CStringOf(name, "name"));
    });
}
ZDL_Exception ZDL_GStateGetBlendMode(ZDL_GState gs, ZDL_BlendMode* result) {
    return Get(gs, result, &GraphicsState::blend_mode);
}
ZDL_Exception ZDL_GStateGetFillOpacity(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::fill_opacity);
}
ZDL_Exception ZDL_GStateGetStrokeOpacity(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::stroke_opacity);
}
ZDL_Exception ZDL_GStateGetAISFlag(ZDL_GState gs, bool* result) {
    return Get(gs, result, &GraphicsState::alpha_is_shape);
}
// Null means that no soft mask is in force.
ZDL_Exception ZDL_GStateGetSoftMask(ZDL_GState gs, ZDL_Obj* result) {
    return Get(gs, result, &GraphicsState::soft_mask);
}
// The matrix is the CTM from when the mask was set, which can differ from the element's current
// one.
ZDL_Exception ZDL_GStateGetSoftMaskTransform(ZDL_GState gs, ZDL_Matrix2D* result) {
    return WithState(gs,
                     [&](Element&, GraphicsState& state) { Out(result, "result") = state.soft_mask_ctm.ToRecord(); });
}
ZDL_Exception ZDL_GStateGetStrokeOverprint(ZDL_GState gs, bool* result) {
    return Get(gs, result, &GraphicsState::stroke_overprint);
}
ZDL_Exception ZDL_GStateGetFillOverprint(ZDL_GState gs, bool* result) {
    return Get(gs, result, &GraphicsState::fill_overprint);
}
// Get needs the result and the field to have the same type. The field is an int and the result an
// int32_t, so the value is assigned through a body of its own.
ZDL_Exception ZDL_GStateGetOverprintMode(ZDL_GState gs, int32_t* result) {
    return WithState(gs, [&](Element&, GraphicsState& state) { Out(result, "result") = state.overprint_mode; });
}
ZDL_Exception ZDL_GStateGetAutoStrokeAdjust(ZDL_GState gs, bool* result) {
    return Get(gs, result, &GraphicsState::auto_stroke_adjust);
}
ZDL_Exception ZDL_GStateGetSmoothnessTolerance(ZDL_GState gs, double* result) {
    return Get(gs, result, &GraphicsState::smoothness);
}
ZDL_Exception ZDL_GStateGetTransferFunct(ZDL_GState gs, ZDL_Obj* result) {
    return Get(gs, result, &GraphicsState::transfer);
}
ZDL_Exception ZDL_GStateGetBlackGenFunct(ZDL_GState gs, ZDL_Obj* result) {
    return Get(gs, result, &GraphicsState::black_generation);
}
ZDL_Exception ZDL_GStateGetUCRFunct(ZDL_GState gs, ZDL_Obj* result) {
    return Get(gs, result, &GraphicsState::undercolor_removal);
}
ZDL_Exception ZDL_GStateGetHalftone(ZDL_GState gs, ZDL_Obj* result) {
    return Get(gs, result, &GraphicsState::halftone);
}

ZDL_Exception ZDL_GStateSetTransformMatrix(ZDL_GState gs, const ZDL_Matrix2D* mtx) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // A null matrix resets the CTM to a default-made Matrix, the value a new GraphicsState
        // has.
        const corvan::Matrix m = mtx ? corvan::Matrix::From(*mtx) : corvan::Matrix();
        if (!m.Finite()) throw Error("The matrix must be finite");
        state.ctm = m;
    });
}
ZDL_Exception ZDL_GStateSetTransform(ZDL_GState gs, double a, double b, double c, double d, double h, double v) {
    const ZDL_Matrix2D m{a, b, c, d, h, v};
    // Goes through the matrix version, so the finiteness check applies to the six numbers too.
    return ZDL_GStateSetTransformMatrix(gs, &m);
}
ZDL_Exception ZDL_GStateConcatMatrix(ZDL_GState gs, const ZDL_Matrix2D* mtx) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // Null leaves the CTM as it is, unlike in ZDL_GStateSetTransformMatrix, where it resets
        // it.
        if (!mtx) return;
        const corvan::Matrix m = corvan::Matrix::From(*mtx);
        if (!m.Finite()) throw Error("The matrix must be finite");
        // The new matrix is applied first and the old CTM after it, as with the PDF operator cm.
        // With a CTM that moves by (10, 20) and a new scale of 2, the point (1, 1) goes to (2, 2)
        // and then to (12, 22); the other order would give (22, 42).
        state.ctm = m.Then(state.ctm);
    });
}
ZDL_Exception ZDL_GStateConcat(ZDL_GState gs, double a, double b, double c, double d, double h, double v) {
    const ZDL_Matrix2D m{a, b, c, d, h, v};
    return ZDL_GStateConcatMatrix(gs, &m);
}
ZDL_Exception ZDL_GStateSetStrokeColorWithPattern(ZDL_GState gs, ZDL_Obj pattern) {
    return SetPattern(gs, pattern, false);
}
ZDL_Exception ZDL_GStateSetFillColorWithPattern(ZDL_GState gs, ZDL_Obj pattern) {
    return SetPattern(gs, pattern, true);
}
ZDL_Exception ZDL_GStateSetFlatness(ZDL_GState gs, double flatness) {
    return SetNumber(gs, flatness, &GraphicsState::flatness, "flatness", 0, 100);
}
ZDL_Exception ZDL_GStateSetLineCap(ZDL_GState gs, ZDL_LineCap cap) {
    return SetEnum(gs, cap, &GraphicsState::line_cap, ZDL_LineCap_Square, "line cap");
}
ZDL_Exception ZDL_GStateSetLineJoin(ZDL_GState gs, ZDL_LineJoin join) {
    return SetEnum(gs, join, &GraphicsState::line_join, ZDL_LineJoin_Bevel, "line join");
}
// A width of 0 is allowed: PDF takes it as the thinnest line the device can draw.
ZDL_Exception ZDL_GStateSetLineWidth(ZDL_GState gs, double width) {
    return SetNumber(gs, width, &GraphicsState::line_width, "line width", 0, kHuge);
}
// The lower bound is 1 because the ratio of miter length to line width is never smaller.
ZDL_Exception ZDL_GStateSetMiterLimit(ZDL_GState gs, double miter_limit) {
    return SetNumber(gs, miter_limit, &GraphicsState::miter_limit, "miter limit", 1, kHuge);
}
ZDL_Exception ZDL_GStateSetDashPattern(ZDL_GState gs, ZDL_DoubleList dash_array, double phase) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // An empty list may come with a null pointer; it stands for a solid line.
        if (dash_array.count > 0 && !dash_array.items) throw Error("The dash lengths are null");
        std::vector<double> dashes(dash_array.items, dash_array.items + dash_array.count);
        // Starts true for the empty list, so that the test after the loop refuses just those lists
        // that have entries which are all 0. {3, 0} passes and {0, 0} throws, since a pattern of
        // no length would never advance along the line.
        bool any = dashes.empty();
        for (double d : dashes) {
            if (!std::isfinite(d) || d < 0) throw Error("A dash length must be a number of 0 or more");
            any = any || d > 0;
        }
        if (!any) throw Error("The dash lengths must not all be 0");
        state.dashes = std::move(dashes);
        // The phase may be negative; it has to be finite but has no range.
        state.dash_phase = Finite(phase, "dash phase");
    });
}
ZDL_Exception ZDL_GStateSetCharSpacing(ZDL_GState gs, double char_spacing) {
    // Negative spacing is valid and draws the characters closer together.
    return SetNumber(gs, char_spacing, &GraphicsState::char_spacing, "character spacing", -kHuge, kHuge);
}
ZDL_Exception ZDL_GStateSetWordSpacing(ZDL_GState gs, double word_spacing) {
    return SetNumber(gs, word_spacing, &GraphicsState::word_spacing, "word spacing", -kHuge, kHuge);
}
ZDL_Exception ZDL_GStateSetHorizontalScale(ZDL_GState gs, double hscale) {
    // Negative scales are accepted, which mirror the text horizontally.
    return SetNumber(gs, hscale, &GraphicsState::horizontal_scale, "horizontal scale", -kHuge, kHuge);
}
ZDL_Exception ZDL_GStateSetLeading(ZDL_GState gs, double leading) {
    return SetNumber(gs, leading, &GraphicsState::leading, "leading", -kHuge, kHuge);
}
ZDL_Exception ZDL_GStateSetTextRenderMode(ZDL_GState gs, ZDL_TextRenderMode rmode) {
    // Clip is the last of the text rendering modes and so the upper limit.
    return SetEnum(gs, rmode, &GraphicsState::render_mode, ZDL_TextRenderMode_Clip, "text rendering mode");
}
ZDL_Exception ZDL_GStateSetTextRise(ZDL_GState gs, double rise) {
    return SetNumber(gs, rise, &GraphicsState::rise, "text rise", -kHuge, kHuge);
}
ZDL_Exception ZDL_GStateSetTextKnockout(ZDL_GState gs, bool knockout) {
    return Set(gs, knockout, &GraphicsState::knockout);
}
ZDL_Exception ZDL_GStateSetRenderingIntent(ZDL_GState gs, ZDL_RenderingIntent intent) {
    return SetEnum(gs, intent, &GraphicsState::intent, ZDL_RenderingIntent_Perceptual, "rendering intent");
}
ZDL_Exception ZDL_GStateSetBlendMode(ZDL_GState gs, ZDL_BlendMode BM) {
    // The limit also keeps the stored value within the table that BlendModeName indexes, where
    // Luminosity is the last name.
    return SetEnum(gs, BM, &GraphicsState::blend_mode, ZDL_BlendMode_Luminosity, "blend mode");
}
ZDL_Exception ZDL_GStateSetFillOpacity(ZDL_GState gs, double ca) {
    // Both ends are valid: 0 is fully transparent and 1 opaque.
    return SetNumber(gs, ca, &GraphicsState::fill_opacity, "fill opacity", 0, 1);
}
ZDL_Exception ZDL_GStateSetStrokeOpacity(ZDL_GState gs, double ca) {
    return SetNumber(gs, ca, &GraphicsState::stroke_opacity, "stroke opacity", 0, 1);
}
ZDL_Exception ZDL_GStateSetAISFlag(ZDL_GState gs, bool AIS) {
    return Set(gs, AIS, &GraphicsState::alpha_is_shape);
}
// Stores the mask together with the CTM in force now, which fixes the mask's coordinate system. A
// transform set later moves the element but not the mask, so a caller who wants both to share it
// sets the transform first.
ZDL_Exception ZDL_GStateSetSoftMask(ZDL_GState gs, ZDL_Obj SM) {
    return WithState(gs, [&](Element& element, GraphicsState& state) {
        state.soft_mask = SameDocument(element, SM);
        // Also recorded when the mask is cleared, which is harmless: Differences compares this
        // matrix just when there is a mask.
        state.soft_mask_ctm = state.ctm;
    });
}
ZDL_Exception ZDL_GStateSetStrokeOverprint(ZDL_GState gs, bool OP) {
    return Set(gs, OP, &GraphicsState::stroke_overprint);
}
ZDL_Exception ZDL_GStateSetFillOverprint(ZDL_GState gs, bool op) {
    return Set(gs, op, &GraphicsState::fill_overprint);
}
ZDL_Exception ZDL_GStateSetOverprintMode(ZDL_GState gs, int32_t OPM) {
    return WithState(gs, [&](Element&, GraphicsState& state) {
        // PDF defines these two modes, so the value is checked by hand here instead of through
        // SetEnum, the field being a plain int.
        if (OPM != 0 && OPM != 1) throw Error("The overprint mode is 0 or 1, not " + std::to_string(OPM));
        state.overprint_mode = OPM;
    });
}
ZDL_Exception ZDL_GStateSetAutoStrokeAdjust(ZDL_GState gs, bool SA) {
    return Set(gs, SA, &GraphicsState::auto_stroke_adjust);
}
ZDL_Exception ZDL_GStateSetSmoothnessTolerance(ZDL_GState gs, double SM) {
    return SetNumber(gs, SM, &GraphicsState::smoothness, "smoothness tolerance", 0, 1);
}
ZDL_Exception ZDL_GStateSetBlackGenFunct(ZDL_GState gs, ZDL_Obj BG) {
    // Like the other function and halftone setters here, it accepts null to remove the entry and
    // refuses an object that the element may not use.
    return SetObject(gs, BG, &GraphicsState::black_generation);
}
ZDL_Exception ZDL_GStateSetUCRFunct(ZDL_GState gs, ZDL_Obj UCR) {
    return SetObject(gs, UCR, &GraphicsState::undercolor_removal);
}
ZDL_Exception ZDL_GStateSetTransferFunct(ZDL_GState gs, ZDL_Obj TR) {
    return SetObject(gs, TR, &GraphicsState::transfer);
}
ZDL_Exception ZDL_GStateSetHalftone(ZDL_GState gs, ZDL_Obj HT) {
    return SetObject(gs, HT, &GraphicsState::halftone);
}

// The stroke and fill functions from here on differ just in the flag that picks the colour. A
// caller sets the space before the colour, as setting a space resets the values and the pattern.
ZDL_Exception ZDL_GStateGetFillColorSpace(ZDL_GState gs, ZDL_ColorSpace* result) {
    return GetSpace(gs, true, result);
}
ZDL_Exception ZDL_GStateGetStrokeColorSpace(ZDL_GState gs, ZDL_ColorSpace* result) {
    return GetSpace(gs, false, result);
}
ZDL_Exception ZDL_GStateGetFillColor(ZDL_GState gs, ZDL_ColorPt* result) {
    return GetColour(gs, true, result);
}
ZDL_Exception ZDL_GStateGetStrokeColor(ZDL_GState gs, ZDL_ColorPt* result) {
    return GetColour(gs, false, result);
}
ZDL_Exception ZDL_GStateSetFillColorSpace(ZDL_GState gs, ZDL_ColorSpace cs) {
    return SetSpace(gs, true, cs);
}
ZDL_Exception ZDL_GStateSetStrokeColorSpace(ZDL_GState gs, ZDL_ColorSpace cs) {
    return SetSpace(gs, false, cs);
}
ZDL_Exception ZDL_GStateSetFillColorWithColorPt(ZDL_GState gs, ZDL_ColorPt c) {
    return SetColour(gs, true, c);
}
ZDL_Exception ZDL_GStateSetStrokeColorWithColorPt(ZDL_GState gs, ZDL_ColorPt c) {
    return SetColour(gs, false, c);
}
// Needs a pattern space selected beforehand, with `c` giving the tint if that space has an
// underlying one; ZDL_GStateSetFillColorWithPattern needs no such preparation.
ZDL_Exception ZDL_GStateSetFillColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c) {
    return SetPatternColour(gs, true, pattern, c);
}
ZDL_Exception ZDL_GStateSetStrokeColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c) {
    return SetPatternColour(gs, false, pattern, c);
}

// Builds a font handle from the dictionary in the state. The size is not part of it and is read
// with ZDL_GStateGetFontSize.
ZDL_Exception ZDL_GStateGetFont(ZDL_GState gs, ZDL_Font* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(gs);
        std::lock_guard lock(element->mutex);
        // A state without a font is a normal case: the result is a null handle and the call
        // succeeds.
        if (!element->gs.font) {
            out = nullptr;
            return;
        }
        const auto node = corvan::Resolve(element->gs.font);
        // A font written directly inside a resource dictionary, or named by an ExtGState's /Font array, is read
        // where it stands.
        out = corvan::fonts::Font::Publish(node->Doc(), node->Address());
    });
}
// Sets the font and its size together, as the PDF operator Tf does. On a text element it also
// replaces the metrics and measures the text again, since its extent depends on both.
ZDL_Exception ZDL_GStateSetFont(ZDL_GState gs, ZDL_Font font, double font_sz) {
    return Guard([&] {
        const auto element = corvan::Resolve(gs);
        // Looked up before the element is locked, so a font that cannot be found fails without
        // touching the element and the lock is held for less time.
        const FontOfState found = LookUpFont(font);
        std::lock_guard lock(element->mutex);
        // Comes before the first assignment, so a font from a document that the element may not
        // use changes nothing.
        corvan::content::RequireUsable(*element, *found.document, "font");
        element->gs.font = found.dict;
        // The resources noted for the old font belong to the place where that Type 3 font was
        // used; kept, they would be taken for those of the new one.
        element->gs.font_resources = nullptr;
        element->gs.font_size = FontSize(font_sz);
        // Other element types just carry the font in their state and have no text to measure.
        if (element->type == ZDL_ElementType_Text) {
            element->font = found.metrics;
            element->document = found.document;
            // Called last, when the dictionary, size, metrics and document of the new font are all
            // in place.
            element->Measure();
        }
    });
}
