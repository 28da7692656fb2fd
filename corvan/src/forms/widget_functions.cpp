// The flat interface of widgets: generic widgets, choice, text, button and signature widgets, radio groups.
#include <algorithm>
#include <cmath>

#include "annotations/colours.hpp"
#include "annotations/free_text.hpp"
#include "corvan/forms.h"
#include "corvan/signatures.h"
#include "fonts/font.hpp"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widgets.hpp"
#include "images/image.hpp"
#include "objects/action_handles.hpp"
#include "objects/dict_handles.hpp"
#include "page/page.hpp"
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

using forms::WidgetDict;

// Gives writers an /MK to write into, creating an empty one when the entry is missing or is no
// dictionary. The getters below read /MK through a::Get instead, so that asking for a colour or
// caption does not add the entry. The second lookup returns the stored dictionary and not the
// temporary Value.
ZDL_Obj MK(ZDL_Obj widget) {
    if (!a::IsDict(a::Get(widget, "MK"))) a::Put(widget, "MK", Value::Dict());
    return a::Get(widget, "MK");
}

// Goes through MK, so a widget with neither entry ends up with an /IF inside a new /MK and the
// caller can put its key at once.
ZDL_Obj IconFit(ZDL_Obj widget) {
    const ZDL_Obj mk = MK(widget);
    if (!a::IsDict(a::Get(mk, "IF"))) a::Put(mk, "IF", Value::Dict());
    return a::Get(mk, "IF");
}

void Redraw(ZDL_Obj widget) {
    forms::RefreshWidget(forms::FieldOfWidget(widget), widget);
}

template <class T, class Read>
ZDL_Exception Get(ZDL_Annot widget, T* result, Read&& read) {
    return corvan::Answer(result, [&] { return read(WidgetDict(widget)); });
}

// Shared path of the setters whose entry affects the look. The redraw comes after `write`, because
// it has to see the new entry, and a throw from `write` skips it. The enumeration setters test
// their value before their put, so a refused value leaves the widget as it was.
template <class Write>
ZDL_Exception Set(ZDL_Annot widget, Write&& write) {
    return Guard([&] {
        const ZDL_Obj dict = WidgetDict(widget);
        write(dict);
        Redraw(dict);
    });
}

template <class Handle>
ZDL_Exception Wrap(ZDL_Obj dict, Handle* result) {
    return Guard([&] { Out(result, "result") = forms::WidgetHandle(dict); });
}

ZDL_Exception WrapAnnot(ZDL_Annot annot, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        WidgetDict(annot);
        out = annot;
    });
}

/// A widget of the kind `type` only.
ZDL_Exception WrapKind(ZDL_Obj dict, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Annot handle = forms::WidgetHandle(dict);
        const ZDL_FieldType type = forms::TypeOf(forms::FieldOfWidget(dict));
        if (std::find(types.begin(), types.end(), type) == types.end())
            throw Error("The widget belongs to a field of another type");
        out = handle;
    });
}

ZDL_Exception WrapKindAnnot(ZDL_Annot annot, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        const ZDL_Obj dict = WidgetDict(annot);
        // WrapKind has its own Guard, so its failure arrives as an exception handle and not as a
        // C++ throw. The message is copied out before the handle is destroyed, and a new Error
        // carries it to the outer Guard.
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
        out = forms::WidgetHandle(forms::NewFieldWidget(*Resolve(doc), pos, TextOf(name, "field_name"), type));
    });
}

ZDL_Exception CreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                              std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // All checks come before NewWidget, so a refused call adds no widget to the document. The
        // test of the document matters because PDF objects refer to each other by object number,
        // which has a meaning within one document only.
        if (!field || !a::IsDict(field->leaf_node)) throw Error("The field is null");
        const ZDL_FieldType type = forms::TypeOf(field->leaf_node);
        if (std::find(types.begin(), types.end(), type) == types.end())
            throw Error("The field is of another type than the widget");
        if (a::DocOf(field->leaf_node) != Resolve(doc)) throw Error("The field belongs to another document");
        // A check box needs a name for its on state, and "Yes" is also the name
        // ZDL_CheckBoxWidgetSetChecked falls back to. The other types pass an empty string.
        out = forms::WidgetHandle(
            forms::NewWidget(*Resolve(doc), pos, field->leaf_node, type == ZDL_FieldType_CheckBox ? "Yes" : ""));
    });
}

/// A colour entry of /MK.
ZDL_Exception GetColour(ZDL_Annot widget, const char* key, ZDL_ColorPt* result) {
    return Get(widget, result, [&](ZDL_Obj w) {
        std::vector<double> c;
        const ZDL_Obj array = a::Get(a::Get(w, "MK"), key);
        // The clamp keeps a negative size from turning into a huge size_t, on which reserve would
        // throw; the loop below runs zero times for such a size as well.
        c.reserve(size_t(std::max(0, a::Size(array))));
        // An element that is no number counts as 0 instead of failing, so the number of components
        // is kept: [1 /X 0] reads as 1, 0, 0.
        for (int i = 0; i < a::Size(array); ++i) c.push_back(a::Number(a::At(array, i)).value_or(0));
        return corvan::annotations::NewColour(c);
    });
}

