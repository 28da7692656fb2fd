/*
 * Turns interactive widgets into fixed page drawing. FlattenField picks the widgets of a field
 * that belong to the page, passes each to FlattenWidget, then unlinks it from the field.
 * FlattenWidget finds the appearance shown now, maps it onto /Rect, puts the page's content
 * between two new streams and takes the widget out of /Annots. Drawing comes before unlinking,
 * because a missing appearance is built with the help of the widget's field.
 */
#include "forms/flatten.hpp"

#include <algorithm>
#include <cmath>

#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "runtime/strings.hpp"

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

std::vector<double> Numbers(ZDL_Obj array) {
    std::vector<double> numbers;
    // An entry that is no number counts as 0, so the others keep their positions and the size
    // checks below still hold.
    for (int i = 0, n = a::Size(array); i < n; ++i) numbers.push_back(a::Number(a::At(array, i)).value_or(0));
    return numbers;
}

/// The stream that shows the widget now: /N, or its state of /AS.
ZDL_Obj NormalAppearance(ZDL_Obj widget) {
    const ZDL_Obj n = a::Get(a::Get(widget, "AP"), "N");
    if (a::Kind(n) == ObjKind::Stream) return n;
    // A button has one stream per state under /N, and /AS names the current one; a state without a
    // stream gives null.
    if (a::IsDict(n)) {
        const ZDL_Obj state = a::Get(n, a::NameAt(widget, "AS"));
        if (a::Kind(state) == ObjKind::Stream) return state;
    }
    return nullptr;
}

/// The page's own resource dictionary, made from what it inherits when it has none.
ZDL_Obj OwnResources(ZDL_Obj page) {
    if (const ZDL_Obj own = a::Get(page, "Resources"); a::IsDict(own)) return own;
    a::Visited seen;
    // The nearest ancestor wins, and `seen` ends the walk if /Parent links form a loop.
    for (ZDL_Obj up = a::Get(page, "Parent"); a::IsDict(up) && seen.First(up); up = a::Get(up, "Parent")) {
        if (const ZDL_Obj inherited = a::Get(up, "Resources"); a::IsDict(inherited)) {
            a::PutObj(page, "Resources", inherited);
            return a::Get(page, "Resources");
        }
    }
    a::Put(page, "Resources", Value::Dict());
    return a::Get(page, "Resources");
}

}  // namespace

