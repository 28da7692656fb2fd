// The flat interface of combo box widgets.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::Value;
using corvan::forms::AddOptions;
using corvan::forms::ChoiceField;
using corvan::forms::CreateWithField;
using corvan::forms::RemoveOption;
using corvan::forms::RequireOption;
using corvan::forms::Texts;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace a = corvan::access;
namespace forms = corvan::forms;

// Creates combo box widgets, wraps existing choice fields as widgets, and edits their options and
// selected value. The calls that edit first go from the widget to its field through ChoiceField,
// so options and value belong to the field and not to the single widget. AddOptions and
// RemoveOption change the option list, while the selection is stored under the field's V and is
// checked against that list beforehand.
ZDL_Exception ZDL_ComboBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                       ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj widget =
            forms::NewFieldWidget(*Resolve(doc), pos, TextOf(field_name, "field_name"), ZDL_FieldType_Choice);
        const ZDL_Obj field = forms::FieldOfWidget(widget);
        // The shift shows that ZDL_FieldFlag_Combo is a bit position. Ff is written whole, so this
        // is the only flag on the new field. PDF tells a combo box from a list box by this bit, so
        // it is set before the appearance is drawn.
        a::Put(field, "Ff", Value::Number(1 << ZDL_FieldFlag_Combo));
        forms::RefreshAppearance(field);
        out = forms::WidgetHandle(widget);
    });
}
ZDL_Exception ZDL_ComboBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ComboBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ComboBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ComboBoxWidgetAddOption(ZDL_WidgetAnnot combobox, ZDL_UString value) {
    // The last argument, false, keeps the present options and adds to them; the replace call
    // passes true.
    return Guard([&] { AddOptions(ChoiceField(combobox, true), {TextOf(value, "value")}, false); });
}
ZDL_Exception ZDL_ComboBoxWidgetAddOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList opts_list) {
    return Guard([&] { AddOptions(ChoiceField(combobox, true), Texts(opts_list, "opts_list"), false); });
}
ZDL_Exception ZDL_ComboBoxWidgetSetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString value) {
    return Guard([&] {
        const ZDL_Obj field = ChoiceField(combobox, true);
        const std::string& text = TextOf(value, "value");
        // Checked before V is written, so a refused text leaves both value and appearance as they
        // were.
        RequireOption(field, text);
        forms::SetValue(field, Value::TextString(text));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_ComboBoxWidgetGetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // V is looked up with inheritance, since a parent field may hold the value.
        out = corvan::NewUString(forms::ValueText(forms::Inherited(ChoiceField(combobox, true), "V")));
    });
}
ZDL_Exception ZDL_ComboBoxWidgetReplaceOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList new_opts_list) {
    return Guard([&] { AddOptions(ChoiceField(combobox, true), Texts(new_opts_list, "new_opts_list"), true); });
}
ZDL_Exception ZDL_ComboBoxWidgetRemoveOption(ZDL_WidgetAnnot combobox, ZDL_UString value) {
    return Guard([&] { RemoveOption(ChoiceField(combobox, true), TextOf(value, "value")); });
}
