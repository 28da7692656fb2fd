// The flat interface of markup annotations: author, pop-up, opacity, subject, creation date, border effect,
// interior colour and the content box.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/colours.hpp"
#include "annotations/geometry.hpp"
#include "annotations/markup.hpp"
#include "content/object_reading.hpp"
#include "runtime/dates.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Box;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::MarkupOf;
using corvan::engine::Value;

namespace {

// Looks up the handle inside the lambda, so a wrong annotation type is reported like any other
// error. The temporary shared pointer keeps the annotation alive while `read` runs; nothing may
// hold on to the reference afterwards.
template <class T, class Read>
ZDL_Exception Query(ZDL_Annot annot, T* result, Read&& read) {
    return corvan::Answer(result, [&] { return read(*MarkupOf(annot)); });
}

template <class Change>
ZDL_Exception Edit(ZDL_Annot annot, Change&& change) {
    return Guard([&] { change(*MarkupOf(annot)); });
}

// Gives an all-zero date when the entry is missing or can't be parsed. `mp_obj` is set only after
// a successful parse, so it also tells a real date from a blank one.
ZDL_Date DateOf(const Annot& a, const char* key) {
    ZDL_Date date{};
    if (const auto text = a.Bytes(key)) {
        if (const auto parsed = corvan::dates::Parse(*text)) {
            date = *parsed;
            date.mp_obj = a.Child(key);
        }
    }
    return date;
}

// Turns the drawn form about the centre of /Rect and enlarges or shrinks /Rect to the turned
// bounds. The annotation's own points are not changed.
void RotateAppearance(const Annot& a, double angle) {
    if (!std::isfinite(angle)) throw Error("The angle must be finite");
    // An existing appearance is turned as it is; one is generated only if there is none.
    // Generating may still yield nothing, hence the second lookup and its check.
    if (!corvan::annotations::NormalAppearance(a)) corvan::annotations::Generate(a);
    const ZDL_Obj normal = corvan::annotations::NormalAppearance(a);
    if (!normal) throw Error("The annotation has no appearance to turn");
    const corvan::annotations::Entries form(Resolve(normal));
    auto document = a.Doc();
    const corvan::Matrix old = corvan::content::MatrixAt(*document, corvan::content::Below(*form.Node(), {{"Matrix"}}));
    const Box rect = a.Rect();
    const double cx = (rect.x1 + rect.x2) / 2, cy = (rect.y1 + rect.y2) / 2;
    const corvan::Matrix turn = corvan::annotations::TurnAbout(angle, cx, cy);
    // The old matrix applies first and the turn after it, so repeated calls add up instead of
    // replacing each other.
    const corvan::Matrix m = old.Then(turn);
    form.PutNumbers("Matrix", {m.a, m.b, m.c, m.d, m.h, m.v});
    // The turned rectangle's bounds, so that fitting the appearance onto /Rect keeps its proportions.
    double xs[4] = {rect.x1, rect.x2, rect.x2, rect.x1}, ys[4] = {rect.y1, rect.y1, rect.y2, rect.y2};
    // Starts inside out so that the first corner sets all four sides. A quarter turn of [0 0 100
    // 50] about (50, 25) ends as [25 -25 75 75].
    Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        turn.Apply(xs[i], ys[i]);
        bounds = {std::min(bounds.x1, xs[i]), std::min(bounds.y1, ys[i]), std::max(bounds.x2, xs[i]),
                  std::max(bounds.y2, ys[i])};
    }
    // Sets the rectangle directly; Resize would also scale the stored points and insets.
    a.SetRect(bounds);
    corvan::annotations::MarkGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_MarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Annot annot = Annot::HandleOf(d);
        // Called only for its type check, which throws before `out` receives the handle.
        MarkupOf(annot);
        out = annot;
    });
}

ZDL_Exception ZDL_MarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        MarkupOf(ann);
        out = ann;
    });
}

