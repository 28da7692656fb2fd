// The flat interface of radio button groups: the widgets of one radio button field.
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "page/page.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::Value;
using corvan::forms::NewGroup;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// The handle stands for a field that may have been removed from the document since the group was
// made, so the functions that work on the group's field get it here and fail with an error instead
// of using a node that is no dictionary.
ZDL_Obj GroupField(ZDL_RadioButtonGroup group) {
    const ZDL_Obj field = *Resolve(group);
    if (!a::IsDict(field)) throw Error("The group's field is gone");
    return field;
}

}  // namespace

ZDL_Exception ZDL_RadioButtonGroupCreateFromField(const ZDL_Field* field, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!field || !a::IsDict(field->leaf_node)) throw Error("The field is null");
        out = NewGroup(field->leaf_node);
    });
}
ZDL_Exception ZDL_RadioButtonGroupCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The new field starts without buttons; ZDL_RadioButtonGroupAdd supplies them.
        out = NewGroup(forms::Create(*Resolve(doc), TextOf(field_name, "field_name"), ZDL_FieldType_Radio));
    });
}
ZDL_Exception ZDL_RadioButtonGroupCopy(ZDL_RadioButtonGroup group, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The copy is a second handle on the same field, so buttons added through one group are
        // seen through the other.
        out = NewGroup(GroupField(group));
    });
}
ZDL_Exception ZDL_RadioButtonGroupDestroy(ZDL_RadioButtonGroup auto_dealloc_obj) {
    // Drops the handle only; no step here touches the field or its buttons.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
ZDL_Exception ZDL_RadioButtonGroupAdd(ZDL_RadioButtonGroup group, const ZDL_Rect* pos, ZDL_CStringOrNull onstate,
                                      ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj field = GroupField(group);
        const auto buttons = forms::Widgets(field);
        std::string on = onstate.text ? std::string(onstate.text) : std::string();
        // A null text asks for a generated name, while an empty one is an error.
        if (onstate.text && on.empty()) throw Error("An on state needs a name");
        // Off is the state of a button that is not chosen, so it cannot also mean chosen.
        if (on == "Off") throw Error("Off is no on state");
        // Numbering starts after the button count and moves on past names in use: with the two
        // buttons Choice1 and Choice3, Choice3 is tried first and found taken, so the new one is
        // Choice4. A name given by the caller skips this loop and may repeat that of another
        // button.
        for (size_t n = buttons.size() + 1; on.empty(); ++n) {
            // A name that no button of the group has yet.
            const std::string candidate = "Choice" + std::to_string(n);
            const bool taken =
                std::any_of(buttons.begin(), buttons.end(), [&](ZDL_Obj b) { return forms::OnState(b) == candidate; });
            if (!taken) on = candidate;
        }
        // No page is passed here; ZDL_RadioButtonGroupAddGroupButtonsToPage puts the buttons on
        // one.
        out = forms::WidgetHandle(forms::NewWidget(*a::DocOf(field), pos, field, on));
    });
}
ZDL_Exception ZDL_RadioButtonGroupGetNumButtons(ZDL_RadioButtonGroup group, uint32_t* result) {
    return Guard([&] {
        const ZDL_Obj field = GroupField(group);
        // A field with no /Kids that is no widget itself has no button yet and counts as 0 without
        // asking Widgets.
        Out(result, "result") =
            a::Get(field, "Kids") || forms::IsWidget(field) ? uint32_t(forms::Widgets(field).size()) : 0;
    });
}
ZDL_Exception ZDL_RadioButtonGroupGetButton(ZDL_RadioButtonGroup group, uint32_t index, ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto buttons = forms::Widgets(GroupField(group));
        // Indices start at 0, so a group of three buttons takes 0 to 2.
        if (index >= buttons.size()) throw Error("The group has no button " + std::to_string(index));
        out = forms::WidgetHandle(buttons[index]);
    });
}
ZDL_Exception ZDL_RadioButtonGroupGetField(ZDL_RadioButtonGroup group, ZDL_Field* result) {
    return Guard([&] { Out(result, "result") = ZDL_Field{GroupField(group), nullptr}; });
}
ZDL_Exception ZDL_RadioButtonGroupAddGroupButtonsToPage(ZDL_RadioButtonGroup group, ZDL_Page page) {
    return Guard([&] {
        const ZDL_Obj field = GroupField(group);
        const auto target = Resolve(page);
        // The references written below are bare object numbers, which mean something only within
        // one document.
        if (target->Doc() != a::DocOf(field)) throw Error("The page belongs to another document");
        const ZDL_Obj page_dict = corvan::ObjNode::HandleOf(*target->Doc(), target->ObjectNumber());
        if (!a::IsArray(a::Get(page_dict, "Annots"))) a::Put(page_dict, "Annots", Value::Array());
        // Fetched again after the possible Put, so that the entries go into the array the page
        // really holds.
        const ZDL_Obj annots = a::Get(page_dict, "Annots");
        for (ZDL_Obj button : forms::Widgets(field)) {
            bool listed = false;
            for (int i = 0, n = a::Size(annots); i < n; ++i) listed = listed || a::Same(a::At(annots, i), button);
            // Buttons already listed are skipped, so a repeated call adds no duplicates.
            if (!listed) a::Append(annots, Value::Reference(a::NumberOf(button)));
            // Set for listed buttons as well, so that /P and /Annots agree on the page;
            // FlattenField goes by either of them.
            a::Put(button, "P", Value::Reference(target->ObjectNumber()));
        }
    });
}
