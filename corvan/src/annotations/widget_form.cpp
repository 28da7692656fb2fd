/*
 * Removes a widget from the form's field tree and calculation order, climbing through /Parent
 * while the fields above are left empty.
 */
#include "annotations/widget_form.hpp"

#include "objects/node_access.hpp"

namespace corvan::annotations {

namespace a = corvan::access;

namespace {

void RemoveEvery(ZDL_Obj array, ZDL_Obj item) {
    // Goes backwards so that a removal does not shift the indexes still to be visited.
    for (int i = a::Size(array) - 1; i >= 0; --i) {
        if (a::Same(a::At(array, i), item)) a::RemoveAt(array, i);
    }
}

}  // namespace

void LeaveForm(const Annot& widget) {
    if (widget.Type() != ZDL_AnnotType_Widget) return;
    const auto document = widget.Doc();
    const ZDL_Obj catalog = a::Catalog(*document);
    const ZDL_Obj form = a::Get(catalog, "AcroForm");
    const ZDL_Obj fields = a::Get(form, "Fields");
    if (a::Size(fields) == 0) return;
    const ZDL_Obj order = a::Get(form, "CO");
    a::Visited seen;
    // The visited set ends the climb if /Parent links form a loop.
    for (ZDL_Obj node = widget.ObjHandle(); node && seen.First(node);) {
        const ZDL_Obj parent = a::Get(node, "Parent");
        // A node without a parent dictionary is a root field, listed in /Fields itself.
        RemoveEvery(a::IsDict(parent) ? a::Get(parent, "Kids") : fields, node);
        RemoveEvery(order, node);
        // A field whose last kid went names nothing any more.
        if (!a::IsDict(parent) || a::Size(a::Get(parent, "Kids")) > 0) break;
        node = parent;
    }
    if (a::Size(fields) == 0) a::Erase(catalog, "AcroForm");
}

}  // namespace corvan::annotations