ZDL_Exception SetColour(ZDL_Annot widget, const char* key, ZDL_ColorPt col, int32_t count) {
    return Set(widget, [&](ZDL_Obj w) {
        const auto c = corvan::annotations::ComponentsOf(col, count);
        // No components means no colour, and the entry is removed instead of being stored as an
        // empty array. The components 1, 0, 0 are stored as [1 0 0], which PDF reads as RGB
        // because there are three.
        if (c.empty()) return a::Erase(MK(w), key);
        a::Put(MK(w), key, Value::Numbers(c));
    });
}

ZDL_Exception ColourCount(ZDL_Annot widget, const char* key, int32_t* result) {
    // The length of the array names the colour space, 1 for grey, 3 for RGB and 4 for CMYK, so
    // callers need this number to interpret what GetColour gives them.
    return Get(widget, result, [&](ZDL_Obj w) { return int32_t(a::Size(a::Get(a::Get(w, "MK"), key))); });
}

ZDL_Exception GetCaption(ZDL_Annot widget, const char* key, ZDL_UString* result) {
    return Get(widget, result,
               [&](ZDL_Obj w) { return corvan::NewUString(a::TextAt(a::Get(w, "MK"), key).value_or("")); });
}

ZDL_Exception SetCaption(ZDL_Annot widget, const char* key, ZDL_UString contents) {
    return Set(widget, [&](ZDL_Obj w) { a::Put(MK(w), key, Value::TextString(TextOf(contents, "contents"))); });
}

ZDL_Exception GetIcon(ZDL_Annot widget, const char* key, ZDL_Obj* result) {
    return Get(widget, result, [&](ZDL_Obj w) { return a::Get(a::Get(w, "MK"), key); });
}

ZDL_Exception SetIcon(ZDL_Annot widget, const char* key, ZDL_Obj icon) {
    return Set(widget, [&](ZDL_Obj w) {
        // A null icon is the way to remove the entry, and it has to be handled before the tests
        // below, which look into the icon.
        if (!icon) return a::Erase(MK(w), key);
        if (a::Kind(icon) != ObjKind::Stream || a::NameAt(icon, "Subtype") != "Form")
            throw Error("An icon is a form XObject");
        if (a::DocOf(icon) != a::DocOf(w)) throw Error("The icon belongs to another document");
        a::PutObj(MK(w), key, icon);
    });
}

/// What /DA says; a size of 0 when it gives none.
corvan::annotations::TextStyle ParseDA(const std::string& text) {
    // The size is cleared because these defaults stand in for what the text does not give, and 0
    // is what /DA itself uses for automatic sizing.
    corvan::annotations::TextStyle defaults;
    defaults.size = 0;
    return corvan::annotations::ParseTextStyle(text, defaults);
}

/// The options of a choice widget's field.
ZDL_Obj ChoiceField(ZDL_Annot widget, bool combo) {
    const ZDL_Obj field = forms::FieldOfWidget(WidgetDict(widget));
    // Combo boxes and list boxes share the Choice type, and the Combo flag alone tells them apart.
    // It must equal `combo`, so a combo box is refused by the list box calls and the other way
    // round.
    if (forms::TypeOf(field) != ZDL_FieldType_Choice || forms::HasFlag(field, ZDL_FieldFlag_Combo) != combo)
        throw Error(combo ? "The widget is no combo box" : "The widget is no list box");
    return field;
}

void AddOptions(ZDL_Obj field, const std::vector<std::string>& options, bool replace) {
    if (replace || !a::IsArray(a::Get(field, "Opt"))) a::Put(field, "Opt", Value::Array());
    for (const auto& option : options) a::Append(a::Get(field, "Opt"), Value::TextString(option));
    forms::RefreshAppearance(field);
}

std::vector<std::string> Texts(ZDL_UStringList list, const char* name) {
    // A null pointer is accepted along with a count of 0, which is an empty list; with a larger
    // count the loop would read through it.
    if (list.count > 0 && list.items == nullptr) throw Error(std::string("The list \"") + name + "\" is missing");
    std::vector<std::string> texts;
    texts.reserve(list.count);
    for (size_t i = 0; i < list.count; ++i) texts.push_back(TextOf(list.items[i], name));
    return texts;
}

