// The flat interface of border styles, and of the borders of annotations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "annotations/appearance.hpp"
#include "annotations/border_style.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::BorderStyle;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace corvan::annotations {

namespace {

// BorderOf turns a position in this table into the enum value and SetBorder does the reverse, so a
// new style needs its name at the matching place.
constexpr const char* kStyleNames[] = {"S", "D", "B", "I", "U"};

}  // namespace

// Starts from a solid border of width 1 without radii or dashes, so an annotation with neither
// entry gives exactly that.
BorderStyle BorderOf(const Annot& annot) {
    BorderStyle border;
    if (annot.Kind("Border") == ObjKind::Array) {
        if (const auto numbers = OldBorder(annot)) {
            border.horizontal_radius = (*numbers)[0], border.vertical_radius = (*numbers)[1];
            border.width = (*numbers)[2];
        }
        const Stroke stroke = StrokeOf(annot);
        // Dashes of the old array make the border dashed only where there is no /BS, which would
        // name its own style and pattern.
        if (!annot.Has("BS") && !stroke.dashes.empty()) {
            border.dashes = stroke.dashes;
            border.style = ZDL_BorderStyle_Dashed;
        }
    }
    if (const auto bs = annot.Dict("BS", false)) {
        // A /BS without /W means width 1 here, even if /Border gave another: a /Border of 0 0 5
        // beside an empty /BS reads as width 1.
        border.width = bs->Number("W").value_or(1);
        const std::string name = bs->Name("S").value_or("S");
        for (int i = 0; i < 5; ++i) {
            if (name == kStyleNames[i]) border.style = ZDL_BorderStyle(i);
        }
        border.dashes = bs->Numbers("D");
        // A dashed /BS without a usable /D gets the pattern {3}. The pattern is filled in on
        // reading only; nothing is written to the annotation.
        if (border.style == ZDL_BorderStyle_Dashed && border.dashes.empty()) border.dashes = {3};
    }
    return border;
}

// Expects a border that has passed Check, since the style indexes kStyleNames directly. A dashed
// border without dashes is written with no /D, and BorderOf then reads it back with the pattern
// {3}.
void SetBorder(const Annot& annot, const BorderStyle& border, bool old_style_only) {
    std::vector<double> numbers = {border.horizontal_radius, border.vertical_radius, border.width};
    annot.PutNumbers("Border", numbers);
    if (!border.dashes.empty() && border.style == ZDL_BorderStyle_Dashed) {
        const auto node = Resolve(annot.Child("Border"));
        // The dash array becomes the fourth element, after the two radii and the width: radii 0,
        // width 2 and dashes {3, 1} give [0 0 2 [3 1]].
        node->Visit([&](engine::ObjCursor& c) { c.Insert(3, Value::Numbers(border.dashes)); });
    }
    if (old_style_only) {
        // A /BS left behind would override the new /Border the next time BorderOf reads the
        // annotation.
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
    // Comes last, so that the refresh finds /Border and /BS both in their new state.
    RefreshIfGenerated(annot);
}

}  // namespace corvan::annotations

namespace {

// Accepts zero for widths, radii and dashes, and an empty dash list.
void Check(const BorderStyle& border) {
    if (border.style < ZDL_BorderStyle_Solid || border.style > ZDL_BorderStyle_Underline)
        throw Error("Unknown border style " + std::to_string(border.style));
    for (double v : {border.width, border.horizontal_radius, border.vertical_radius}) {
        if (!std::isfinite(v) || v < 0) throw Error("A border's width and radii are finite and not negative");
    }
    for (double v : border.dashes) {
        if (!std::isfinite(v) || v < 0) throw Error("A dash value is finite and not negative");
    }
}

// Takes the border by value, so the new handle owns an object separate from whatever it was copied
// from. The check comes first, and a refused border never gets a handle.
ZDL_AnnotBorderStyle Publish(BorderStyle border) {
    Check(border);
    return corvan::Register<ZDL_AnnotBorderStyle>(std::make_shared<BorderStyle>(std::move(border)));
}

// Shared body of the getters: `read` receives the resolved border and its return value goes to the
// caller. The result pointer is dealt with before the handle.
template <class T, class Read>
ZDL_Exception Get(ZDL_AnnotBorderStyle bs, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(*Resolve(bs));
    });
}

// Shared body of the setters. The change is made to a copy and checked there, so a refused value,
// such as a width of -1, leaves the border behind the handle as it was.
template <class Change>
ZDL_Exception Set(ZDL_AnnotBorderStyle bs, Change&& change) {
    return Guard([&] {
        const auto border = Resolve(bs);
        BorderStyle changed = *border;
        change(changed);
        Check(changed);
        *border = changed;
    });
}

}  // namespace