ZDL_Exception ZDL_MarkupAnnotGetTitle(ZDL_Annot markup, ZDL_UString* result) {
    // A missing title and an empty one both read as an empty string.
    return Query(markup, result, [](const Annot& a) { return corvan::NewUString(a.Text("T").value_or("")); });
}

ZDL_Exception ZDL_MarkupAnnotSetTitle(ZDL_Annot markup, const char* title) {
    return Edit(markup, [&](const Annot& a) {
        const std::string text = corvan::CStringOf(title, "title");
        // A plain char string carries no encoding, so it is checked before it is stored as text.
        corvan::RequireUtf8(text, "The title");
        a.Put("T", Value::TextString(text));
    });
}

ZDL_Exception ZDL_MarkupAnnotSetTitleUString(ZDL_Annot markup, ZDL_UString title) {
    return Edit(markup, [&](const Annot& a) { a.Put("T", Value::TextString(corvan::TextOf(title, "title"))); });
}

ZDL_Exception ZDL_MarkupAnnotGetPopup(ZDL_Annot markup, ZDL_Annot* result) {
    return Query(markup, result, [](const Annot& a) -> ZDL_Annot {
        const ZDL_Obj popup = a.Child("Popup");
        // An annotation without a pop-up is no error; the caller gets a null handle.
        return popup ? Annot::HandleOf(popup) : nullptr;
    });
}

ZDL_Exception ZDL_MarkupAnnotSetPopup(ZDL_Annot markup, ZDL_Annot ppup) {
    return Edit(markup, [&](const Annot& a) {
        const auto popup = corvan::annotations::AnnotOf(ppup, {ZDL_AnnotType_Popup});
        // The pairing is stored as object numbers, which mean something only within one document.
        if (popup->Doc() != a.Doc()) throw Error("The pop-up belongs to another document");
        corvan::annotations::PairPopup(&a, *popup);
    });
}

ZDL_Exception ZDL_MarkupAnnotGetOpacity(ZDL_Annot markup, double* result) {
    // Without /CA an annotation is opaque (ISO 32000, 12.5.6.2), and so the appearance draws it.
    return Query(markup, result, [](const Annot& a) { return a.Number("CA").value_or(1); });
}

ZDL_Exception ZDL_MarkupAnnotSetOpacity(ZDL_Annot markup, double op) {
    return Edit(markup, [&](const Annot& a) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(op >= 0 && op <= 1)) throw Error("An opacity lies from 0 to 1");
        a.Put("CA", Value::Number(op));
        corvan::annotations::RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_MarkupAnnotGetSubject(ZDL_Annot markup, ZDL_UString* result) {
    return Query(markup, result, [](const Annot& a) { return corvan::NewUString(a.Text("Subj").value_or("")); });
}

ZDL_Exception ZDL_MarkupAnnotSetSubject(ZDL_Annot markup, ZDL_UString contents) {
    return Edit(markup,
                [&](const Annot& a) { a.Put("Subj", Value::TextString(corvan::TextOf(contents, "contents"))); });
}

ZDL_Exception ZDL_MarkupAnnotGetCreationDates(ZDL_Annot markup, ZDL_Date* result) {
    return Query(markup, result, [](const Annot& a) { return DateOf(a, "CreationDate"); });
}

ZDL_Exception ZDL_MarkupAnnotSetCreationDates(ZDL_Annot markup, const ZDL_Date* dt) {
    return Edit(markup, [&](const Annot& a) {
        // A null date removes the entry, while an invalid one is refused and leaves the old date.
        if (!dt) return a.Erase("CreationDate");
        if (!corvan::dates::IsValid(*dt)) throw Error("The date is not valid");
        a.Put("CreationDate", Value::String(corvan::dates::Format(*dt)));
    });
}

ZDL_Exception ZDL_MarkupAnnotGetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect* result) {
    return Query(markup, result, [](const Annot& a) {
        // Reads without creating /BE. Any style other than C counts as no effect.
        const auto effect = a.Dict("BE", false);
        return effect && effect->Name("S") == "C" ? ZDL_BorderEffect_Cloudy : ZDL_BorderEffect_None;
    });
}