void RemoveOption(ZDL_Obj field, const std::string& value) {
    const ZDL_Obj opt = a::Get(field, "Opt");
    const auto options = forms::Options(field);
    bool removed = false;
    // Removes each option whose export value or displayed text matches. The loop runs from the
    // back, since removing an entry shifts the ones behind it: with A, B, B and the value B, index
    // 2 goes first and index 1 is still right. A forward loop would come to index 2 when just two
    // entries are left.
    for (int i = int(options.size()) - 1; i >= 0; --i) {
        if (options[size_t(i)].export_value == value || options[size_t(i)].display == value) {
            a::RemoveAt(opt, i);
            removed = true;
        }
    }
    if (!removed) throw Error("The field has no option \"" + value + "\"");
    // A value equal to the removed text would name something that is no longer on offer, so it is
    // dropped before the redraw.
    if (forms::ValueText(forms::Inherited(field, "V")) == value) a::Erase(field, "V");
    forms::RefreshAppearance(field);
}

void RequireOption(ZDL_Obj field, const std::string& value) {
    for (const auto& option : forms::Options(field)) {
        // Compares the export value alone, since that is what /V stores. For an option exported as
        // "us" and displayed as "United States", "us" is accepted and "United States" is not,
        // unless the Edit flag lets the field take free text.
        if (option.export_value == value) return;
    }
    if (!forms::HasFlag(field, ZDL_FieldFlag_Edit)) throw Error("The field has no option \"" + value + "\"");
}

/// The dictionary of `button`, a widget that must belong to a field of `type`.
ZDL_Obj ButtonOf(ZDL_Annot button, ZDL_FieldType type) {
    const ZDL_Obj dict = WidgetDict(button);
    // Returns the widget's dictionary and not the field's, so callers that need the value go on
    // with FieldOfWidget. The switch below does nothing but choose the message; every branch
    // throws.
    if (forms::TypeOf(forms::FieldOfWidget(dict)) == type) return dict;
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
    if (forms::TypeOf(field) != ZDL_FieldType_Radio) throw Error("The field is not a radio button field");
    // The group handle holds the field's handle and no list of buttons. The buttons are looked up
    // in the field whenever a call needs them, so groups made from the same field agree with each
    // other.
    return corvan::Register<ZDL_RadioButtonGroup>(std::make_shared<ZDL_Obj>(field));
}

ZDL_Obj GroupField(ZDL_RadioButtonGroup group) {
    const ZDL_Obj field = *Resolve(group);
    // A group handle may outlive its field, so the stored handle is tested again on each use. The
    // group functions fetch the field through here instead of reading the handle themselves.
    if (!a::IsDict(field)) throw Error("The group's field is gone");
    return field;
}

}  // namespace

ZDL_Exception ZDL_WidgetAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Field* field, ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null `field` and a record with a null leaf_node both mean a widget without a field.
        // That is allowed here, while CreateWithField refuses it.
        const ZDL_Obj dict = field && field->leaf_node ? field->leaf_node : nullptr;
        if (dict && !a::IsDict(dict)) throw Error("The field is not a dictionary");
        out = forms::WidgetHandle(forms::NewWidget(*Resolve(doc), pos, dict,
                                                   dict && forms::TypeOf(dict) == ZDL_FieldType_CheckBox ? "Yes" : ""));
    });
}

ZDL_Exception ZDL_WidgetAnnotCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return Wrap(d, result);
}

ZDL_Exception ZDL_WidgetAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_WidgetAnnot* result) {
    return WrapAnnot(ann, result);
}

ZDL_Exception ZDL_WidgetAnnotGetField(ZDL_WidgetAnnot widget, ZDL_Field* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        const ZDL_Obj field = forms::FieldOfWidget(w);
        // FieldOfWidget can give back the widget itself. If /FT or /T is on it, the dictionary is
        // field and widget in one and is returned. With neither it is a bare widget, and leaf_node
        // is null to say that there is no field.
        return ZDL_Field{a::Same(field, w) && !a::Get(w, "FT") && !a::Get(w, "T") ? nullptr : field, nullptr};
    });
}

ZDL_Exception ZDL_WidgetAnnotGetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        static const std::string kModes = "NIOPT";
        const std::string h = a::NameAt(w, "H");
        const size_t at = h.size() == 1 ? kModes.find(h[0]) : std::string::npos;
        return ZDL_WidgetHighlightingMode(at == std::string::npos ? 1 : int(at));
    });
}

ZDL_Exception ZDL_WidgetAnnotSetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode value) {
    return Set(widget, [&](ZDL_Obj w) {
        // The test guards the index into the string below: 4 is T, and 5 would already pick the
        // terminating zero.
        if (value < 0 || value > ZDL_WidgetHighlightingMode_Toggle)
            throw Error("Unknown highlighting mode " + std::to_string(int(value)));
        a::Put(w, "H", Value::Name(std::string(1, "NIOPT"[value])));
    });
}

ZDL_Exception ZDL_WidgetAnnotGetAction(ZDL_WidgetAnnot widget, ZDL_Action* result) {
    return Get(widget, result, [](ZDL_Obj w) -> ZDL_Action {
        const ZDL_Obj action = a::Get(w, "A");
        return a::IsDict(action) ? corvan::HandleFor<ZDL_Action>(action) : nullptr;
    });
}