ZDL_Exception ZDL_AnnotBorderStyleCreate(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                         ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The braces fill BorderStyle by position, so the arguments must keep the order of its
        // fields: style, width, horizontal radius, vertical radius, dashes.
        out = Publish({s, b_width, b_hr, b_vr, {}});
    });
}

ZDL_Exception ZDL_AnnotBorderStyleCreateWithDashPattern(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                                        ZDL_DoubleList b_dash_list, ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null list with a count of 0 passes and means no dashes; only a count without items is
        // refused.
        if (b_dash_list.count && !b_dash_list.items) throw Error("The dash pattern is null");
        const std::vector<double> dashes(b_dash_list.items, b_dash_list.items + b_dash_list.count);
        // Dashes and gaps all of length 0 draw nothing a reader could agree on (ISO 32000 8.4.3.6).
        if (!dashes.empty() && std::all_of(dashes.begin(), dashes.end(), [](double d) { return d == 0; }))
            throw Error("The dash lengths must not all be 0");
        // The dashes are kept whatever the style is, so a solid border may carry a pattern that
        // takes effect once its style is set to dashed.
        out = Publish({s, b_width, b_hr, b_vr, dashes});
    });
}

ZDL_Exception ZDL_AnnotBorderStyleCopy(ZDL_AnnotBorderStyle bs, ZDL_AnnotBorderStyle* result) {
    return Get(bs, result, [](const BorderStyle& b) { return Publish(b); });
}

ZDL_Exception ZDL_AnnotBorderStyleGetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result) {
    return Get(bs, result, [](const BorderStyle& b) { return b.style; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle style) {
    // Only the style changes. The dashes stay, so switching to solid and back to dashed keeps the
    // pattern.
    return Set(bs, [&](BorderStyle& b) { b.style = style; });
}

ZDL_Exception ZDL_AnnotBorderStyleDestroy(ZDL_AnnotBorderStyle auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_AnnotBorderStyleGetWidth(ZDL_AnnotBorderStyle bs, double* result) {
    return Get(bs, result, [](const BorderStyle& b) { return b.width; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetWidth(ZDL_AnnotBorderStyle bs, double width) {
    return Set(bs, [&](BorderStyle& b) { b.width = width; });
}

ZDL_Exception ZDL_AnnotBorderStyleGetHR(ZDL_AnnotBorderStyle bs, double* result) {
    return Get(bs, result, [](const BorderStyle& b) { return b.horizontal_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetHR(ZDL_AnnotBorderStyle bs, double horizontal_radius) {
    return Set(bs, [&](BorderStyle& b) { b.horizontal_radius = horizontal_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleGetVR(ZDL_AnnotBorderStyle bs, double* result) {
    return Get(bs, result, [](const BorderStyle& b) { return b.vertical_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetVR(ZDL_AnnotBorderStyle bs, double vertical_radius) {
    return Set(bs, [&](BorderStyle& b) { b.vertical_radius = vertical_radius; });
}

// Hands the dashes out as the raw bytes of their doubles, in the machine's own byte order. With
// 8-byte doubles, the pattern {3, 2} gives 16 bytes.
ZDL_Exception ZDL_AnnotBorderStyleGetDashPattern(ZDL_AnnotBorderStyle bs, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto border = Resolve(bs);
        std::vector<uint8_t> bytes(border->dashes.size() * sizeof(double));
        // Skipped for an empty pattern, where data() may be null and memcpy does not allow that.
        if (!bytes.empty()) std::memcpy(bytes.data(), border->dashes.data(), bytes.size());
        corvan::FillList(out, std::move(bytes));
    });
}

// Compares every field exactly, without tolerance. Dashes count even when neither style is dashed,
// so two solid borders that differ only in their pattern are unequal.
ZDL_Exception ZDL_AnnotBorderStyleCompare(ZDL_AnnotBorderStyle a, ZDL_AnnotBorderStyle b, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = *Resolve(a) == *Resolve(b);
    });
}

ZDL_Exception ZDL_AnnotGetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The handle holds a snapshot: later changes to it reach the annotation only through
        // ZDL_AnnotSetBorderStyle. Values from the document pass through Check too, so a /W of -1
        // gives an error and no handle.
        out = Publish(corvan::annotations::BorderOf(*corvan::annotations::AnnotOf(annot)));
    });
}

ZDL_Exception ZDL_AnnotSetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle bs, bool oldStyleOnly) {
    return Guard([&] {
        const auto a = corvan::annotations::AnnotOf(annot);
        // The border needs no check here, because Publish and Set let only checked values behind a
        // handle.
        corvan::annotations::SetBorder(*a, *Resolve(bs), oldStyleOnly);
    });
}

ZDL_Exception ZDL_AnnotGetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result) {
    return ZDL_AnnotBorderStyleGetStyle(bs, result);
}

ZDL_Exception ZDL_AnnotSetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle bst) {
    return ZDL_AnnotBorderStyleSetStyle(bs, bst);
}
