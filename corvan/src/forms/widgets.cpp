#include "forms/widgets.hpp"

#include <algorithm>

#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"

namespace corvan::forms {

using engine::Value;
namespace a = corvan::access;

namespace {

// What belongs to the widget, not the field, when a merged dictionary is split.
constexpr const char* kWidgetKeys[] = {"Type",   "Subtype", "Rect", "AP", "AS", "MK", "F",  "P",           "BS",
                                       "Border", "H",       "A",    "NM", "M",  "C",  "OC", "StructParent"};

void ReplaceOnPage(ZDL_Obj page, ZDL_Obj from, ZDL_Obj to) {
    const ZDL_Obj annots = a::Get(page, "Annots");
    for (int i = 0, n = a::Size(annots); i < n; ++i) {
        if (!a::Same(a::At(annots, i), from)) continue;
        a::RemoveAt(annots, i);
        Resolve(annots)->Visit([&](engine::ObjCursor& c) { c.Insert(size_t(i), Value::Reference(a::NumberOf(to))); });
        Resolve(annots)->Shift(i, 1);
        return;
    }
}

void RemoveFromPage(ZDL_Obj page, ZDL_Obj annot) {
    const ZDL_Obj annots = a::Get(page, "Annots");
    for (int i = 0, n = a::Size(annots); i < n; ++i) {
        if (!a::Same(a::At(annots, i), annot)) continue;
        a::RemoveAt(annots, i);
        return;
    }
}

/// Whether the field is a signature field merged with the invisible widget that it was made with: no area, no
/// appearance.
bool IsInvisibleSignature(ZDL_Obj field) {
    if (TypeOf(field) != ZDL_FieldType_Signature || !IsWidget(field) || a::Get(field, "AP")) return false;
    const ZDL_Obj rect = a::Get(field, "Rect");
    if (a::Size(rect) != 4) return true;
    const auto at = [&](int i) { return a::Number(a::At(rect, i)).value_or(0); };
    return at(0) == at(2) || at(1) == at(3);
}

/// A signature field's first visible widget takes the place of its invisible one, so that a field with one widget
/// stays one merged dictionary, as readers expect of a signature. Like any new widget, it is then on no page.
ZDL_Obj TakeOverInvisibleSignature(ZDL_Obj field, const ZDL_Rect& pos) {
    if (const ZDL_Obj page = a::Get(field, "P")) RemoveFromPage(page, field);
    a::Erase(field, "P");
    a::Put(field, "Rect",
           Value::Numbers({std::min(pos.x1, pos.x2), std::min(pos.y1, pos.y2), std::max(pos.x1, pos.x2),
                           std::max(pos.y1, pos.y2)}));
    a::Put(field, "MK", Value::Dict());
    a::Put(a::Get(field, "MK"), "BC", Value::Numbers({0}));
    RefreshWidget(field, field);
    return field;
}

/// A field whose dictionary is also its widget becomes a field with that widget as its kid.
void Split(Document& document, ZDL_Obj field) {
    const ZDL_Obj widget = a::NewObject(document, Value::Dict());
    for (const char* key : kWidgetKeys) {
        if (const ZDL_Obj value = a::Get(field, key)) {
            a::PutObj(widget, key, value);
            a::Erase(field, key);
        }
    }
    a::Put(widget, "Parent", Value::Reference(a::NumberOf(field)));
    a::Put(field, "Kids", Value::Array());
    a::Append(a::Get(field, "Kids"), Value::Reference(a::NumberOf(widget)));
    if (const ZDL_Obj page = a::Get(widget, "P")) ReplaceOnPage(page, field, widget);
}

}  // namespace

ZDL_Obj WidgetDict(ZDL_Annot widget) {
    const ZDL_Obj dict = Resolve(widget)->ObjHandle();
    if (!IsWidget(dict)) throw Error("The annotation is not a widget");
    return dict;
}

ZDL_Annot WidgetHandle(ZDL_Obj dict) {
    if (!IsWidget(dict)) throw Error("The object is not a widget annotation");
    return annotations::Annot::HandleOf(dict);
}

ZDL_Obj NewWidget(Document& document, const ZDL_Rect* pos, ZDL_Obj field, const std::string& on) {
    if (!pos) throw Error("A widget needs a rectangle");
    if (field && a::DocOf(field) == document.shared_from_this() && IsInvisibleSignature(field)) {
        return TakeOverInvisibleSignature(field, *pos);
    }
    const ZDL_Obj widget = Resolve(annotations::Annot::Create(document, ZDL_AnnotType_Widget, pos))->ObjHandle();
    if (field) {
        if (a::DocOf(field) != a::DocOf(widget)) throw Error("The field belongs to another document");
        if (IsWidget(field)) Split(document, field);
        if (!a::IsArray(a::Get(field, "Kids"))) a::Put(field, "Kids", Value::Array());
        a::Append(a::Get(field, "Kids"), Value::Reference(a::NumberOf(widget)));
        a::Put(widget, "Parent", Value::Reference(a::NumberOf(field)));
        if (!on.empty()) {
            // The on state is named by the normal appearance's key; RefreshWidget draws both states.
            a::Put(widget, "AP", Value::Dict());
            a::Put(a::Get(widget, "AP"), "N", Value::Dict());
            const ZDL_Obj empty = MakeForm(document, 1, 1, "", nullptr);
            a::Put(a::Get(a::Get(widget, "AP"), "N"), on, Value::Reference(a::NumberOf(empty)));
            a::Put(widget, "AS", Value::Name("Off"));
        }
        // A black border, and the grey face of a push button, as a reader draws a new widget.
        a::Put(widget, "MK", Value::Dict());
        a::Put(a::Get(widget, "MK"), "BC", Value::Numbers({0}));
        if (TypeOf(field) == ZDL_FieldType_PushButton) a::Put(a::Get(widget, "MK"), "BG", Value::Numbers({0.75}));
        RefreshWidget(field, widget);
    }
    return widget;
}

ZDL_Obj NewFieldWidget(Document& document, const ZDL_Rect* pos, const std::string& name, ZDL_FieldType type) {
    if (!pos) throw Error("A widget needs a rectangle");
    const ZDL_Obj field = Create(document, name, type);
    if (type == ZDL_FieldType_Text || type == ZDL_FieldType_Choice || type == ZDL_FieldType_PushButton)
        a::Put(field, "DA", Value::String("/Helv 0 Tf 0 g"));
    if (type == ZDL_FieldType_Signature) {
        // Made as a field with its invisible widget, which the widget asked for then takes over.
        a::Put(field, "Type", Value::Name("Annot"));
        a::Put(field, "Subtype", Value::Name("Widget"));
        a::Put(field, "F", Value::Number(4));  // printed
    }
    return NewWidget(document, pos, field, type == ZDL_FieldType_CheckBox ? "Yes" : "");
}

std::string DefaultAppearance(ZDL_Obj widget) {
    if (auto own = a::TextAt(widget, "DA")) return *own;
    return a::Text(Inherited(FieldOfWidget(widget), "DA")).value_or("/Helv 0 Tf 0 g");
}

void SetDefaultAppearance(ZDL_Obj widget, const std::string& da) {
    a::Put(widget, "DA", Value::String(da));
    RefreshWidget(FieldOfWidget(widget), widget);
}

}  // namespace corvan::forms
