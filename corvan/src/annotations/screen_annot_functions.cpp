// The flat interface of screen annotations.
#include "annotations/colours.hpp"
#include "annotations/typed.hpp"
#include "objects/dict_handles.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

constexpr Types kScreen = {ZDL_AnnotType_Screen};
// In PDF's icon fit dictionary, A stretches the icon without regard to its proportions and P keeps
// them. The order must match ZDL_IconScaleType.
constexpr const char* kScaleTypes[] = {"A", "P"};
// These say when the icon is scaled: always, only when it is bigger than the rectangle, only when
// it is smaller, or never. The order must match ZDL_IconScaleCondition.
constexpr const char* kScaleConditions[] = {"A", "B", "S", "N"};

// For setters only, because it creates a missing /MK. The getters ask for the dictionary with
// false instead, so that reading never changes the annotation.
Entries AppearanceCharacteristics(const Annot& a) {
    return *a.Dict("MK", true);
}

// Steps from the annotation to /MK and on to its /IF. With create false, a gap at either level
// gives nullopt; with create true both levels are made, which is why the setters use the result
// without a test.
std::optional<Entries> IconFit(const Annot& a, bool create) {
    const auto mk = a.Dict("MK", create);
    if (!mk) return std::nullopt;
    return mk->Dict("IF", create);
}

// An annotation without /MK yields no components, so its component count reads as 0.
Components MkColour(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    return mk ? ColourOf(*mk, key) : Components{};
}

// The refresh has to come after the colour is stored, or it would work from the old one.
void SetMkColour(const Annot& a, const char* key, ZDL_ColorPt col, int32_t numcomp) {
    PutColour(AppearanceCharacteristics(a), key, ComponentsOf(col, numcomp));
    RefreshIfGenerated(a);
}

/// A text entry of the screen's /MK.
ZDL_UString MkText(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    // A missing /MK and a missing key both give an empty string, so a caller cannot tell an absent
    // caption from an empty one.
    return corvan::NewUString(mk ? mk->Text(key).value_or("") : "");
}

void SetMkText(const Annot& a, const char* key, ZDL_UString text) {
    AppearanceCharacteristics(a).Put(key, Value::TextString(corvan::TextOf(text, "contents")));
    RefreshIfGenerated(a);
}

// Gives a null handle when the annotation has no /MK.
ZDL_Obj MkIcon(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    return mk ? mk->Child(key) : nullptr;
}

