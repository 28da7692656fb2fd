/*
 * Gathers the checks and edits that widget calls have in common. A widget handle is turned into
 * its dictionary and then into the field behind it; the field's type and flags decide whether the
 * call may go on. Options are changed on the field, after which its appearance is refreshed. The
 * functions that return ZDL_Exception run inside Guard and report failure through that return
 * value, while the others throw Error and leave it to their caller.
 */
#include "forms/widget_calls.hpp"

#include <algorithm>

#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "objects/dict_handles.hpp"
#include "runtime/strings.hpp"

namespace corvan::forms {

namespace a = access;
using engine::Value;

ZDL_Exception WrapKind(ZDL_Obj dict, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Annot handle = WidgetHandle(dict);
        const ZDL_FieldType type = TypeOf(FieldOfWidget(dict));
        if (std::find(types.begin(), types.end(), type) == types.end())
            throw Error("The widget belongs to a field of another type");
        out = handle;
    });
}

ZDL_Exception WrapKindAnnot(ZDL_Annot annot, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        const ZDL_Obj dict = WidgetDict(annot);
        // WrapKind has a Guard of its own, so its failure arrives as a handle and not as a throw.
        // The text is copied before the handle is destroyed and then thrown again for the outer
        // Guard.
        if (auto error = WrapKind(dict, types, result)) {
            const std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}

ZDL_Exception CreateNamed(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString name, ZDL_FieldType type,
                          ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = WidgetHandle(NewFieldWidget(*Resolve(doc), pos, TextOf(name, "field_name"), type));
    });
}

ZDL_Exception CreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                              std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // All checks stand ahead of NewWidget, so a refused call adds no widget to the document.
        if (!field || !a::IsDict(field->leaf_node)) throw Error("The field is null");
        const ZDL_FieldType type = TypeOf(field->leaf_node);
        if (std::find(types.begin(), types.end(), type) == types.end())
            throw Error("The field is of another type than the widget");
        if (a::DocOf(field->leaf_node) != Resolve(doc)) throw Error("The field belongs to another document");
        out =
            WidgetHandle(NewWidget(*Resolve(doc), pos, field->leaf_node, type == ZDL_FieldType_CheckBox ? "Yes" : ""));
    });
}

ZDL_Obj ChoiceField(ZDL_Annot widget, bool combo) {
    const ZDL_Obj field = FieldOfWidget(WidgetDict(widget));
    if (TypeOf(field) != ZDL_FieldType_Choice || HasFlag(field, ZDL_FieldFlag_Combo) != combo)
        throw Error(combo ? "The widget is no combo box" : "The widget is no list box");
    return field;
}

namespace {

/// The field's own /Opt: a field that shows the options of a parent gets a copy of them first, so that an edit keeps
/// what it showed and leaves the parent's other kids as they are.
ZDL_Obj OwnOptions(ZDL_Obj field) {
    if (a::IsArray(a::Get(field, "Opt"))) return a::Get(field, "Opt");
    // Looked up before the empty array goes in, because from then on the field has an /Opt of its
    // own.
    const ZDL_Obj inherited = Inherited(field, "Opt");
    a::Put(field, "Opt", Value::Array());
    const ZDL_Obj own = a::Get(field, "Opt");
    if (a::IsArray(inherited)) {
        for (int i = 0; i < a::Size(inherited); ++i) a::AppendObj(own, a::At(inherited, i));
    }
    return own;
}

}  // namespace

void AddOptions(ZDL_Obj field, const std::vector<std::string>& options, bool replace) {
    // The empty array is put first so that OwnOptions finds it and copies nothing from a parent.
    if (replace) a::Put(field, "Opt", Value::Array());
    const ZDL_Obj own = OwnOptions(field);
    for (const auto& option : options) a::Append(own, Value::TextString(option));
    RefreshAppearance(field);
}

std::vector<std::string> Texts(ZDL_UStringList list, const char* name) {
    if (list.count > 0 && list.items == nullptr) throw Error(std::string("The list \"") + name + "\" is missing");
    std::vector<std::string> texts;
    texts.reserve(list.count);
    for (size_t i = 0; i < list.count; ++i) texts.push_back(TextOf(list.items[i], name));
    return texts;
}

void RemoveOption(ZDL_Obj field, const std::string& value) {
    const auto options = Options(field);
    const auto named = [&](const auto& option) { return option.export_value == value || option.display == value; };
    // Tested before OwnOptions runs, so that a value that is not found leaves the field without a
    // copied /Opt.
    if (std::none_of(options.begin(), options.end(), named)) throw Error("The field has no option \"" + value + "\"");
    const ZDL_Obj opt = OwnOptions(field);
    // The indexes come from the list read above and fit the copy, which keeps the order. Going
    // from the back keeps them right: with A, B, B and the value B, index 2 goes first and index 1
    // still names a B.
    for (int i = int(options.size()) - 1; i >= 0; --i) {
        if (named(options[size_t(i)])) a::RemoveAt(opt, i);
    }
    if (ValueText(Inherited(field, "V")) == value) a::Erase(field, "V");
    RefreshAppearance(field);
}

void RequireOption(ZDL_Obj field, const std::string& value) {
    for (const auto& option : Options(field)) {
        // The displayed text is not accepted here, whereas RemoveOption takes either.
        if (option.export_value == value) return;
    }
    if (!HasFlag(field, ZDL_FieldFlag_Edit)) throw Error("The field has no option \"" + value + "\"");
}

ZDL_Obj ButtonOf(ZDL_Annot button, ZDL_FieldType type) {
    const ZDL_Obj dict = WidgetDict(button);
    // The result is the widget's dictionary, not the field's; the switch merely picks the message.
    if (TypeOf(FieldOfWidget(dict)) == type) return dict;
    switch (type) {
        case ZDL_FieldType_Radio:
            throw Error("The widget is no radio button");
        case ZDL_FieldType_CheckBox:
            throw Error("The widget is no check box");
        case ZDL_FieldType_Text:
            throw Error("The widget is not one of a text field");
        case ZDL_FieldType_Signature:
            throw Error("The widget is not one of a signature field");
        default:
            throw Error("The widget belongs to a field of another type");
    }
}

ZDL_RadioButtonGroup NewGroup(ZDL_Obj field) {
    if (TypeOf(field) != ZDL_FieldType_Radio) throw Error("The field is not a radio button field");
    return Register<ZDL_RadioButtonGroup>(std::make_shared<ZDL_Obj>(field));
}

}  // namespace corvan::forms
