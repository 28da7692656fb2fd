// The flat interface of list box widgets.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::TextOf;
using corvan::engine::Value;
using corvan::forms::AddOptions;
using corvan::forms::ChoiceField;
using corvan::forms::CreateNamed;
using corvan::forms::CreateWithField;
using corvan::forms::RemoveOption;
using corvan::forms::RequireOption;
using corvan::forms::Texts;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace a = corvan::access;
namespace forms = corvan::forms;

ZDL_Exception ZDL_ListBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                      ZDL_WidgetAnnot* result) {
    // The field is made by name here, while the next function takes an existing one; both pass the
    // choice type.
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_Choice, result);
}
ZDL_Exception ZDL_ListBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                               ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ListBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ListBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Choice}, result);
}
ZDL_Exception ZDL_ListBoxWidgetAddOption(ZDL_WidgetAnnot listbox, ZDL_UString value) {
    // The last argument tells adding from replacing: false here and in AddOptions, true in
    // ReplaceOptions.
    return Guard([&] { AddOptions(ChoiceField(listbox, false), {TextOf(value, "value")}, false); });
}
ZDL_Exception ZDL_ListBoxWidgetAddOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList opts_list) {
    return Guard([&] { AddOptions(ChoiceField(listbox, false), Texts(opts_list, "opts_list"), false); });
}
// Sets the whole selection at once: the list replaces the former one and is not added to it. The
// steps run in the order check, write /V, bring /I in line, redraw, since each relies on the one
// before.
ZDL_Exception ZDL_ListBoxWidgetSetSelectedOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList selected_opts_list) {
    return Guard([&] {
        const ZDL_Obj field = ChoiceField(listbox, false);
        const auto chosen = Texts(selected_opts_list, "selected_opts_list");
        if (chosen.size() > 1 && !forms::HasFlag(field, ZDL_FieldFlag_MultiSelect))
            throw Error("Only a list box of the MultiSelect flag takes more than one option");
        // Every value is checked before the first write, so an unknown option leaves the old
        // selection as it was.
        for (const auto& value : chosen) RequireOption(field, value);
        // An empty list clears the selection by removing /V.
        if (chosen.empty()) {
            a::Erase(field, "V");
        } else if (chosen.size() == 1) {
            // A single value is stored as a plain text string, not as an array of one.
            forms::SetValue(field, Value::TextString(chosen[0]));
        } else {
            // Several values go into /V as an array in the caller's order; for the options A, B,
            // C, choosing A and C gives /V [(A) (C)], whose options have the indices 0 and 2.
            a::Put(field, "V", Value::Array());
            for (const auto& value : chosen) a::Append(a::Get(field, "V"), Value::TextString(value));
        }
        // Runs in all three cases, because an /I from an earlier multiple selection would
        // otherwise outlive the value it described.
        forms::MarkSelectedOptions(field);
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_ListBoxWidgetReplaceOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList new_opts_list) {
    return Guard([&] { AddOptions(ChoiceField(listbox, false), Texts(new_opts_list, "new_opts_list"), true); });
}
ZDL_Exception ZDL_ListBoxWidgetRemoveOption(ZDL_WidgetAnnot listbox, ZDL_UString value) {
    return Guard([&] { RemoveOption(ChoiceField(listbox, false), TextOf(value, "value")); });
}
