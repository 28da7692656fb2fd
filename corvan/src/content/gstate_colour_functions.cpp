// The colours of an element's graphics state as colour values and colour spaces, and the shading and image space
// of an element: where content meets the colour family.
#include "colour/color_pt.hpp"
#include "colour/color_space.hpp"
#include "colour/shading.hpp"
#include "content/element.hpp"
#include "content/element_builder.hpp"
#include "content/object_reading.hpp"
#include "corvan/content.h"

using corvan::ColorPt;
using corvan::ColorSpace;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::content::Colour;
using corvan::content::Element;

namespace {

// Hands `body` a reference into the element's state, so assignments made there take effect at
// once. The element's mutex is held until `body` returns, which keeps a colour's space, values and
// pattern consistent for other calls that take the same mutex.
template <class Body>
ZDL_Exception WithColour(ZDL_GState gs, bool fill, Body&& body) {
    return Guard([&] {
        const auto element = corvan::Resolve(gs);
        std::lock_guard lock(element->mutex);
        body(*element, fill ? element->gs.fill : element->gs.stroke);
    });
}

// The object decides when there is one, since a family name such as ICCBased does not describe the
// space fully. Without it the family must be a device name or Pattern; any other name is taken as
// DeviceGray.
std::shared_ptr<ColorSpace> SpaceOf(const Colour& colour) {
    if (colour.space.object) return ColorSpace::FromObject(colour.space.object);
    const std::string& family = colour.space.family;
    if (family == "DeviceRGB") return ColorSpace::Device(ZDL_ColorSpaceType_DeviceRGB);
    if (family == "DeviceCMYK") return ColorSpace::Device(ZDL_ColorSpaceType_DeviceCMYK);
    if (family == "Pattern") return ColorSpace::Device(ZDL_ColorSpaceType_Pattern);
    return ColorSpace::Device(ZDL_ColorSpaceType_DeviceGray);
}

/// The first values of `cp`, as many as the colour's space has components.
std::vector<double> ValuesFor(const Colour& colour, ZDL_ColorPt cp) {
    const ColorPt value = corvan::ColorPtOf(cp);
    const int count = colour.space.components;
    // Too few values are an error, while surplus ones are dropped. For a space of 3 components, a
    // point with 4 values keeps its first 3 and a point with 1 value throws.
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
        out = corvan::PublishColorSpace(SpaceOf(colour));
    });
}

ZDL_Exception GetColour(ZDL_GState gs, bool fill, ZDL_ColorPt* result) {
    return WithColour(gs, fill, [&](Element&, Colour& colour) {
        auto& out = Out(result, "result");
        // The point is built from the stored values alone. For a pattern colour these are the
        // values in the underlying space, possibly none; the pattern itself is not part of the
        // result.
        out = corvan::NewColorPt(ColorPt(colour.values));
    });
}

ZDL_Exception SetSpace(ZDL_GState gs, bool fill, ZDL_ColorSpace cs) {
    return WithColour(gs, fill, [&](Element& element, Colour& colour) {
        const auto space = corvan::Resolve(cs);
        ZDL_Obj object = nullptr;
        // A space without a place in a document, such as a plain device space, is stored by family
        // name with a null object.
        if (space->Place()) {
            object = space->Place()->Handle();
            // Checked before the colour is touched, so a space that the element may not use leaves
            // the old colour whole.
            corvan::content::RequireUsable(element, *corvan::Resolve(object)->Doc(), "colour space");
        }
        colour.space = {space->FamilyName(), object, space->ComponentCount()};
        if (space->Type() == ZDL_ColorSpaceType_Pattern) {
            colour.space.components = space->ComponentCount();  // the underlying space's; 0 for none
            // A pattern space has no colour until SetPatternColour supplies a pattern, and values
            // if the space has an underlying one.
            colour.values.clear();
        } else {
            // Values of the old space would have the wrong number or meaning in the new one, so
            // the colour restarts at the initial colour. A caller sets the space first and the
            // colour after it.
            colour.values = space->InitialColor().Values();
        }
        colour.pattern = nullptr;
    });
}

ZDL_Exception SetColour(ZDL_GState gs, bool fill, ZDL_ColorPt c) {
    return WithColour(gs, fill, [&](Element&, Colour& colour) {
        // Plain values cannot select a colour in a pattern space; SetPatternColour is the way in.
        if (colour.space.family == "Pattern") throw Error("The colour space is a pattern space: give a pattern");
        colour.values = ValuesFor(colour, c);
    });
}