ZDL_Exception ZDL_WidgetAnnotSetAction(ZDL_WidgetAnnot widget, ZDL_Action action) {
    // Uses Guard and not Set, because an action has no part in how the widget looks and nothing
    // needs to be redrawn.
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        if (!action) return a::Erase(w, "A");
        if (a::DocOf(corvan::ObjOf(action)) != a::DocOf(w))
            throw Error("The action is not one of the widget's document");
        // What gets stored is the dictionary that DictToPut returns, so that one is tested for its
        // type and document too, and not only the action's own object.
        const ZDL_Obj dict = corvan::actions::DictToPut(action);
        if (!a::IsDict(dict) || a::DocOf(dict) != a::DocOf(w))
            throw Error("The action is not one of the widget's document");
        a::PutObj(w, "A", dict);
    });
}

ZDL_Exception ZDL_WidgetAnnotGetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result) {
    return GetColour(widget, "BC", result);
}
ZDL_Exception ZDL_WidgetAnnotSetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum) {
    return SetColour(widget, "BC", col, compnum);
}
ZDL_Exception ZDL_WidgetAnnotGetBorderColorCompNum(ZDL_WidgetAnnot widget, int32_t* result) {
    return ColourCount(widget, "BC", result);
}
ZDL_Exception ZDL_WidgetAnnotGetBackgroundColorCompNum(ZDL_WidgetAnnot widget, int32_t* result) {
    return ColourCount(widget, "BG", result);
}
ZDL_Exception ZDL_WidgetAnnotGetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result) {
    return GetColour(widget, "BG", result);
}
ZDL_Exception ZDL_WidgetAnnotSetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum) {
    return SetColour(widget, "BG", col, compnum);
}
// Captions and icons come in three states, each with its own key in /MK: /CA and /I are shown
// normally, /RC and /RI while the pointer is over the button, /AC and /IX while it is pressed.
ZDL_Exception ZDL_WidgetAnnotGetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result) {
    return GetCaption(widget, "CA", result);
}
ZDL_Exception ZDL_WidgetAnnotSetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents) {
    return SetCaption(widget, "CA", contents);
}
ZDL_Exception ZDL_WidgetAnnotGetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result) {
    return GetCaption(widget, "RC", result);
}
ZDL_Exception ZDL_WidgetAnnotSetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents) {
    return SetCaption(widget, "RC", contents);
}
ZDL_Exception ZDL_WidgetAnnotGetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result) {
    return GetCaption(widget, "AC", result);
}
ZDL_Exception ZDL_WidgetAnnotSetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents) {
    return SetCaption(widget, "AC", contents);
}
ZDL_Exception ZDL_WidgetAnnotGetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result) {
    return GetIcon(widget, "I", result);
}
ZDL_Exception ZDL_WidgetAnnotSetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon) {
    return SetIcon(widget, "I", icon);
}
ZDL_Exception ZDL_WidgetAnnotGetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result) {
    return GetIcon(widget, "RI", result);
}
ZDL_Exception ZDL_WidgetAnnotSetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon) {
    return SetIcon(widget, "RI", icon);
}
ZDL_Exception ZDL_WidgetAnnotGetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result) {
    return GetIcon(widget, "IX", result);
}
ZDL_Exception ZDL_WidgetAnnotSetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon) {
    return SetIcon(widget, "IX", icon);
}

