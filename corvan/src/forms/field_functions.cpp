// The flat interface of form fields.
#include <algorithm>
#include <cmath>

#include "corvan/forms.h"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// Indexed directly by the ZDL_FieldTrigger value, so the order of the keys must follow that enum:
// 0 reads "E", 10 reads "K", and the last entry, 13, reads "C".
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI", "K", "F", "V", "C"};

// Turns a handle into its field dictionary, or throws. Call it inside Guard or Answer, since
// nothing here turns the exception into a ZDL_Exception.
ZDL_Obj FieldOf(const ZDL_Field* field) {
    if (field == nullptr || field->leaf_node == nullptr) throw Error("The field is null");
    // The result of Resolve is dropped; the call stands here only so that it can throw before the
    // dictionary is used.
    if (field->builder) Resolve(field->builder);
    const ZDL_Obj dict = field->leaf_node;
    if (!a::IsDict(dict)) throw Error("The field is not a dictionary");
    return dict;
}

// The common path of the getters: `read` receives the checked dictionary and its return value
// becomes the result. FieldOf is called inside the lambda, not before it, so that what it throws
// is raised within Answer.
template <class T, class Read>
ZDL_Exception Query(const ZDL_Field* field, T* result, Read&& read) {
    return corvan::Answer(result, [&] { return read(FieldOf(field)); });
}

/// Sets a value, then draws the field anew.
ZDL_Exception Assign(ZDL_Field* field, ZDL_Obj* result, const std::function<void(ZDL_Obj)>& set) {
    return Guard([&] {
        // The result pointer is looked at before the field, so that a bad one ends the call while
        // the field is still unchanged.
        auto& out = Out(result, "result");
        const ZDL_Obj dict = FieldOf(field);
        set(dict);
        // Drawing comes after `set`, because the appearance is made from the stored value. If
        // `set` throws, nothing is redrawn.
        forms::RefreshAppearance(dict);
        // A setter has no object to hand back; on success the result is null.
        out = nullptr;
    });
}

/// The field's own /Ff, with what it inherits taken over first.
void SetFlags(ZDL_Obj field, uint32_t flags) {
    if (flags == 0 && !a::Get(a::Get(field, "Parent"), "Ff")) return a::Erase(field, "Ff");
    // The number goes onto this field's own dictionary, so its siblings under the same parent keep
    // their flags.
    a::Put(field, "Ff", Value::Number(double(flags)));
}

// A flag is a bit position counted from zero. Positions 0 to 2 and those from 12 up to
// CommitOnSelChange are accepted; 3 to 11 are refused, as is anything outside. Flag 12 gives 1 <<
// 12 = 4096.
uint32_t FlagBit(ZDL_FieldFlag flag) {
    if (flag < 0 || flag > ZDL_FieldFlag_CommitOnSelChange || (flag > 2 && flag < 12))
        throw Error("Unknown field flag " + std::to_string(int(flag)));
    return uint32_t(1) << flag;
}

/// The names that a signature's /Lock covers, and whether it covers every field.
bool LockCovers(ZDL_Obj lock, const std::string& name) {
    const std::string action = a::NameAt(lock, "Action");
    // "All" is settled before /Fields is read, as it needs no list.
    if (action == "All") return true;
    const ZDL_Obj listed = a::Get(lock, "Fields");
    bool found = false;
    // Names are compared whole: a listed "a" matches the field "a" but not "a.b".
    for (int i = 0, n = a::Size(listed); i < n; ++i) found = found || a::Text(a::At(listed, i)).value_or("") == name;
    if (action == "Include") return found;
    if (action == "Exclude") return !found;
    // A lock without an action, or with an unknown one, covers nothing.
    return false;
}

}  // namespace

ZDL_Exception ZDL_FieldCreate(ZDL_Obj field_dict, ZDL_Field* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!a::IsDict(field_dict)) throw Error("A field is a dictionary");
        // One of the four entries is enough. A kid that has neither /T nor /FT still passes
        // through its /Parent, from which it inherits the rest.
        if (!a::Get(field_dict, "T") && !a::Get(field_dict, "FT") && !a::Get(field_dict, "Parent") &&
            !a::Get(field_dict, "Kids"))
            throw Error("The dictionary is no form field");
        out = {field_dict, nullptr};
    });
}

ZDL_Exception ZDL_FieldIsValid(const ZDL_Field* field, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null handle, or one without a dictionary, answers false here instead of throwing as
        // FieldOf does, so a caller can test a handle before using it.
        out = field != nullptr && field->leaf_node != nullptr && a::IsDict(field->leaf_node) &&
              (a::Get(field->leaf_node, "T") || a::Get(field->leaf_node, "FT") || a::Get(field->leaf_node, "Parent"));
    });
}