void FlattenWidget(ZDL_Obj widget, const Page& page) {
    const auto document = page.Doc();
    const ZDL_Obj page_dict = ObjNode::HandleOf(*document, page.ObjectNumber());
    const uint32_t flags = uint32_t(a::NumberAt(widget, "F").value_or(0));
    // Bit 2 (Hidden) and bit 6 (NoView) of /F: such a widget is not drawn, only taken off the
    // page.
    const bool hidden = (flags & 2) != 0 || (flags & 32) != 0;
    ZDL_Obj appearance = NormalAppearance(widget);
    if (!appearance && !hidden) {
        RefreshWidget(FieldOfWidget(widget), widget);
        appearance = NormalAppearance(widget);
    }
    const auto rect = Numbers(a::Get(widget, "Rect"));
    if (appearance && !hidden && rect.size() == 4) {
        auto bbox = Numbers(a::Get(appearance, "BBox"));
        auto matrix = Numbers(a::Get(appearance, "Matrix"));
        // The identity is the default of /Matrix in the standard.
        if (matrix.size() != 6) matrix = {1, 0, 0, 1, 0, 0};
        if (bbox.size() == 4) {
            // The form's box as its matrix turns it, then mapped onto /Rect (ISO 32000 12.5.5).
            double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
            // All four corners are needed, since a turned box has its extremes at other corners:
            // matrix 0 1 -1 0 0 0 takes the box 0 0 100 20 to x from -20 to 0 and y from 0 to 100.
            for (auto [x, y] :
                 {std::pair{bbox[0], bbox[1]}, {bbox[2], bbox[1]}, {bbox[0], bbox[3]}, {bbox[2], bbox[3]}}) {
                const double tx = matrix[0] * x + matrix[2] * y + matrix[4];
                const double ty = matrix[1] * x + matrix[3] * y + matrix[5];
                x1 = std::min(x1, tx), y1 = std::min(y1, ty), x2 = std::max(x2, tx), y2 = std::max(y2, ty);
            }
            // /Rect may give any two opposite corners.
            const double rx1 = std::min(rect[0], rect[2]), ry1 = std::min(rect[1], rect[3]);
            const double rx2 = std::max(rect[0], rect[2]), ry2 = std::max(rect[1], rect[3]);
            // A box without width or height keeps scale 1 instead of dividing by zero. With x from
            // -20 to 0 and /Rect from 50 to 90, sx is 2 and the offset 50 + 40 = 90, so -20 lands
            // on 50 and 0 on 90.
            const double sx = x2 > x1 ? (rx2 - rx1) / (x2 - x1) : 1, sy = y2 > y1 ? (ry2 - ry1) / (y2 - y1) : 1;
            const std::string name = "Fm" + std::to_string(a::NumberOf(appearance));
            const ZDL_Obj resources = OwnResources(page_dict);
            if (!a::IsDict(a::Get(resources, "XObject"))) a::Put(resources, "XObject", Value::Dict());
            a::PutObj(a::Get(resources, "XObject"), name, appearance);
            // The leading Q closes the q of the opening stream. Do applies the form's own /Matrix,
            // so cm holds only the step from the turned box to /Rect.
            const std::string drawing = "Q\nq " + DecimalText(sx, 5) + " 0 0 " + DecimalText(sy, 5) + " " +
                                        DecimalText(rx1 - x1 * sx, 5) + " " + DecimalText(ry1 - y1 * sy, 5) + " cm /" +
                                        name + " Do Q\n";
            // The page's own content runs inside q and Q, so that its graphics state does not reach the drawing.
            const ZDL_Obj open = MakeForm(*document, 0, 0, "q\n", nullptr);
            const ZDL_Obj close = MakeForm(*document, 0, 0, drawing, nullptr);
            for (ZDL_Obj stream : {open, close}) {
                // These two serve as page content, not as form XObjects.
                for (const char* key : {"Type", "Subtype", "BBox"}) a::Erase(stream, key);
            }
            const ZDL_Obj contents = a::Get(page_dict, "Contents");
            // A new array leaves the old one unchanged; contents [5 6] become [open 5 6 close].
            const ZDL_Obj array = a::NewObject(*document, Value::Array());
            a::Append(array, Value::Reference(a::NumberOf(open)));
            if (a::IsArray(contents)) {
                for (int i = 0, n = a::Size(contents); i < n; ++i) a::AppendObj(array, a::At(contents, i));
            } else if (contents) {
                a::AppendObj(array, contents);
            }
            a::Append(array, Value::Reference(a::NumberOf(close)));
            a::Put(page_dict, "Contents", Value::Reference(a::NumberOf(array)));
        }
    }
    const ZDL_Obj annots = a::Get(page_dict, "Annots");
    // Backwards, so that a removal does not shift entries still to be visited.
    for (int i = a::Size(annots) - 1; i >= 0; --i) {
        if (a::Same(a::At(annots, i), widget)) a::RemoveAt(annots, i);
    }
}

void FlattenField(ZDL_Obj field, const Page& page) {
    const auto document = page.Doc();
    if (a::DocOf(field) != document) throw Error("The field belongs to another document");
    const ZDL_Obj page_dict = ObjNode::HandleOf(*document, page.ObjectNumber());
    const auto widgets = Widgets(field);
    bool any = false;
    for (ZDL_Obj widget : widgets) {
        const ZDL_Obj on = a::Get(widget, "P");
        const ZDL_Obj annots = a::Get(page_dict, "Annots");
        bool listed = false;
        for (int i = 0, n = a::Size(annots); i < n; ++i) listed = listed || a::Same(a::At(annots, i), widget);
        // Either a place in /Annots or a /P naming the page is enough.
        if (!listed && !(on && a::Same(on, page_dict))) continue;
        FlattenWidget(widget, page);
        any = true;
        if (!a::Same(widget, field)) {
            const ZDL_Obj kids = a::Get(field, "Kids");
            for (int i = a::Size(kids) - 1; i >= 0; --i) {
                if (a::Same(a::At(kids, i), widget)) a::RemoveAt(kids, i);
            }
        }
    }
    if (!any) throw Error("The field has no widget on the page");
    // A field merged with its only widget goes at once; one with three widgets, two of them on
    // this page, stays for the third.
    if (a::Same(widgets.size() == 1 ? widgets[0] : nullptr, field) || Widgets(field).empty()) Detach(field);
}

}  // namespace corvan::forms