ZDL_Exception ZDL_WidgetAnnotGetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        // Anything but A, a missing /IF included, counts as proportional, the PDF default, which
        // keeps the icon's ratio of width to height.
        return a::NameAt(a::Get(a::Get(w, "MK"), "IF"), "S") == "A" ? ZDL_WidgetScaleType_Anamorphic
                                                                    : ZDL_WidgetScaleType_Proportional;
    });
}
ZDL_Exception ZDL_WidgetAnnotSetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType st) {
    return Set(widget, [&](ZDL_Obj w) {
        if (st < 0 || st > 1) throw Error("Unknown scale type " + std::to_string(int(st)));
        a::Put(IconFit(w), "S", Value::Name(st == ZDL_WidgetScaleType_Anamorphic ? "A" : "P"));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetIconCaptionRelation(ZDL_WidgetAnnot widget, ZDL_WidgetIconCaptionRelation* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        const int tp = int(a::NumberAt(a::Get(w, "MK"), "TP").value_or(0));
        // Codes 0 to 6 are the ones /TP knows, and 0 means the caption alone. A missing or foreign
        // code reads as 0, so a 7 in the document does not reach the caller as an enumerator. A
        // fraction is cut off first, 2.9 becoming 2.
        return ZDL_WidgetIconCaptionRelation(tp >= 0 && tp <= 6 ? tp : 0);
    });
}
ZDL_Exception ZDL_WidgetAnnotSetIconCaptionRelation(ZDL_WidgetAnnot widget, ZDL_WidgetIconCaptionRelation icr) {
    return Set(widget, [&](ZDL_Obj w) {
        if (icr < 0 || icr > 6) throw Error("Unknown icon and caption relation " + std::to_string(int(icr)));
        a::Put(MK(w), "TP", Value::Number(icr));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        static const std::string kConditions = "ABSN";
        const std::string sw = a::NameAt(a::Get(a::Get(w, "MK"), "IF"), "SW");
        // The index in "ABSN" is the enumerator, so /S gives 2. A scales always, B when the icon
        // is bigger than its space, S when it is smaller and N never. A name that is not found
        // reads as 0, which is also the PDF default. The setter relies on the same order of
        // letters.
        const size_t at = sw.size() == 1 ? kConditions.find(sw[0]) : std::string::npos;
        return ZDL_WidgetScaleCondition(at == std::string::npos ? 0 : int(at));
    });
}
ZDL_Exception ZDL_WidgetAnnotSetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition sd) {
    return Set(widget, [&](ZDL_Obj w) {
        if (sd < 0 || sd > 3) throw Error("Unknown scale condition " + std::to_string(int(sd)));
        a::Put(IconFit(w), "SW", Value::Name(std::string(1, "ABSN"[sd])));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFitFull(ZDL_WidgetAnnot widget, bool* result) {
    return Get(widget, result,
               [](ZDL_Obj w) { return a::Bool(a::Get(a::Get(a::Get(w, "MK"), "IF"), "FB")).value_or(false); });
}
ZDL_Exception ZDL_WidgetAnnotSetFitFull(ZDL_WidgetAnnot widget, bool ff) {
    return Set(widget, [&](ZDL_Obj w) { a::Put(IconFit(w), "FB", Value::Bool(ff)); });
}

namespace {

// Index 0 is the share of the spare space that goes to the left of the icon, index 1 the share
// that goes below it. A missing or non-numeric entry gives 0.5, which centres the icon.
double LeftOver(ZDL_Obj w, int index) {
    return a::Number(a::At(a::Get(a::Get(a::Get(w, "MK"), "IF"), "A"), index)).value_or(0.5);
}

void SetLeftOver(ZDL_Obj w, int index, double value) {
    // Written as a negated range test so that NaN is refused too, since its comparisons are false.
    if (!(value >= 0 && value <= 1)) throw Error("An icon's left-over share lies from 0 to 1");
    // Both shares live in one array, so the other one is read before the array is replaced. With
    // no /A yet, setting index 0 to 0.2 stores [0.2 0.5].
    std::vector<double> both{LeftOver(w, 0), LeftOver(w, 1)};
    both[size_t(index)] = value;
    a::Put(IconFit(w), "A", Value::Numbers(both));
}

}  // namespace

ZDL_Exception ZDL_WidgetAnnotGetHIconLeftOver(ZDL_WidgetAnnot widget, double* result) {
    return Get(widget, result, [](ZDL_Obj w) { return LeftOver(w, 0); });
}
ZDL_Exception ZDL_WidgetAnnotSetHIconLeftOver(ZDL_WidgetAnnot widget, double hl) {
    return Set(widget, [&](ZDL_Obj w) { SetLeftOver(w, 0, hl); });
}
ZDL_Exception ZDL_WidgetAnnotGetVIconLeftOver(ZDL_WidgetAnnot widget, double* result) {
    return Get(widget, result, [](ZDL_Obj w) { return LeftOver(w, 1); });
}
ZDL_Exception ZDL_WidgetAnnotSetVIconLeftOver(ZDL_WidgetAnnot widget, double vl) {
    return Set(widget, [&](ZDL_Obj w) { SetLeftOver(w, 1, vl); });
}

ZDL_Exception ZDL_WidgetAnnotSetFontSize(ZDL_WidgetAnnot widget, double font_size) {
    return Guard([&] {
        // The negated form refuses NaN along with negative sizes. 0 is allowed and asks for a size
        // that fits the widget; 10000 is already too large.
        if (!(font_size >= 0 && font_size < 10000)) throw Error("A font size lies from 0 (fit) up");
        const ZDL_Obj w = WidgetDict(widget);
        // /DA is one string for font, size and colour, so it is parsed, changed in one part and
        // written back whole. In "/Helv 12 Tf 0 g" a new size of 0 replaces the 12, while the
        // parsed font and colour are carried over. The setters for text colour and font work the
        // same way.
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.size = font_size;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFontSize(ZDL_WidgetAnnot widget, double* result) {
    return Get(widget, result, [](ZDL_Obj w) { return ParseDA(forms::DefaultAppearance(w)).size; });
}
ZDL_Exception ZDL_WidgetAnnotSetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt color, int32_t col_comp) {
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        const auto c = corvan::annotations::ComponentsOf(color, col_comp);
        // For the border and background an empty list removes the entry; for text it is refused
        // before /DA is read or written.
        if (c.empty()) throw Error("Text needs a colour");
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.text = c;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* col, int32_t* col_comp) {
    return Guard([&] {
        auto& colour = Out(col, "col");
        auto& count = Out(col_comp, "col_comp");
        const auto da = ParseDA(forms::DefaultAppearance(WidgetDict(widget)));
        colour = corvan::annotations::NewColour(da.text);
        count = int32_t(da.text.size());
    });
}
ZDL_Exception ZDL_WidgetAnnotSetFont(ZDL_WidgetAnnot widget, ZDL_Font font) {
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        const auto resolved = Resolve(font);
        const auto document = a::DocOf(w);
        // The font is entered below by its object number, and that number would name some other
        // object in a different document.
        if (resolved->Doc() != document) throw Error("The font belongs to another document");
        // Passes true where ZDL_WidgetAnnotGetFont passes false, since the setter needs a form
        // dictionary to write into. /DR and its /Font are added where they are absent, because /DA
        // names a font only by its key there.
        const ZDL_Obj form = forms::AcroForm(*document, true);
        if (!a::IsDict(a::Get(form, "DR"))) a::Put(form, "DR", Value::Dict());
        const ZDL_Obj dr = a::Get(form, "DR");
        if (!a::IsDict(a::Get(dr, "Font"))) a::Put(dr, "Font", Value::Dict());
        // The key comes from the object number, so object 12 becomes /F12. Setting the same font
        // again writes the same key with the same reference and adds no second entry.
        const std::string name = "F" + std::to_string(resolved->Number());
        a::Put(a::Get(dr, "Font"), name, Value::Reference(resolved->Number()));
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.font = name;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFont(ZDL_WidgetAnnot widget, ZDL_Font* result) {
    return Get(widget, result, [](ZDL_Obj w) {
        const auto document = a::DocOf(w);
        const std::string name = ParseDA(forms::DefaultAppearance(w)).font;
        const ZDL_Obj font = a::Get(a::Get(a::Get(forms::AcroForm(*document, false), "DR"), "Font"), name);
        // Publish takes the font's object number, so a font dictionary without one cannot be
        // handed out and is reported like a missing font.
        if (!a::IsDict(font) || a::NumberOf(font) == 0) throw Error("The widget's font /" + name + " is not in /DR");
        return corvan::fonts::Font::Publish(document, a::NumberOf(font));
    });
}

// ---- Choice widgets

ZDL_Exception ZDL_ComboBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                       ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj widget =
            forms::NewFieldWidget(*Resolve(doc), pos, TextOf(field_name, "field_name"), ZDL_FieldType_Choice);
        const ZDL_Obj field = forms::FieldOfWidget(widget);
        // ZDL_FieldFlag_Combo is a bit position, hence the shift. Without this flag the field is a
        // list box, and ChoiceField would refuse the combo box calls on it.
        a::Put(field, "Ff", Value::Number(1 << ZDL_FieldFlag_Combo));
        // The widget was made before the flag was set, so the field is refreshed now that it is a
        // combo box.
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
    return Guard([&] { AddOptions(ChoiceField(combobox, true), {TextOf(value, "value")}, false); });
}
ZDL_Exception ZDL_ComboBoxWidgetAddOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList opts_list) {
    return Guard([&] { AddOptions(ChoiceField(combobox, true), Texts(opts_list, "opts_list"), false); });
}
ZDL_Exception ZDL_ComboBoxWidgetSetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString value) {
    return Guard([&] {
        const ZDL_Obj field = ChoiceField(combobox, true);
        const std::string& text = TextOf(value, "value");
        // Must precede SetValue: a text that is not among the options of a field without the Edit
        // flag is refused while the old value still stands.
        RequireOption(field, text);
        forms::SetValue(field, Value::TextString(text));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_ComboBoxWidgetGetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(forms::ValueText(forms::Inherited(ChoiceField(combobox, true), "V")));
    });
}
ZDL_Exception ZDL_ComboBoxWidgetReplaceOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList new_opts_list) {
    return Guard([&] { AddOptions(ChoiceField(combobox, true), Texts(new_opts_list, "new_opts_list"), true); });
}
ZDL_Exception ZDL_ComboBoxWidgetRemoveOption(ZDL_WidgetAnnot combobox, ZDL_UString value) {
    return Guard([&] { RemoveOption(ChoiceField(combobox, true), TextOf(value, "value")); });
}
ZDL_Exception ZDL_ListBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                      ZDL_WidgetAnnot* result) {
    // A choice field without the Combo flag is a list box, so no flag has to be set after creation
    // as for the combo box.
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
    return Guard([&] { AddOptions(ChoiceField(listbox, false), {TextOf(value, "value")}, false); });
}
ZDL_Exception ZDL_ListBoxWidgetAddOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList opts_list) {
    return Guard([&] { AddOptions(ChoiceField(listbox, false), Texts(opts_list, "opts_list"), false); });
}
ZDL_Exception ZDL_ListBoxWidgetSetSelectedOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList selected_opts_list) {
    return Guard([&] {
        const ZDL_Obj field = ChoiceField(listbox, false);
        const auto chosen = Texts(selected_opts_list, "selected_opts_list");
        // The limit counts entries and not different texts, so the same option given twice also
        // needs the MultiSelect flag.
        if (chosen.size() > 1 && !forms::HasFlag(field, ZDL_FieldFlag_MultiSelect))
            throw Error("Only a list box of the MultiSelect flag takes more than one option");
        // All texts are checked before /V changes, so one unknown option leaves the earlier
        // selection whole.
        for (const auto& value : chosen) RequireOption(field, value);
        // /V takes three forms: absent for no selection, a string for one option, an array for
        // more. Choosing C and then A stores C before A, in the order given and not in that of
        // /Opt.
        if (chosen.empty()) {
            a::Erase(field, "V");
        } else if (chosen.size() == 1) {
            forms::SetValue(field, Value::TextString(chosen[0]));
        } else {
            a::Put(field, "V", Value::Array());
            for (const auto& value : chosen) a::Append(a::Get(field, "V"), Value::TextString(value));
        }
        // MarkSelectedOptions gets nothing but the field, so it must come after /V is written. The
        // refresh comes last so that it sees the finished selection.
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

// ---- Text, check box, radio button and push button widgets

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
        // The text belongs to the field, which can have several widgets, so it is stored there and
        // the field is refreshed rather than this one widget. ButtonOf serves as the type check.
        const ZDL_Obj field = forms::FieldOfWidget(ButtonOf(widget, ZDL_FieldType_Text));
        forms::SetValue(field, Value::TextString(TextOf(text, "text")));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_TextWidgetGetText(ZDL_WidgetAnnot widget, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj field = forms::FieldOfWidget(ButtonOf(widget, ZDL_FieldType_Text));
        out = corvan::NewUString(forms::ValueText(forms::Inherited(field, "V")));
    });
}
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
        // The on state may have any name, so every state but Off counts as checked. A widget
        // without /AS reads as unchecked.
        Out(result, "result") = !state.empty() && state != "Off";
    });
}
ZDL_Exception ZDL_CheckBoxWidgetSetChecked(ZDL_WidgetAnnot button, bool checked) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_CheckBox);
        const ZDL_Obj field = forms::FieldOfWidget(w);
        std::string on = forms::OnState(w);
        if (on.empty()) on = "Yes";
        // Button states are names, not text strings, and Off is the fixed name for unchecked. /AS,
        // which ZDL_CheckBoxWidgetIsChecked reads, is not written here and changes only through
        // SetValue and RefreshAppearance.
        forms::SetValue(field, Value::Name(checked ? on : "Off"));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_RadioButtonWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Radio}, result);
}
ZDL_Exception ZDL_RadioButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Radio}, result);
}
ZDL_Exception ZDL_RadioButtonWidgetIsEnabled(ZDL_WidgetAnnot button, bool* result) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_Radio);
        const std::string on = forms::OnState(w);
        // Without the test for an empty `on`, a button with neither an on state nor /AS would
        // compare two empty strings and pass as enabled.
        Out(result, "result") = !on.empty() && a::NameAt(w, "AS") == on;
    });
}
ZDL_Exception ZDL_RadioButtonWidgetEnableButton(ZDL_WidgetAnnot button) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(button, ZDL_FieldType_Radio);
        const std::string on = forms::OnState(w);
        // No name is made up as for a check box, because the state's name is what picks this
        // button out of its group.
        if (on.empty()) throw Error("The radio button has no on state");
        const ZDL_Obj field = forms::FieldOfWidget(w);
        forms::SetValue(field, Value::Name(on));
        forms::RefreshAppearance(field);
    });
}
ZDL_Exception ZDL_RadioButtonWidgetGetGroup(ZDL_WidgetAnnot button, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Each call registers a new group handle, to be given up with ZDL_RadioButtonGroupDestroy.
        out = NewGroup(forms::FieldOfWidget(ButtonOf(button, ZDL_FieldType_Radio)));
    });
}
ZDL_Exception ZDL_PushButtonWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                         ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_PushButton, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                  ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_PushButton}, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateFromObj(ZDL_Obj obj, ZDL_WidgetAnnot* result) {
    return WrapKind(obj, {ZDL_FieldType_PushButton}, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_PushButton}, result);
}

