// The flat interface of radio button widgets.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::engine::Value;
using corvan::forms::ButtonOf;
using corvan::forms::NewGroup;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace a = corvan::access;
namespace forms = corvan::forms;

// The braced list names Radio as the only accepted kind, and WrapKind reports a failure through
// the returned exception.
ZDL_Exception ZDL_RadioButtonWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Radio}, result);
}
ZDL_Exception ZDL_RadioButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Radio}, result);
}
ZDL_Exception ZDL_RadioButtonWidgetIsEnabled(ZDL_WidgetAnnot button, bool* result) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_Radio);
        // The on state is the widget's own name for being selected, so each button is compared
        // with its own.
        const std::string on = forms::OnState(w);
        // Without the test for an empty name, a widget with neither an on state nor /AS would
        // compare equal and count as enabled.
        Out(result, "result") = !on.empty() && a::NameAt(w, "AS") == on;
    });
}
ZDL_Exception ZDL_RadioButtonWidgetEnableButton(ZDL_WidgetAnnot button) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_Radio);
        const std::string on = forms::OnState(w);
        if (on.empty()) throw Error("The radio button has no on state");
        const ZDL_Obj field = forms::FieldOfWidget(w);
        // The field's value becomes this button's on state: with an on state of "B", the field
        // holds the name /B. The value goes in before the refresh, which draws the field from it.
        forms::SetValue(field, Value::Name(on));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_RadioButtonWidgetGetGroup(ZDL_WidgetAnnot button, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = NewGroup(forms::FieldOfWidget(ButtonOf(button, ZDL_FieldType_Radio)));
    });
}
