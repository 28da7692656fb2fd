// The flat interface of widget annotations: the look of a field on a page.
#include "annotations/colours.hpp"
#include "annotations/free_text.hpp"
#include "fonts/font.hpp"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "objects/action_handles.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::forms::QueryWidget;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

using forms::WidgetDict;

// Gives the widget's /MK dictionary, making an empty one when it is missing or is not a
// dictionary. For setters only: getters read /MK with a::Get, so that a query does not change the
// document.
ZDL_Obj MK(ZDL_Obj widget) {
    if (!a::IsDict(a::Get(widget, "MK"))) a::Put(widget, "MK", Value::Dict());
    // Fetched again, because Put stores a value and the caller needs a handle to the stored
    // dictionary.
    return a::Get(widget, "MK");
}

// The same for /IF, the icon fit dictionary inside /MK; it makes /MK first if need be.
ZDL_Obj IconFit(ZDL_Obj widget) {
    const ZDL_Obj mk = MK(widget);
    if (!a::IsDict(a::Get(mk, "IF"))) a::Put(mk, "IF", Value::Dict());
    return a::Get(mk, "IF");
}

// Rebuilds the look of this one widget. The field goes along because the look depends on its value
// as well as on the widget's own entries.
void Redraw(ZDL_Obj widget) {
    forms::RefreshWidget(forms::FieldOfWidget(widget), widget);
}

// The common path of setters that change the look: check the widget, write the entry, redraw. If
// write throws, the redraw is skipped and Guard returns the error, so a setter has to check its
// arguments before it changes the dictionary.
template <class Write>
ZDL_Exception Set(ZDL_Annot widget, Write&& write) {
    return Guard([&] {
        const ZDL_Obj dict = WidgetDict(widget);
        write(dict);
        Redraw(dict);
    });
}

// The handle type is a template parameter, so it follows from the caller's result pointer.
template <class Handle>
ZDL_Exception Wrap(ZDL_Obj dict, Handle* result) {
    return Guard([&] { Out(result, "result") = forms::WidgetHandle(dict); });
}

ZDL_Exception WrapAnnot(ZDL_Annot annot, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Called for its check alone; the handle goes out unchanged only when the annotation
        // passes as a widget.
        WidgetDict(annot);
        out = annot;
    });
}

/// A colour entry of /MK.
ZDL_Exception GetColour(ZDL_Annot widget, const char* key, ZDL_ColorPt* result) {
    return QueryWidget(widget, result, [&](ZDL_Obj w) {
        std::vector<double> c;
        const ZDL_Obj array = a::Get(a::Get(w, "MK"), key);
        // The size is held at 0 or more, because a negative one cast to size_t would ask for an
        // enormous reserve.
        c.reserve(size_t(std::max(0, a::Size(array))));
        // An entry that is not a number reads as 0, so the other components keep their places.
        for (int i = 0; i < a::Size(array); ++i) c.push_back(a::Number(a::At(array, i)).value_or(0));
        return corvan::annotations::NewColour(c);
    });
}

ZDL_Exception SetColour(ZDL_Annot widget, const char* key, ZDL_ColorPt col, int32_t count) {
    return Set(widget, [&](ZDL_Obj w) {
        const auto c = corvan::annotations::ComponentsOf(col, count);
        // No components means no colour, so the entry is removed and no empty array is written.
        if (c.empty()) return a::Erase(MK(w), key);
        a::Put(MK(w), key, Value::Numbers(c));
    });
}

// Callers need the count to read a ZDL_ColorPt rightly: in /MK one component is gray, three are
// RGB and four are CMYK.
ZDL_Exception ColourCount(ZDL_Annot widget, const char* key, int32_t* result) {
    return QueryWidget(widget, result, [&](ZDL_Obj w) { return int32_t(a::Size(a::Get(a::Get(w, "MK"), key))); });
}

ZDL_Exception GetCaption(ZDL_Annot widget, const char* key, ZDL_UString* result) {
    // A missing caption comes back as empty text, not as an error.
    return QueryWidget(widget, result,
                       [&](ZDL_Obj w) { return corvan::NewUString(a::TextAt(a::Get(w, "MK"), key).value_or("")); });
}

ZDL_Exception SetCaption(ZDL_Annot widget, const char* key, ZDL_UString contents) {
    return Set(widget, [&](ZDL_Obj w) { a::Put(MK(w), key, Value::TextString(TextOf(contents, "contents"))); });
}

ZDL_Exception GetIcon(ZDL_Annot widget, const char* key, ZDL_Obj* result) {
    return QueryWidget(widget, result, [&](ZDL_Obj w) { return a::Get(a::Get(w, "MK"), key); });
}

