// The flat interface of check box widgets.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::engine::Value;
using corvan::forms::ButtonOf;
using corvan::forms::CreateNamed;
using corvan::forms::CreateWithField;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace a = corvan::access;
namespace forms = corvan::forms;

ZDL_Exception ZDL_CheckBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                       ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_CheckBox, result);
}
ZDL_Exception ZDL_CheckBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_CheckBox}, result);
}
ZDL_Exception ZDL_CheckBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_CheckBox}, result);
}
ZDL_Exception ZDL_CheckBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_CheckBox}, result);
}
ZDL_Exception ZDL_CheckBoxWidgetIsChecked(ZDL_WidgetAnnot button, bool* result) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_CheckBox);
        const std::string state = a::NameAt(w, "AS");
        // AS names the appearance that the widget shows now. The name of the checked state varies
        // between documents, so anything other than Off counts as checked, and an empty state
        // counts as unchecked.
        Out(result, "result") = !state.empty() && state != "Off";
    });
}
ZDL_Exception ZDL_CheckBoxWidgetSetChecked(ZDL_WidgetAnnot button, bool checked) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_CheckBox);
        // The value belongs to the field, which can be a different object from the widget, so the
        // on state is looked up on the widget and the value is set on the field.
        const ZDL_Obj field = forms::FieldOfWidget(w);
        std::string on = forms::OnState(w);
        // The fallback name is used when OnState finds none for this widget.
        if (on.empty()) on = "Yes";
        // A check box's value is a PDF name, not a string. It is set before the refresh, which
        // receives only the field.
        forms::SetValue(field, Value::Name(checked ? on : "Off"));
        forms::RefreshAppearance(field);
    });
}