// ---- Radio button groups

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
        out = NewGroup(forms::Create(*Resolve(doc), TextOf(field_name, "field_name"), ZDL_FieldType_Radio));
    });
}
ZDL_Exception ZDL_RadioButtonGroupCopy(ZDL_RadioButtonGroup group, ZDL_RadioButtonGroup* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Makes a second handle and not a second field, so buttons added through either group show
        // up in both.
        out = NewGroup(GroupField(group));
    });
}
ZDL_Exception ZDL_RadioButtonGroupDestroy(ZDL_RadioButtonGroup auto_dealloc_obj) {
    // Gives up the handle only; the field and its buttons are not touched.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
ZDL_Exception ZDL_RadioButtonGroupAdd(ZDL_RadioButtonGroup group, const ZDL_Rect* pos, ZDL_CStringOrNull onstate,
                                      ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj field = GroupField(group);
        const auto buttons = forms::Widgets(field);
        // Null asks for a made-up name, whereas an empty string is refused. The two have to be
        // told apart before the loop, which takes an empty `on` to mean that no name is found yet.
        std::string on = onstate.text ? std::string(onstate.text) : std::string();
        if (onstate.text && on.empty()) throw Error("An on state needs a name");
        // Off is the name of the unchecked state, so a button using it could not be told from one
        // that is not chosen.
        if (on == "Off") throw Error("Off is no on state");
        // Starts one above the number of buttons and counts up past names in use: with two buttons
        // named Choice1 and Choice3, Choice3 is taken and Choice4 is chosen. A name from the
        // caller skips the loop and is not compared with those of the other buttons.
        for (size_t n = buttons.size() + 1; on.empty(); ++n) {
            // A name that no button of the group has yet.
            const std::string candidate = "Choice" + std::to_string(n);
            const bool taken =
                std::any_of(buttons.begin(), buttons.end(), [&](ZDL_Obj b) { return forms::OnState(b) == candidate; });
            if (!taken) on = candidate;
        }
        out = forms::WidgetHandle(forms::NewWidget(*a::DocOf(field), pos, field, on));
    });
}
ZDL_Exception ZDL_RadioButtonGroupGetNumButtons(ZDL_RadioButtonGroup group, uint32_t* result) {
    return Guard([&] {
        const ZDL_Obj field = GroupField(group);
        // A field with neither /Kids nor a widget of its own has no buttons, and it counts as 0
        // without asking Widgets.
        Out(result, "result") =
            a::Get(field, "Kids") || forms::IsWidget(field) ? uint32_t(forms::Widgets(field).size()) : 0;
    });
}
ZDL_Exception ZDL_RadioButtonGroupGetButton(ZDL_RadioButtonGroup group, uint32_t index, ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto buttons = forms::Widgets(GroupField(group));
        // Indexes start at 0: a group of three takes 0 to 2, and an empty one takes none.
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
        // The page and the buttons are linked by object number in both directions below, which
        // works only inside one document.
        if (target->Doc() != a::DocOf(field)) throw Error("The page belongs to another document");
        const ZDL_Obj page_dict = corvan::ObjNode::HandleOf(*target->Doc(), target->ObjectNumber());
        if (!a::IsArray(a::Get(page_dict, "Annots"))) a::Put(page_dict, "Annots", Value::Array());
        const ZDL_Obj annots = a::Get(page_dict, "Annots");
        for (ZDL_Obj button : forms::Widgets(field)) {
            bool listed = false;
            // Looks through the entries already there so that a second call does not list a button
            // twice. The size is read once, as the array does not grow inside this inner loop.
            for (int i = 0, n = a::Size(annots); i < n; ++i) listed = listed || a::Same(a::At(annots, i), button);
            if (!listed) a::Append(annots, Value::Reference(a::NumberOf(button)));
            // /P points back at the page and is set even for a button that was already listed.
            a::Put(button, "P", Value::Reference(target->ObjectNumber()));
        }
    });
}

