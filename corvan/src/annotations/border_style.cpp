/*
 * Reads an annotation's border into a BorderStyle and writes one back, through both the /Border
 * array and the /BS dictionary. Reading takes /Border first and lets /BS override it; writing
 * fills /Border and then writes or erases /BS. PublishBorder runs Check before it makes a handle,
 * while SetBorder checks nothing itself and needs a style already in range.
 */
#include "annotations/border_style.hpp"

#include <cmath>

#include "annotations/appearance.hpp"

namespace corvan::annotations {

using engine::ObjKind;
using engine::Value;

namespace {

// Indexed by the ZDL_BorderStyle value in both directions, so the order here has to follow the
// enum.
constexpr const char* kStyleNames[] = {"S", "D", "B", "I", "U"};

}  // namespace

BorderStyle BorderOf(const Annot& annot) {
    BorderStyle border;
    if (annot.Kind("Border") == ObjKind::Array) {
        if (const auto numbers = OldBorder(annot)) {
            border.horizontal_radius = (*numbers)[0], border.vertical_radius = (*numbers)[1];
            border.width = (*numbers)[2];
        }
        const Stroke stroke = StrokeOf(annot);
        if (!annot.Has("BS") && !stroke.dashes.empty()) {
            border.dashes = stroke.dashes;
            border.style = ZDL_BorderStyle_Dashed;
        }
    }
    // Width, style and dashes come from /BS when it is there, but the radii read from /Border
    // stay. A style name outside the table leaves the style solid.
    if (const auto bs = annot.Dict("BS", false)) {
        border.width = bs->Number("W").value_or(1);
        const std::string name = bs->Name("S").value_or("S");
        for (int i = 0; i < 5; ++i) {
            if (name == kStyleNames[i]) border.style = ZDL_BorderStyle(i);
        }
        border.dashes = bs->Numbers("D");
        if (border.style == ZDL_BorderStyle_Dashed && border.dashes.empty()) border.dashes = {3};
    }
    return border;
}

void SetBorder(const Annot& annot, const BorderStyle& border, bool old_style_only) {
    std::vector<double> numbers = {border.horizontal_radius, border.vertical_radius, border.width};
    annot.PutNumbers("Border", numbers);
    if (!border.dashes.empty() && border.style == ZDL_BorderStyle_Dashed) {
        const auto node = Resolve(annot.Child("Border"));
        node->Visit([&](engine::ObjCursor& c) { c.Insert(3, Value::Numbers(border.dashes)); });
    }
    if (old_style_only) {
        annot.Erase("BS");
    } else {
        const auto bs = annot.Dict("BS", true);
        bs->Put("W", Value::Number(border.width));
        bs->Put("S", Value::Name(kStyleNames[border.style]));
        if (!border.dashes.empty())
            bs->PutNumbers("D", border.dashes);
        else
            bs->Erase("D");
    }
    RefreshIfGenerated(annot);
}

void Check(const BorderStyle& border) {
    // The style may come from a caller as any integer, and SetBorder later uses it as an index
    // into kStyleNames.
    if (border.style < ZDL_BorderStyle_Solid || border.style > ZDL_BorderStyle_Underline)
        throw Error("Unknown border style " + std::to_string(border.style));
    for (double v : {border.width, border.horizontal_radius, border.vertical_radius}) {
        // NaN compares false with everything, so `v < 0` alone would let it through.
        if (!std::isfinite(v) || v < 0) throw Error("A border's width and radii are finite and not negative");
    }
    for (double v : border.dashes) {
        if (!std::isfinite(v) || v < 0) throw Error("A dash value is finite and not negative");
    }
}

ZDL_AnnotBorderStyle PublishBorder(BorderStyle border) {
    Check(border);
    return Register<ZDL_AnnotBorderStyle>(std::make_shared<BorderStyle>(std::move(border)));
}

}  // namespace corvan::annotations