ZDL_Exception ZDL_FieldGetType(const ZDL_Field* field, ZDL_FieldType* result) {
    return Query(field, result, forms::TypeOf);
}

ZDL_Exception ZDL_FieldGetValue(const ZDL_Field* field, ZDL_Obj* result) {
    return Query(field, result, [](ZDL_Obj f) { return forms::Inherited(f, "V"); });
}

ZDL_Exception ZDL_FieldGetValueAsString(const ZDL_Field* field, ZDL_UString* result) {
    // An array gives the text of its first element, so a choice field with the values "a" and "b"
    // reads "a".
    return Query(field, result,
                 [](ZDL_Obj f) { return corvan::NewUString(forms::ValueText(forms::Inherited(f, "V"))); });
}

ZDL_Exception ZDL_FieldGetDefaultValueAsString(const ZDL_Field* field, ZDL_UString* result) {
    return Query(field, result,
                 [](ZDL_Obj f) { return corvan::NewUString(forms::ValueText(forms::Inherited(f, "DV"))); });
}

ZDL_Exception ZDL_FieldSetValueAsString(ZDL_Field* field, ZDL_UString value, ZDL_Obj* result) {
    return Assign(field, result, [&](ZDL_Obj f) {
        const std::string& text = TextOf(value, "value");
        const auto type = forms::TypeOf(f);
        // The states of check boxes and radio buttons are names, and SetValue refuses any other
        // kind for them; every other type gets a text string.
        forms::SetValue(f, type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio ? Value::Name(text)
                                                                                         : Value::TextString(text));
    });
}

ZDL_Exception ZDL_FieldSetValue(ZDL_Field* field, ZDL_Obj value, ZDL_Obj* result) {
    return Assign(field, result, [&](ZDL_Obj f) {
        const ObjKind kind = a::Kind(value);
        // Names are dealt with before the type checks, because they are the one kind that buttons
        // take. SetValue then checks that the state exists and refuses push buttons and
        // signatures.
        if (kind == ObjKind::Name) return forms::SetValue(f, Value::Name(a::Name(value)));
        const auto type = forms::TypeOf(f);
        if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio) throw Error("A button's value is a name");
        if (type == ZDL_FieldType_PushButton || type == ZDL_FieldType_Signature)
            throw Error("The field's value is not set this way");
        if (kind != ObjKind::String && kind != ObjKind::Array && kind != ObjKind::Stream && kind != ObjKind::Null)
            throw Error("A field's value is a string, a name, an array or a stream");
        // Null removes only the field's own /V; a value held by an ancestor is inherited again
        // afterwards.
        if (kind == ObjKind::Null) return a::Erase(f, "V");
        // The length is checked before the value is stored, so that a string that is too long
        // leaves the old value in place.
        if (kind == ObjKind::String) forms::RequireWithinMaxLen(f, a::Text(value).value_or(""));
        a::PutObj(f, "V", value);
        // This must follow the storing of /V, which MarkSelectedOptions reads back from the field.
        if (type == ZDL_FieldType_Choice) forms::MarkSelectedOptions(f);
    });
}

ZDL_Exception ZDL_FieldSetValueAsBool(ZDL_Field* field, bool value, ZDL_Obj* result) {
    return Assign(field, result, [&](ZDL_Obj f) {
        const auto type = forms::TypeOf(f);
        if (type != ZDL_FieldType_CheckBox && type != ZDL_FieldType_Radio)
            throw Error("Only check boxes and radio buttons take a value of true or false");
        std::string on;
        // The first widget with an on state gives the name. For radio buttons with the states "A"
        // and "B", true therefore selects "A", and SetValue turns the other widget off.
        for (ZDL_Obj widget : forms::Widgets(f)) {
            if (on.empty()) on = forms::OnState(widget);
        }
        if (on.empty()) on = "Yes";
        forms::SetValue(f, Value::Name(value ? on : "Off"));
    });
}

ZDL_Exception ZDL_FieldGetTriggerAction(const ZDL_Field* field, ZDL_FieldTrigger trigger, ZDL_Obj* result) {
    return Query(field, result, [&](ZDL_Obj f) -> ZDL_Obj {
        // The range check protects the index into kTriggerKeys below.
        if (trigger < 0 || trigger > ZDL_FieldTrigger_Calculate)
            throw Error("Unknown trigger " + std::to_string(int(trigger)));
        const char* key = kTriggerKeys[trigger];
        // An action on the field itself wins over those of its widgets. Ancestors are not asked,
        // as /AA is read here without inheritance.
        if (const ZDL_Obj action = a::Get(a::Get(f, "AA"), key)) return action;
        // The annotation's triggers live on its widgets.
        for (ZDL_Obj widget : forms::Widgets(f)) {
            if (const ZDL_Obj action = a::Get(a::Get(widget, "AA"), key)) return action;
        }
        return nullptr;
    });
}