// ---- Signature widgets

ZDL_Exception ZDL_SignatureWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                        ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_Signature, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                 ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateSignatureAppearance(ZDL_WidgetAnnot self, ZDL_Image img) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(self, ZDL_FieldType_Signature);
        const auto image = Resolve(img);
        const auto document = a::DocOf(w);
        if (image->Doc() != document) throw Error("The image belongs to another document");
        const auto info = image->Info();
        forms::DrawSignatureImage(w, corvan::ObjNode::HandleOf(*document, image->Number()), info.width, info.height);
    });
}

ZDL_Exception ZDL_SignatureWidgetCreateWithDigitalSignatureField(ZDL_PDFDoc doc, const ZDL_Rect* pos,
                                                                 const ZDL_DigitalSignatureField* field,
                                                                 ZDL_WidgetAnnot* result) {
    return Guard([&] {
        if (!field || !field->mp_field_dict_obj) throw Error("The signature field is null");
        // Wraps the dictionary in a plain field record so that CreateWithField can check its type
        // and document. Its failure comes back as a handle, which is read, destroyed and thrown
        // again for the outer Guard.
        const ZDL_Field record{field->mp_field_dict_obj, nullptr};
        if (auto error = CreateWithField(doc, pos, &record, {ZDL_FieldType_Signature}, result)) {
            const std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}

ZDL_Exception ZDL_SignatureWidgetGetDigitalSignatureField(ZDL_WidgetAnnot self, ZDL_DigitalSignatureField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Sets this one member and no other. The record can go to
        // ZDL_SignatureWidgetCreateWithDigitalSignatureField to add another widget to the same
        // field.
        out.mp_field_dict_obj = forms::FieldOfWidget(ButtonOf(self, ZDL_FieldType_Signature));
    });
}
