// The flat interface of border styles of the caller's own, outside any document.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "annotations/appearance.hpp"
#include "annotations/border_style.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::annotations::BorderStyle;
using corvan::annotations::Check;
using corvan::annotations::PublishBorder;

namespace {

/// Changes a copy of the border style and keeps it only when it passes the checks.
template <class Edit>
ZDL_Exception Set(ZDL_AnnotBorderStyle bs, Edit&& edit) {
    // The edit runs on a copy, and the assignment comes last: when Check throws, the caller's
    // border style still has its old values. The setters below go through here, so none of them
    // needs a check of its own.
    return corvan::Change(bs, [&](BorderStyle& border) {
        BorderStyle changed = border;
        edit(changed);
        Check(changed);
        border = changed;
    });
}

}  // namespace

// The empty last member is the dash pattern, which makes this the same as the function below
// called with an empty list.
ZDL_Exception ZDL_AnnotBorderStyleCreate(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                         ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PublishBorder({s, b_width, b_hr, b_vr, {}});
    });
}

ZDL_Exception ZDL_AnnotBorderStyleCreateWithDashPattern(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                                        ZDL_DoubleList b_dash_list, ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null pointer is accepted with a count of 0, which is an empty pattern. With a positive
        // count it has to be refused before the vector reads from it.
        if (b_dash_list.count && !b_dash_list.items) throw Error("The dash pattern is null");
        const std::vector<double> dashes(b_dash_list.items, b_dash_list.items + b_dash_list.count);
        // Dashes and gaps all of length 0 draw nothing a reader could agree on (ISO 32000 8.4.3.6).
        if (!dashes.empty() && std::all_of(dashes.begin(), dashes.end(), [](double d) { return d == 0; }))
            throw Error("The dash lengths must not all be 0");
        out = PublishBorder({s, b_width, b_hr, b_vr, dashes});
    });
}

// Goes through PublishBorder, as the two functions that create a border do, so the result is a
// handle to be destroyed like theirs.
ZDL_Exception ZDL_AnnotBorderStyleCopy(ZDL_AnnotBorderStyle bs, ZDL_AnnotBorderStyle* result) {
    return Query(bs, result, [](const BorderStyle& b) { return PublishBorder(b); });
}

ZDL_Exception ZDL_AnnotBorderStyleGetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result) {
    return Query(bs, result, [](const BorderStyle& b) { return b.style; });
}

// Changes the style alone; the dash pattern stays as it is, whatever the new style.
ZDL_Exception ZDL_AnnotBorderStyleSetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle style) {
    return Set(bs, [&](BorderStyle& b) { b.style = style; });
}

// Removes the handle from the register; the other functions here find their border through that
// handle, so it must not be used afterwards.
ZDL_Exception ZDL_AnnotBorderStyleDestroy(ZDL_AnnotBorderStyle auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_AnnotBorderStyleGetWidth(ZDL_AnnotBorderStyle bs, double* result) {
    return Query(bs, result, [](const BorderStyle& b) { return b.width; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetWidth(ZDL_AnnotBorderStyle bs, double width) {
    return Set(bs, [&](BorderStyle& b) { b.width = width; });
}

ZDL_Exception ZDL_AnnotBorderStyleGetHR(ZDL_AnnotBorderStyle bs, double* result) {
    return Query(bs, result, [](const BorderStyle& b) { return b.horizontal_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetHR(ZDL_AnnotBorderStyle bs, double horizontal_radius) {
    return Set(bs, [&](BorderStyle& b) { b.horizontal_radius = horizontal_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleGetVR(ZDL_AnnotBorderStyle bs, double* result) {
    return Query(bs, result, [](const BorderStyle& b) { return b.vertical_radius; });
}

ZDL_Exception ZDL_AnnotBorderStyleSetVR(ZDL_AnnotBorderStyle bs, double vertical_radius) {
    return Set(bs, [&](BorderStyle& b) { b.vertical_radius = vertical_radius; });
}

// The dashes are handed out as the raw memory of doubles, so the count in `result` is in bytes:
// with 8-byte doubles a pattern of two dashes gives 16 bytes, and the caller divides by
// sizeof(double).
ZDL_Exception ZDL_AnnotBorderStyleGetDashPattern(ZDL_AnnotBorderStyle bs, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto border = Resolve(bs);
        std::vector<uint8_t> bytes(border->dashes.size() * sizeof(double));
        // Skipped for an empty pattern, whose vectors may give null pointers, which memcpy does
        // not allow even for a length of 0.
        if (!bytes.empty()) std::memcpy(bytes.data(), border->dashes.data(), bytes.size());
        corvan::FillList(out, std::move(bytes));
    });
}

ZDL_Exception ZDL_AnnotBorderStyleCompare(ZDL_AnnotBorderStyle a, ZDL_AnnotBorderStyle b, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Compares the borders and not the handles, so two separate handles with equal borders
        // compare as equal.
        out = *Resolve(a) == *Resolve(b);
    });
}

// A second name for ZDL_AnnotBorderStyleGetStyle, with the same errors and results.
ZDL_Exception ZDL_AnnotGetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result) {
    return ZDL_AnnotBorderStyleGetStyle(bs, result);
}

// A second name for ZDL_AnnotBorderStyleSetStyle, so the new style passes the same checks.
ZDL_Exception ZDL_AnnotSetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle bst) {
    return ZDL_AnnotBorderStyleSetStyle(bs, bst);
}