ZDL_Exception ZDL_FieldGetValueAsBool(const ZDL_Field* field, bool* result) {
    return Query(field, result, [](ZDL_Obj f) {
        // Every name but "Off" means true, so "Yes" and "A" are both true; a field without a value
        // is false.
        const std::string value = a::Name(forms::Inherited(f, "V"));
        return !value.empty() && value != "Off";
    });
}

ZDL_Exception ZDL_FieldRefreshAppearance(ZDL_Field* field) {
    return Guard([&] { forms::RefreshAppearance(FieldOf(field)); });
}

ZDL_Exception ZDL_FieldEraseAppearance(ZDL_Field* field) {
    return Guard([&] {
        // The on states of buttons are read from /AP too. Once it is gone OnState finds none, and
        // SetValue accepts only "Off" until the widgets have state appearances again.
        for (ZDL_Obj widget : forms::Widgets(FieldOf(field))) a::Erase(widget, "AP");
    });
}

ZDL_Exception ZDL_FieldGetDefaultValue(const ZDL_Field* field, ZDL_Obj* result) {
    return Query(field, result, [](ZDL_Obj f) { return forms::Inherited(f, "DV"); });
}

ZDL_Exception ZDL_FieldGetName(const ZDL_Field* field, ZDL_UString* result) {
    return Query(field, result, [](ZDL_Obj f) { return corvan::NewUString(forms::FullName(f)); });
}

ZDL_Exception ZDL_FieldGetPartialName(const ZDL_Field* field, ZDL_UString* result) {
    return Query(field, result, [](ZDL_Obj f) { return corvan::NewUString(forms::PartialName(f)); });
}

ZDL_Exception ZDL_FieldRename(ZDL_Field* field, ZDL_UString field_name) {
    return Guard([&] { forms::Rename(FieldOf(field), TextOf(field_name, "field_name")); });
}

ZDL_Exception ZDL_FieldIsAnnot(const ZDL_Field* field, bool* result) {
    // Looks at the field's own dictionary only: true where field and widget are one dictionary,
    // false where the widgets are separate kids.
    return Query(field, result, forms::IsWidget);
}

ZDL_Exception ZDL_FieldGetFlag(const ZDL_Field* field, ZDL_FieldFlag flag, bool* result) {
    return Query(field, result, [&](ZDL_Obj f) { return (forms::Flags(f) & FlagBit(flag)) != 0; });
}

ZDL_Exception ZDL_FieldSetFlag(ZDL_Field* field, ZDL_FieldFlag flag, bool value) {
    return Guard([&] {
        const ZDL_Obj f = FieldOf(field);
        const uint32_t bit = FlagBit(flag);
        // Flags includes inherited bits, so the field's own /Ff receives the full set and not just
        // the changed bit: with 4096 inherited, setting flag 1 stores 4096 | 2 = 4098.
        const uint32_t flags = forms::Flags(f);
        SetFlags(f, value ? flags | bit : flags & ~bit);
        forms::RefreshAppearance(f);
    });
}

ZDL_Exception ZDL_FieldGetJustification(ZDL_Field* field, ZDL_FieldJustification* result) {
    return Query(field, result, [](ZDL_Obj f) {
        const int q = int(a::Number(forms::Inherited(f, "Q")).value_or(0));
        // A value outside 0 to 2 is read as 0, so a /Q of 3 does not reach the caller as an
        // unknown enum value.
        return ZDL_FieldJustification(q >= 0 && q <= 2 ? q : 0);
    });
}

ZDL_Exception ZDL_FieldSetJustification(ZDL_Field* field, ZDL_FieldJustification j) {
    return Guard([&] {
        if (j < 0 || j > ZDL_FieldJustification_Right) throw Error("Unknown justification " + std::to_string(int(j)));
        const ZDL_Obj f = FieldOf(field);
        a::Put(f, "Q", Value::Number(j));
        forms::RefreshAppearance(f);
    });
}