ZDL_Exception SetIcon(ZDL_Annot widget, const char* key, ZDL_Obj icon) {
    return Set(widget, [&](ZDL_Obj w) {
        // A null icon removes the entry, and the redraw then shows the widget without it.
        if (!icon) return a::Erase(MK(w), key);
        // The checks come before MK(w), so a refused icon leaves the widget as it was.
        if (a::Kind(icon) != ObjKind::Stream || a::NameAt(icon, "Subtype") != "Form")
            throw Error("An icon is a form XObject");
        // An object reference holds only within its own document.
        if (a::DocOf(icon) != a::DocOf(w)) throw Error("The icon belongs to another document");
        a::PutObj(MK(w), key, icon);
    });
}

/// What /DA says; a size of 0 when it gives none.
corvan::annotations::TextStyle ParseDA(const std::string& text) {
    // The size is preset to 0 so that a /DA without a size can be told from one that names it; in
    // a default appearance 0 also stands for fitting the text to the field.
    corvan::annotations::TextStyle defaults;
    defaults.size = 0;
    return corvan::annotations::ParseTextStyle(text, defaults);
}

}  // namespace

// Makes a widget on its own or for a given field. A null field and a record with a null leaf node
// are treated alike: the widget gets no field.
ZDL_Exception ZDL_WidgetAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Field* field, ZDL_WidgetAnnot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj dict = field && field->leaf_node ? field->leaf_node : nullptr;
        if (dict && !a::IsDict(dict)) throw Error("The field is not a dictionary");
        // A check box needs a name for its checked state, so "Yes" is passed for it; other kinds,
        // and a widget without a field, get an empty name.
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
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        const ZDL_Obj field = forms::FieldOfWidget(w);
        // A widget may be merged with its field in one dictionary, so getting the widget itself
        // back is not yet a sign of a missing field. Only when it also has neither /FT nor /T is
        // the record's leaf node null: a bare widget gives null, while a merged one with /T gives
        // itself.
        return ZDL_Field{a::Same(field, w) && !a::Get(w, "FT") && !a::Get(w, "T") ? nullptr : field, nullptr};
    });
}
ZDL_Exception ZDL_WidgetAnnotGetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        // The position of a letter is the value of the mode, so the order must match the
        // enumeration and the string in the setter: "O" gives 2 and "T" gives 4.
        static const std::string kModes = "NIOPT";
        const std::string h = a::NameAt(w, "H");
        // Only names of one letter are looked up; a longer name that merely starts with a known
        // letter falls back to the default.
        const size_t at = h.size() == 1 ? kModes.find(h[0]) : std::string::npos;
        // A missing or unknown /H reads as 1, the place of "I" for invert, which is the default in
        // PDF.
        return ZDL_WidgetHighlightingMode(at == std::string::npos ? 1 : int(at));
    });
}
ZDL_Exception ZDL_WidgetAnnotSetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode value) {
    return Set(widget, [&](ZDL_Obj w) {
        // The range check must come first, since the value indexes the letters on the next step;
        // 3, for example, writes /P.
        if (value < 0 || value > ZDL_WidgetHighlightingMode_Toggle)
            throw Error("Unknown highlighting mode " + std::to_string(int(value)));
        a::Put(w, "H", Value::Name(std::string(1, "NIOPT"[value])));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetAction(ZDL_WidgetAnnot widget, ZDL_Action* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) -> ZDL_Action {
        // An /A that is missing or is not a dictionary gives a null action, not an error.
        const ZDL_Obj action = a::Get(w, "A");
        return a::IsDict(action) ? corvan::HandleFor<ZDL_Action>(action) : nullptr;
    });
}
// Goes through Guard and not Set: an action does not alter the look, so nothing is redrawn. A null
// action removes the entry.
ZDL_Exception ZDL_WidgetAnnotSetAction(ZDL_WidgetAnnot widget, ZDL_Action action) {
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        if (!action) return a::Erase(w, "A");
        if (a::DocOf(corvan::ObjOf(action)) != a::DocOf(w))
            throw Error("The action is not one of the widget's document");
        // The dictionary to store comes from DictToPut and need not be the object tested above, so
        // its kind and its document are checked as well.
        const ZDL_Obj dict = corvan::actions::DictToPut(action);
        if (!a::IsDict(dict) || a::DocOf(dict) != a::DocOf(w))
            throw Error("The action is not one of the widget's document");
        a::PutObj(w, "A", dict);
    });
}
ZDL_Exception ZDL_WidgetAnnotGetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result) {
    return GetColour(widget, "BC", result);
}
// A colour without components takes the border colour away, by way of SetColour.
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
// In /MK the key /AC holds the caption for the pressed button, next to /CA for the normal one and
// /RC for the one under the pointer.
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
// The icons follow the same three states: /I normal, /RI under the pointer and /IX pressed.
ZDL_Exception ZDL_WidgetAnnotGetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result) {
    return GetIcon(widget, "IX", result);
}
ZDL_Exception ZDL_WidgetAnnotSetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon) {
    return SetIcon(widget, "IX", icon);
}
ZDL_Exception ZDL_WidgetAnnotGetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        // Only /A means anamorphic; a missing /IF, a missing /S or any other name reads as
        // proportional, the default in PDF.
        return a::NameAt(a::Get(a::Get(w, "MK"), "IF"), "S") == "A" ? ZDL_WidgetScaleType_Anamorphic
                                                                    : ZDL_WidgetScaleType_Proportional;
    });
}
ZDL_Exception ZDL_WidgetAnnotSetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType st) {
    return Set(widget, [&](ZDL_Obj w) {
        if (st < 0 || st > 1) throw Error("Unknown scale type " + std::to_string(int(st)));
        // IconFit makes the missing dictionaries on the way, and it runs only after the value has
        // passed the check.
        a::Put(IconFit(w), "S", Value::Name(st == ZDL_WidgetScaleType_Anamorphic ? "A" : "P"));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetIconCaptionRelation(ZDL_WidgetAnnot widget, ZDL_WidgetIconCaptionRelation* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        // The number is cut to an integer, so 2.7 reads as 2. Values outside 0 to 6 read as 0, the
        // caption without an icon, so the result stays within the enumeration.
        const int tp = int(a::NumberAt(a::Get(w, "MK"), "TP").value_or(0));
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
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        // As with the highlighting modes, the position is the value: "B" gives 1 and "N" gives 3.
        // A missing or unknown /SW reads as 0, which is "A" for always.
        static const std::string kConditions = "ABSN";
        const std::string sw = a::NameAt(a::Get(a::Get(w, "MK"), "IF"), "SW");
        const size_t at = sw.size() == 1 ? kConditions.find(sw[0]) : std::string::npos;
        return ZDL_WidgetScaleCondition(at == std::string::npos ? 0 : int(at));
    });
}
ZDL_Exception ZDL_WidgetAnnotSetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition sd) {
    return Set(widget, [&](ZDL_Obj w) {
        // Keeps the index within the four letters, whose order must match the getter's.
        if (sd < 0 || sd > 3) throw Error("Unknown scale condition " + std::to_string(int(sd)));
        a::Put(IconFit(w), "SW", Value::Name(std::string(1, "ABSN"[sd])));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFitFull(ZDL_WidgetAnnot widget, bool* result) {
    // Missing dictionaries along the path, or an /FB that is not a boolean, read as false.
    return QueryWidget(widget, result,
                       [](ZDL_Obj w) { return a::Bool(a::Get(a::Get(a::Get(w, "MK"), "IF"), "FB")).value_or(false); });
}
ZDL_Exception ZDL_WidgetAnnotSetFitFull(ZDL_WidgetAnnot widget, bool ff) {
    return Set(widget, [&](ZDL_Obj w) { a::Put(IconFit(w), "FB", Value::Bool(ff)); });
}
namespace {

// Reads one share of the icon's left-over space: index 0 is horizontal and 1 is vertical. A
// missing entry reads as 0.5, which centres the icon.
double LeftOver(ZDL_Obj w, int index) {
    return a::Number(a::At(a::Get(a::Get(a::Get(w, "MK"), "IF"), "A"), index)).value_or(0.5);
}

void SetLeftOver(ZDL_Obj w, int index, double value) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(value >= 0 && value <= 1)) throw Error("An icon's left-over share lies from 0 to 1");
    // /A holds both shares in one array, so the other share is read first and written back with
    // the new one. With no /A yet, setting the horizontal share to 0.2 writes [0.2 0.5].
    std::vector<double> both{LeftOver(w, 0), LeftOver(w, 1)};
    both[size_t(index)] = value;
    a::Put(IconFit(w), "A", Value::Numbers(both));
}

}  // namespace

ZDL_Exception ZDL_WidgetAnnotGetHIconLeftOver(ZDL_WidgetAnnot widget, double* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) { return LeftOver(w, 0); });
}
ZDL_Exception ZDL_WidgetAnnotSetHIconLeftOver(ZDL_WidgetAnnot widget, double hl) {
    return Set(widget, [&](ZDL_Obj w) { SetLeftOver(w, 0, hl); });
}
ZDL_Exception ZDL_WidgetAnnotGetVIconLeftOver(ZDL_WidgetAnnot widget, double* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) { return LeftOver(w, 1); });
}
ZDL_Exception ZDL_WidgetAnnotSetVIconLeftOver(ZDL_WidgetAnnot widget, double vl) {
    return Set(widget, [&](ZDL_Obj w) { SetLeftOver(w, 1, vl); });
}
ZDL_Exception ZDL_WidgetAnnotSetFontSize(ZDL_WidgetAnnot widget, double font_size) {
    return Guard([&] {
        // NaN fails this test as well. A size of 0 is allowed and asks for text that fits the
        // field.
        if (!(font_size >= 0 && font_size < 10000)) throw Error("A font size lies from 0 (fit) up");
        const ZDL_Obj w = WidgetDict(widget);
        // The default appearance is one string with font, size and colour, so it is parsed,
        // changed in one part and written back whole; the other parts of the style carry over.
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.size = font_size;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFontSize(ZDL_WidgetAnnot widget, double* result) {
    // Gives 0 both for a /DA that says 0 and for one that names no size.
    return QueryWidget(widget, result, [](ZDL_Obj w) { return ParseDA(forms::DefaultAppearance(w)).size; });
}
ZDL_Exception ZDL_WidgetAnnotSetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt color, int32_t col_comp) {
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        const auto c = corvan::annotations::ComponentsOf(color, col_comp);
        // Unlike a border or background, text cannot go without a colour, so an empty one is an
        // error here and removes nothing.
        if (c.empty()) throw Error("Text needs a colour");
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.text = c;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* col, int32_t* col_comp) {
    return Guard([&] {
        // Both outputs are taken before the widget is read, and they are written only after the
        // style has been parsed, so a widget that is refused changes neither.
        auto& colour = Out(col, "col");
        auto& count = Out(col_comp, "col_comp");
        const auto da = ParseDA(forms::DefaultAppearance(WidgetDict(widget)));
        colour = corvan::annotations::NewColour(da.text);
        count = int32_t(da.text.size());
    });
}
// Sets the font in two places: the form's /DR gets an entry for the font, and the widget's /DA
// names that entry. Both are needed, since /DA holds only a resource name. The size and colour of
// the present style are kept.
ZDL_Exception ZDL_WidgetAnnotSetFont(ZDL_WidgetAnnot widget, ZDL_Font font) {
    return Guard([&] {
        const ZDL_Obj w = WidgetDict(widget);
        const auto resolved = Resolve(font);
        const auto document = a::DocOf(w);
        // Checked before the form is touched, because the entry below refers to the font by its
        // object number.
        if (resolved->Doc() != document) throw Error("The font belongs to another document");
        // True asks for the form to be made when the document has none; the getter passes false,
        // so that reading adds nothing.
        const ZDL_Obj form = forms::AcroForm(*document, true);
        if (!a::IsDict(a::Get(form, "DR"))) a::Put(form, "DR", Value::Dict());
        const ZDL_Obj dr = a::Get(form, "DR");
        if (!a::IsDict(a::Get(dr, "Font"))) a::Put(dr, "Font", Value::Dict());
        // The name comes from the object number, so object 12 becomes /F12. Setting the same font
        // again writes the same entry and adds no second one.
        const std::string name = "F" + std::to_string(resolved->Number());
        a::Put(a::Get(dr, "Font"), name, Value::Reference(resolved->Number()));
        auto da = ParseDA(forms::DefaultAppearance(w));
        da.font = name;
        forms::SetDefaultAppearance(w, corvan::annotations::TextStyleText(da));
    });
}
ZDL_Exception ZDL_WidgetAnnotGetFont(ZDL_WidgetAnnot widget, ZDL_Font* result) {
    return QueryWidget(widget, result, [](ZDL_Obj w) {
        const auto document = a::DocOf(w);
        const std::string name = ParseDA(forms::DefaultAppearance(w)).font;
        // Follows the setter's path backwards: the name from /DA leads to the entry in the form's
        // /DR.
        const ZDL_Obj font = a::Get(a::Get(a::Get(forms::AcroForm(*document, false), "DR"), "Font"), name);
        // A number of 0 marks a dictionary written in place. Publish finds the font by its object
        // number, so such a font is refused like a missing one.
        if (!a::IsDict(font) || a::NumberOf(font) == 0) throw Error("The widget's font /" + name + " is not in /DR");
        return corvan::fonts::Font::Publish(document, a::NumberOf(font));
    });
}
