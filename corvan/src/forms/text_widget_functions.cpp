// The flat interface of text widgets.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::TextOf;
using corvan::engine::Value;
using corvan::forms::ButtonOf;
using corvan::forms::CreateNamed;
using corvan::forms::CreateWithField;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace forms = corvan::forms;

// Makes a new text field by name, while ZDL_TextWidgetCreateWithField adds a widget to a field
// that exists; both pass Text as the field type.
ZDL_Exception ZDL_TextWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                   ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_Text, result);
}
ZDL_Exception ZDL_TextWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                            ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_Text}, result);
}
ZDL_Exception ZDL_TextWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Text}, result);
}
ZDL_Exception ZDL_TextWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Text}, result);
}
ZDL_Exception ZDL_TextWidgetSetText(ZDL_WidgetAnnot widget, ZDL_UString text) {
    return Guard([&] {
        // The text belongs to the field and not to the widget, so the new value holds for every
        // widget of that field.
        const ZDL_Obj field = forms::FieldOfWidget(ButtonOf(widget, ZDL_FieldType_Text));
        forms::SetValue(field, Value::TextString(TextOf(text, "text")));
        // The refresh follows the value, since the appearance is drawn from it, and it takes the
        // whole field, not just the widget that was passed in.
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_TextWidgetGetText(ZDL_WidgetAnnot widget, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj field = forms::FieldOfWidget(ButtonOf(widget, ZDL_FieldType_Text));
        // The value is looked up with inheritance, so a /V that stands on a parent field is found
        // as well.
        out = corvan::NewUString(forms::ValueText(forms::Inherited(field, "V")));
    });
}