// A null icon removes the entry, and any other icon is checked in full before it is stored. Both
// branches then reach the refresh.
void SetMkIcon(const Annot& a, const char* key, ZDL_Obj icon) {
    if (!icon) {
        // The lookup does not create /MK, so clearing an icon that was never set adds no empty
        // dictionary.
        if (const auto mk = a.Dict("MK", false)) mk->Erase(key);
    } else {
        // Both checks come before /MK is created, so a rejected icon leaves the annotation as it
        // was.
        RequireSameDocument(a, icon);
        // The kind is tested first, so the subtype is only read once the object is known to be a
        // stream.
        if (KindOf(icon) != ObjKind::Stream || Entries(corvan::Resolve(icon)).Name("Subtype") != "Form")
            throw Error("An icon is a form XObject");
        AppearanceCharacteristics(a).PutObject(key, icon);
    }
    RefreshIfGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_ScreenAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kScreen); });
}
ZDL_Exception ZDL_ScreenAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kScreen); });
}
ZDL_Exception ZDL_ScreenAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Screen, pos); });
}
ZDL_Exception ZDL_ScreenAnnotGetTitle(ZDL_Annot s, ZDL_UString* result) {
    // A screen without /T gives an empty title rather than an error.
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return corvan::NewUString(a.Text("T").value_or("")); });
}
ZDL_Exception ZDL_ScreenAnnotSetTitle(ZDL_Annot s, ZDL_UString title) {
    return EditTyped(s, kScreen,
                     [&](const Annot& a) { a.Put("T", Value::TextString(corvan::TextOf(title, "title"))); });
}
ZDL_Exception ZDL_ScreenAnnotGetAction(ZDL_Annot s, ZDL_Action* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return ActionIn(a); });
}
ZDL_Exception ZDL_ScreenAnnotSetAction(ZDL_Annot s, ZDL_Action handle) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        const ZDL_Obj action = corvan::ObjOf(handle);
        RequireSameDocument(a, action);
        // Every PDF action names its type in /S, so a dictionary without it is refused. Only the
        // presence of the name is checked, not whether it is a known action type.
        if (!Entries(corvan::Resolve(action)).Name("S")) throw Error("The object is not an action dictionary");
        a.PutObject("A", action);
    });
}
ZDL_Exception ZDL_ScreenAnnotGetBorderColor(ZDL_Annot s, ZDL_ColorPt* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return NewColour(MkColour(a, "BC")); });
}
ZDL_Exception ZDL_ScreenAnnotSetBorderColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkColour(a, "BC", col, numcomp); });
}
ZDL_Exception ZDL_ScreenAnnotGetBorderColorCompNum(ZDL_Annot s, int32_t* result) {
    // Tells the caller how many components of the colour from GetBorderColor count: 1 for grey, 3
    // for RGB, 4 for CMYK, and 0 when there is none.
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return int32_t(MkColour(a, "BC").size()); });
}
ZDL_Exception ZDL_ScreenAnnotGetBackgroundColorCompNum(ZDL_Annot s, int32_t* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return int32_t(MkColour(a, "BG").size()); });
}
ZDL_Exception ZDL_ScreenAnnotGetBackgroundColor(ZDL_Annot s, ZDL_ColorPt* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return NewColour(MkColour(a, "BG")); });
}
ZDL_Exception ZDL_ScreenAnnotSetBackgroundColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkColour(a, "BG", col, numcomp); });
}
ZDL_Exception ZDL_ScreenAnnotGetStaticCaptionText(ZDL_Annot s, ZDL_UString* result) {
    // /CA is the caption shown while the annotation is not being interacted with; /RC and /AC
    // below are its rollover and mouse-down counterparts.
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "CA"); });
}
ZDL_Exception ZDL_ScreenAnnotSetStaticCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "CA", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetRolloverCaptionText(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "RC"); });
}
ZDL_Exception ZDL_ScreenAnnotSetRolloverCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "RC", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetMouseDownCaptionText(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "AC"); });
}
ZDL_Exception ZDL_ScreenAnnotSetMouseDownCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "AC", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetStaticIcon(ZDL_Annot s, ZDL_Obj* result) {
    // /I, /RI and /IX hold the normal, rollover and mouse-down icons. They share MkIcon and
    // SetMkIcon, so the same checks apply to all three.
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "I"); });
}
ZDL_Exception ZDL_ScreenAnnotSetStaticIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "I", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetRolloverIcon(ZDL_Annot s, ZDL_Obj* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "RI"); });
}
ZDL_Exception ZDL_ScreenAnnotSetRolloverIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "RI", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetMouseDownIcon(ZDL_Annot s, ZDL_Obj* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "IX"); });
}
ZDL_Exception ZDL_ScreenAnnotSetMouseDownIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "IX", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetScaleType(ZDL_Annot s, ZDL_IconScaleType* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        // Both fallbacks are Proportional, which is also the default the PDF format gives a
        // missing /S.
        return EnumOfName(fit ? fit->Name("S") : std::nullopt, kScaleTypes, ZDL_IconScaleType_Proportional,
                          ZDL_IconScaleType_Proportional);
    });
}
ZDL_Exception ZDL_ScreenAnnotSetScaleType(ZDL_Annot s, ZDL_IconScaleType st) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        // Creates /MK and /IF when they are missing, so the dereference needs no test.
        IconFit(a, true)->Put("S", Value::Name(NameOfEnum(st, kScaleTypes, "icon scale type")));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto mk = a.Dict("MK", false);
        // A missing /MK or /TP reads as 0, the caption-only layout. The cast to int drops a
        // fraction, so 2.7 would read as 2.
        return ZDL_IconCaptionRelation(int(mk ? mk->Number("TP").value_or(0) : 0));
    });
}
ZDL_Exception ZDL_ScreenAnnotSetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation icr) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        // A C caller can pass any integer as the enum, so the range is checked, and before /MK can
        // be created. The value is written unchanged, which means the enumerators have to equal
        // the /TP codes of the format.
        if (icr < ZDL_IconCaptionRelation_NoIcon || icr > ZDL_IconCaptionRelation_CaptionOver)
            throw Error("Unknown icon caption relation " + std::to_string(icr));
        AppearanceCharacteristics(a).Put("TP", Value::Number(icr));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        // Always is the format's default for a missing /SW, so an annotation without an icon fit
        // reads the same as one that states it.
        return EnumOfName(fit ? fit->Name("SW") : std::nullopt, kScaleConditions, ZDL_IconScaleCondition_Always,
                          ZDL_IconScaleCondition_Always);
    });
}
ZDL_Exception ZDL_ScreenAnnotSetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition sc) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        IconFit(a, true)->Put("SW", Value::Name(NameOfEnum(sc, kScaleConditions, "icon scale condition")));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetFitFull(ZDL_Annot s, bool* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        // Three cases read as false: no /MK, no /IF, and no /FB in it.
        return fit ? fit->Bool("FB").value_or(false) : false;
    });
}
ZDL_Exception ZDL_ScreenAnnotSetFitFull(ZDL_Annot s, bool ff) {
    return EditTyped(s, kScreen, [&](const Annot& a) { IconFit(a, true)->Put("FB", Value::Bool(ff)); });
}
namespace {

// The /A pair holds the share of leftover space placed at the left (index 0) and at the bottom
// (index 1) of the icon. An array that does not hold exactly two numbers is ignored as a whole,
// and both shares read as 0.5, which centres the icon.
double LeftOver(const Annot& a, size_t which) {
    const auto fit = IconFit(a, false);
    const auto numbers = fit ? fit->Numbers("A") : std::vector<double>{};
    return numbers.size() == 2 ? numbers[which] : 0.5;
}

void SetLeftOver(const Annot& a, size_t which, double value) {
    // Written as a negated range so that NaN is refused too: each comparison with NaN is false, so
    // the negation is true.
    if (!(value >= 0 && value <= 1)) throw Error("A leftover share lies from 0 to 1");
    const auto fit = IconFit(a, true);
    auto numbers = fit->Numbers("A");
    // The pair is stored whole, so the share not being set needs a value as well. Setting the
    // horizontal share to 0.2 on a screen without /A stores 0.2 and 0.5, and a later vertical 0.8
    // gives 0.2 and 0.8.
    if (numbers.size() != 2) numbers = {0.5, 0.5};
    numbers[which] = value;
    fit->PutNumbers("A", numbers);
}

}  // namespace

ZDL_Exception ZDL_ScreenAnnotGetHIconLeftOver(ZDL_Annot s, double* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return LeftOver(a, 0); });
}
ZDL_Exception ZDL_ScreenAnnotSetHIconLeftOver(ZDL_Annot s, double hl) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetLeftOver(a, 0, hl); });
}
ZDL_Exception ZDL_ScreenAnnotGetVIconLeftOver(ZDL_Annot s, double* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return LeftOver(a, 1); });
}
ZDL_Exception ZDL_ScreenAnnotSetVIconLeftOver(ZDL_Annot s, double vl) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetLeftOver(a, 1, vl); });
}