// Sets a pattern in a pattern space that has been selected before. All checks, including the one
// on the number of values, come before the pattern is stored.
ZDL_Exception SetPatternColour(ZDL_GState gs, bool fill, ZDL_Obj pattern, ZDL_ColorPt c) {
    return WithColour(gs, fill, [&](Element& element, Colour& colour) {
        if (!pattern) throw Error("The pattern is null");
        corvan::content::RequireUsable(element, *corvan::Resolve(pattern)->Doc(), "pattern");
        if (colour.space.family != "Pattern") throw Error("The colour space is no pattern space");
        // With an underlying space, as for uncoloured tiling patterns, `c` gives the tint. With 0
        // components `c` is not looked at, so its value does not matter.
        colour.values = colour.space.components > 0 ? ValuesFor(colour, c) : std::vector<double>{};
        colour.pattern = pattern;
    });
}

}  // namespace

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
ZDL_Exception ZDL_GStateSetFillColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c) {
    return SetPatternColour(gs, true, pattern, c);
}
ZDL_Exception ZDL_GStateSetStrokeColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c) {
    return SetPatternColour(gs, false, pattern, c);
}

ZDL_Exception ZDL_ElementGetShading(ZDL_Element e, ZDL_Shading* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(e);
        std::lock_guard lock(element->mutex);
        // The type is tested first because xobject serves other element types too, images among
        // them.
        if (element->type != ZDL_ElementType_Shading) throw Error("The element is not a shading");
        auto shading = corvan::Shading::FromObject(element->xobject);
        // Read before the move below. Inside the argument list, the order of evaluation could
        // leave `shading` already emptied when its place is asked for.
        const ZDL_PDFDoc owner = shading->Place().root->Doc()->Handle();
        out = corvan::Register<ZDL_Shading>(std::move(shading), owner);
    });
}

// An image XObject names its space in its dictionary, or leaves it to DataColorSpace. An inline
// image has it either as an object in xobject or as a name in inline_dict, where just the device
// names and their short forms can be answered.
ZDL_Exception ZDL_ElementGetImageColorSpace(ZDL_Element e, ZDL_ColorSpace* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(e);
        std::lock_guard lock(element->mutex);
        if (element->type == ZDL_ElementType_Image) {
            const auto node = corvan::Resolve(element->xobject);
            const ZDL_Obj space = corvan::content::ChildHandle(node, "ColorSpace");
            // An image mask has none; a JPEG 2000 image may leave its space to its data.
            out = space ? corvan::PublishColorSpace(ColorSpace::FromObject(space))
                        : corvan::DataColorSpace(*node->Doc(), node->Number());
        } else if (element->type == ZDL_ElementType_InlineImage) {
            // Here xobject holds the colour space and not the image, so it goes to FromObject
            // directly, without the ColorSpace lookup used above.
            if (element->xobject) {
                out = corvan::PublishColorSpace(ColorSpace::FromObject(element->xobject));
                return;
            }
            // The abbreviated key wins when both are present; inline images may use either
            // spelling.
            const auto* space = element->inline_dict.Find("CS");
            if (!space) space = element->inline_dict.Find("ColorSpace");
            const std::string name = space && space->IsName() ? space->text : "";
            ZDL_ColorSpaceType type = ZDL_ColorSpaceType_DeviceGray;
            if (name == "RGB" || name == "DeviceRGB") {
                type = ZDL_ColorSpaceType_DeviceRGB;
            } else if (name == "CMYK" || name == "DeviceCMYK") {
                type = ZDL_ColorSpaceType_DeviceCMYK;
            } else if (name != "G" && name != "DeviceGray") {
                // An inline indexed space is an array of its own, which is not an object of the document.
                throw Error("The inline image's colour space is not a device space");
            }
            out = corvan::PublishColorSpace(ColorSpace::Device(type));
        } else {
            throw Error("The element is not an image");
        }
    });
}

ZDL_Exception ZDL_ElementBuilderCreateShading(ZDL_ElementBuilder b, ZDL_Shading sh, ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const auto shading = corvan::Resolve(sh);
        std::lock_guard lock(builder->mutex);
        // Runs under the builder's lock. The shading is stored in xobject, the field from which
        // ZDL_ElementGetShading reads it back.
        auto element = builder->Make(ZDL_ElementType_Shading, corvan::HandleValue(b));
        element->xobject = shading->Place().Handle();
        // The element belongs to the shading's document.
        element->document = shading->Place().root->Doc();
        out = element->Handle();
    });
}