ZDL_Exception ZDL_MarkupAnnotSetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect effect) {
    return Edit(markup, [&](const Annot& a) {
        if (effect != ZDL_BorderEffect_None && effect != ZDL_BorderEffect_Cloudy)
            throw Error("Unknown border effect " + std::to_string(effect));
        // Creates /BE if needed and changes only /S, so an intensity set earlier survives
        // switching the effect off and on.
        a.Dict("BE", true)->Put("S", Value::Name(effect == ZDL_BorderEffect_Cloudy ? "C" : "S"));
        corvan::annotations::RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_MarkupAnnotGetBorderEffectIntensity(ZDL_Annot markup, double* result) {
    return Query(markup, result, [](const Annot& a) {
        const auto effect = a.Dict("BE", false);
        return effect ? effect->Number("I").value_or(0) : 0.0;
    });
}

ZDL_Exception ZDL_MarkupAnnotSetBorderEffectIntensity(ZDL_Annot markup, double intensity) {
    return Edit(markup, [&](const Annot& a) {
        if (!(intensity >= 0 && intensity <= 2)) throw Error("A border effect's intensity lies from 0 to 2");
        const auto effect = a.Dict("BE", true);
        // A new effect dictionary gets the plain style S, so setting an intensity alone doesn't
        // make the border cloudy.
        if (!effect->Has("S")) effect->Put("S", Value::Name("S"));
        effect->Put("I", Value::Number(intensity));
        corvan::annotations::RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_MarkupAnnotGetInteriorColor(ZDL_Annot markup, ZDL_ColorPt* result) {
    return Query(markup, result,
                 [](const Annot& a) { return corvan::annotations::NewColour(corvan::annotations::InteriorOf(a)); });
}

ZDL_Exception ZDL_MarkupAnnotGetInteriorColorCompNum(ZDL_Annot markup, int32_t* result) {
    // Counts the same components that the colour getter packs, so callers can tell how many of its
    // values to use.
    return Query(markup, result, [](const Annot& a) { return int32_t(corvan::annotations::InteriorOf(a).size()); });
}

ZDL_Exception ZDL_MarkupAnnotSetInteriorColorRGB(ZDL_Annot markup, ZDL_ColorPt col) {
    // Fixes the count at 3; the general setter below takes it from the caller.
    return Edit(markup, [&](const Annot& a) { corvan::annotations::SetInterior(a, col, 3); });
}

ZDL_Exception ZDL_MarkupAnnotSetInteriorColor(ZDL_Annot markup, ZDL_ColorPt c, int32_t CompNum) {
    return Edit(markup, [&](const Annot& a) { corvan::annotations::SetInterior(a, c, CompNum); });
}

ZDL_Exception ZDL_MarkupAnnotGetContentRect(ZDL_Annot markup, ZDL_Rect* result) {
    return Query(markup, result, corvan::annotations::ContentRecord);
}

ZDL_Exception ZDL_MarkupAnnotSetContentRect(ZDL_Annot markup, const ZDL_Rect* cr) {
    // May enlarge /Rect to fit the content, whereas setting the padding keeps /Rect and refuses
    // insets that don't fit.
    return Edit(markup, [&](const Annot& a) { corvan::annotations::SetContentRect(a, cr); });
}

ZDL_Exception ZDL_MarkupAnnotGetPadding(ZDL_Annot markup, ZDL_Rect* result) {
    return Query(markup, result, corvan::annotations::PaddingRecord);
}

ZDL_Exception ZDL_MarkupAnnotSetPadding(ZDL_Annot markup, const ZDL_Rect* rd) {
    return Edit(markup, [&](const Annot& a) { corvan::annotations::SetPadding(a, rd); });
}

ZDL_Exception ZDL_MarkupAnnotRotateAppearance(ZDL_Annot markup, double angle) {
    return Edit(markup, [&](const Annot& a) { RotateAppearance(a, angle); });
}