ZDL_Exception ZDL_FieldSetMaxLen(ZDL_Field* field, int32_t max_len) {
    return Guard([&] {
        const ZDL_Obj f = FieldOf(field);
        if (forms::TypeOf(f) != ZDL_FieldType_Text) throw Error("Only text fields have a maximum length");
        // A negative length takes away the field's own limit. Zero is stored as a real limit,
        // under which only the empty text fits.
        if (max_len < 0) {
            a::Erase(f, "MaxLen");
        } else {
            a::Put(f, "MaxLen", Value::Number(max_len));
        }
        forms::RefreshAppearance(f);
    });
}

ZDL_Exception ZDL_FieldGetMaxLen(const ZDL_Field* field, int32_t* result) {
    return Query(field, result, [](ZDL_Obj f) {
        const auto n = a::Number(forms::Inherited(f, "MaxLen"));
        // -1 stands for no limit, whether the entry is missing or negative.
        return n && *n >= 0 ? int32_t(*n) : -1;
    });
}

ZDL_Exception ZDL_FieldGetDefaultAppearance(ZDL_Field* field, ZDL_Obj* result) {
    return Query(field, result, [](ZDL_Obj f) { return forms::Inherited(f, "DA"); });
}

ZDL_Exception ZDL_FieldGetUpdateRect(const ZDL_Field* field, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Tells the first rectangle from later ones. Uniting with the zero box instead would
        // stretch the result to the page's origin.
        bool any = false;
        ZDL_Rect box{0, 0, 0, 0, nullptr};
        for (ZDL_Obj widget : forms::Widgets(FieldOf(field))) {
            const ZDL_Obj rect = a::Get(widget, "Rect");
            if (a::Size(rect) != 4) continue;
            double v[4];
            for (int i = 0; i < 4; ++i) v[i] = a::Number(a::At(rect, i)).value_or(0);
            // The two corners may be stored in any order, so they are sorted first. [100 700 200
            // 720] and [300 650 250 710] unite to 100, 650, 300, 720.
            const double x1 = std::min(v[0], v[2]), x2 = std::max(v[0], v[2]);
            const double y1 = std::min(v[1], v[3]), y2 = std::max(v[1], v[3]);
            if (!any) {
                box = {x1, y1, x2, y2, nullptr};
            } else {
                box = {std::min(box.x1, x1), std::min(box.y1, y1), std::max(box.x2, x2), std::max(box.y2, y2), nullptr};
            }
            any = true;
        }
        // Without a widget that has a four-number /Rect the result is all zeros, not an error.
        out = box;
    });
}

ZDL_Exception ZDL_FieldFindInheritedAttribute(const ZDL_Field* field, const char* attrib, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string key = corvan::CStringOf(attrib, "attrib");
        out = forms::Inherited(FieldOf(field), key);
    });
}

ZDL_Exception ZDL_FieldGetSDFObj(const ZDL_Field* field, ZDL_Obj* result) {
    return Query(field, result, [](ZDL_Obj f) { return f; });
}

ZDL_Exception ZDL_FieldGetOptCount(const ZDL_Field* field, int32_t* result) {
    return Query(field, result, [](ZDL_Obj f) { return int32_t(forms::Options(f).size()); });
}

ZDL_Exception ZDL_FieldGetOpt(const ZDL_Field* field, int32_t index, ZDL_UString* result) {
    return Query(field, result, [&](ZDL_Obj f) {
        const auto options = forms::Options(f);
        // The sign is tested before the cast to size_t, which would turn -1 into a huge number.
        if (index < 0 || size_t(index) >= options.size())
            throw Error("The field has no option " + std::to_string(index) + "; it has " +
                        std::to_string(options.size()));
        // This is the export value, not the displayed text: the entry ["de" "Germany"] gives "de".
        return corvan::NewUString(options[size_t(index)].export_value);
    });
}

ZDL_Exception ZDL_FieldIsLockedByDigitalSignature(const ZDL_Field* field, bool* result) {
    return Query(field, result, [](ZDL_Obj f) {
        const std::string name = forms::FullName(f);
        // Each call walks all terminal fields of the form, so asking for every field costs the
        // square of their number.
        for (ZDL_Obj other : forms::TerminalFields(*a::DocOf(f))) {
            // A signature field is never locked by its own /Lock, only by that of another
            // signature.
            if (forms::TypeOf(other) != ZDL_FieldType_Signature || a::Same(other, f)) continue;
            // A lock holds once its signature is signed.
            if (!a::IsDict(forms::Inherited(other, "V"))) continue;
            if (LockCovers(a::Get(other, "Lock"), name)) return true;
        }
        return false;
    });
}

ZDL_Exception ZDL_FieldFlatten(ZDL_Field* field, ZDL_Page page) {
    // No Guard is needed, as the page function is itself a flat call that returns a ZDL_Exception.
    return ZDL_PageFlattenField(page, field);
}
