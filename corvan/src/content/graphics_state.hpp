// The graphics state of ISO 32000 as content sets it, and how two states differ.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvan/content.h"
#include "runtime/geometry.hpp"

namespace corvan {
class ObjNode;
}

namespace corvan::content {

class Element;

/// A colour space: a device family by name, or an object of the document.
struct ColourSpace {
    std::string family = "DeviceGray";  // DeviceGray, DeviceRGB, DeviceCMYK, Pattern, or the object's family
    ZDL_Obj object = nullptr;           // the space's array or name object, when it is not a bare device name
    int components = 1;                 // of a colour value; a pattern space's underlying one, 0 for none
    bool operator==(const ColourSpace& o) const { return family == o.family && object == o.object; }
};

/// A colour as values of its space, or a pattern with the values of the underlying space.
struct Colour {
    ColourSpace space;
    std::vector<double> values = {0};
    ZDL_Obj pattern = nullptr;
    bool operator==(const Colour& o) const { return space == o.space && values == o.values && pattern == o.pattern; }
};

/// One clip of a chain of clips: a clipping path, or the clip of a text object, or a form's box.
struct ClipNode {
    uint64_t id;
    std::shared_ptr<const ClipNode> parent;
    /// The element that clips: its path, or the text end that closes the clipping text.
    std::weak_ptr<Element> element;
};

struct GraphicsState {
    Matrix ctm;
    Colour fill, stroke;
    double line_width = 1;
    ZDL_LineCap line_cap = ZDL_LineCap_Butt;
    ZDL_LineJoin line_join = ZDL_LineJoin_Miter;
    double miter_limit = 10;
    std::vector<double> dashes;
    double dash_phase = 0;
    double flatness = 1;
    ZDL_RenderingIntent intent = ZDL_RenderingIntent_RelativeColorimetric;

    double char_spacing = 0, word_spacing = 0, horizontal_scale = 100, leading = 0;
    ZDL_Obj font = nullptr;  // the font dictionary
    /// The resources where a Type 3 font without its own was used, which its glyph procedures take (9.6.5).
    std::shared_ptr<ObjNode> font_resources;
    double font_size = 0;
    ZDL_TextRenderMode render_mode = ZDL_TextRenderMode_Fill;
    double rise = 0;
    bool knockout = true;

    ZDL_BlendMode blend_mode = ZDL_BlendMode_Normal;
    double fill_opacity = 1, stroke_opacity = 1;
    bool alpha_is_shape = false;
    ZDL_Obj soft_mask = nullptr;  // null: none
    Matrix soft_mask_ctm;
    bool stroke_overprint = false, fill_overprint = false;
    int overprint_mode = 0;
    bool auto_stroke_adjust = false;
    double smoothness = 0;
    ZDL_Obj transfer = nullptr, black_generation = nullptr, undercolor_removal = nullptr, halftone = nullptr;

    /// The clips in force, innermost last; null when none is.
    std::shared_ptr<const ClipNode> clip;
    /// Whether `clip` says which clips are in force: true for what a reader gives, false for made elements.
    bool clip_known = false;
};

/// The attributes in which two states differ, the clip left out.
std::vector<ZDL_GStateAttribute> Differences(const GraphicsState& a, const GraphicsState& b);

/// The blend mode of an ISO 32000 name; unknown ones are Normal, as the standard asks.
ZDL_BlendMode BlendModeOf(const std::string& name);
const char* BlendModeName(ZDL_BlendMode mode);
ZDL_RenderingIntent IntentOf(const std::string& name);
const char* IntentName(ZDL_RenderingIntent intent);

/// The colour value that selecting `space` starts with (ISO 32000, 8.6.5).
std::vector<double> InitialColour(const ColourSpace& space);

}  // namespace corvan::content
