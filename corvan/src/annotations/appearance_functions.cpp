// The flat interface of what every annotation shares beyond its identity: appearances, colour, structure, optional
// content and rotation.
#include "annotations/appearance.hpp"
#include "annotations/colours.hpp"
#include "annotations/flatten.hpp"
#include "annotations/widget_form.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::AnnotOf;
using corvan::annotations::ColourOf;
using corvan::annotations::Components;
using corvan::annotations::Entries;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// The appearance calls ask for this key before they touch /AP, so an unknown state is an error
// even for an annotation that has no appearances.
const char* StateKey(ZDL_AnnotState state) {
    switch (state) {
        case ZDL_AnnotState_Normal:
            return "N";
        case ZDL_AnnotState_Rollover:
            return "R";
        case ZDL_AnnotState_Down:
            return "D";
    }
    throw Error("Unknown appearance state " + std::to_string(state));
}

// Callers test for null first, because null means that no state was named. An empty string is a
// name that was given but cannot serve as a key, so it is refused rather than taken as null.
std::string StateName(const char* app_state) {
    std::string name = app_state;
    if (name.empty()) throw Error("An appearance state's name cannot be empty");
    return name;
}

// The result is assigned only once `read` has returned, so an error thrown inside it never leaves
// a half-made value there.
template <class T, class Read>
ZDL_Exception Query(ZDL_Annot annot, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(*AnnotOf(annot));
    });
}

template <class Change>
ZDL_Exception Edit(ZDL_Annot annot, Change&& change) {
    return Guard([&] { change(*AnnotOf(annot)); });
}

// Converts a copy of what /C holds to 1, 3 or 4 components; the annotation keeps the colour space
// it was given.
ZDL_Exception ColourAs(ZDL_Annot annot, ZDL_ColorPt* result, size_t components) {
    return Query(annot, result, [&](const Annot& a) {
        return corvan::annotations::NewColour(corvan::annotations::Converted(ColourOf(a, "C"), components));
    });
}

// /C has to be written before the refresh, since the generator draws from the entries as they
// stand.
void SetColour(const Annot& a, ZDL_ColorPt col, int32_t numcomp) {
    corvan::annotations::PutColour(a, "C", corvan::annotations::ComponentsOf(col, numcomp));
    corvan::annotations::RefreshIfGenerated(a);
}

}  // namespace

// An /AP entry is either one stream or a dictionary of streams by state. With /N holding Yes and
// Off, a null `app_state` and /AS Off give the Off stream. Whatever is absent gives null, not an
// error.
ZDL_Exception ZDL_AnnotGetAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state,
                                     ZDL_Obj* result) {
    return Query(annot, result, [&](const Annot& a) -> ZDL_Obj {
        const char* key = StateKey(annot_state);
        const auto ap = a.Dict("AP", false);
        if (!ap) return nullptr;
        // A lone stream has no states, so asking for a named one finds nothing instead of passing
        // the stream off as that state.
        if (ap->Kind(key) == ObjKind::Stream) return app_state ? nullptr : ap->Child(key);
        const auto states = ap->Dict(key, false);
        if (!states) return nullptr;
        // /AS decides only when the caller names no state, and without /AS there is no current
        // state to pick.
        const std::string name = app_state ? StateName(app_state) : a.Name("AS").value_or("");
        return !name.empty() && states->Kind(name) == ObjKind::Stream ? states->Child(name) : nullptr;
    });
}

ZDL_Exception ZDL_AnnotSetAppearance(ZDL_Annot annot, ZDL_Obj app_stream, ZDL_AnnotState annot_state,
                                     const char* app_state) {
    return Edit(annot, [&](const Annot& a) {
        const char* key = StateKey(annot_state);
        const auto stream = Resolve(app_stream);
        // /AP will hold a reference, which can only point to a numbered object of the same
        // document; a direct object has no number to refer to.
        if (stream->Doc() != a.Doc() || stream->Number() <= 0)
            throw Error("The appearance must be a stream of the document");
        const Entries form(stream);
        std::optional<ObjKind> kind;
        stream->Visit([&](corvan::engine::ObjCursor& c) { kind = c.Kind(); });
        // Both tests are needed: an image is a stream too, and a plain dictionary could carry the
        // same /Subtype.
        if (kind != ObjKind::Stream || form.Name("Subtype") != "Form")
            throw Error("The appearance is not a form XObject");
        // /AP may be created here, so this waits until the stream has passed its checks.
        const auto ap = a.Dict("AP", true);
        // Without a state the stream takes the whole entry, replacing a dictionary of states if
        // there was one.
        if (!app_state) return ap->Put(key, Value::Reference(stream->Number()));
        const std::string name = StateName(app_state);
        // A lone stream gives way to a new dictionary and is no longer the appearance; an existing
        // dictionary stays, with its other states.
        if (ap->Kind(key) != ObjKind::Dict) ap->Put(key, Value::Dict());
        ap->Dict(key, false)->Put(name, Value::Reference(stream->Number()));
    });
}

ZDL_Exception ZDL_AnnotRemoveAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state) {
    return Edit(annot, [&](const Annot& a) {
        const char* key = StateKey(annot_state);
        const auto ap = a.Dict("AP", false);
        if (!ap) return;
        if (!app_state) {
            // No state named means the whole entry goes, with every state in it.
            ap->Erase(key);
        } else if (const auto states = ap->Dict(key, false)) {
            states->Erase(StateName(app_state));
        }
        // Counted after the removal: if /N was the only key, 0 are left and /AP goes too. A states
        // dictionary that has lost its last state still counts as a key, so /AP then stays.
        size_t left = 0;
        ap->Node()->Visit([&](corvan::engine::ObjCursor& c) { left = c.Size(); });
        if (left == 0) a.Erase("AP");
    });
}

ZDL_Exception ZDL_AnnotFlatten(ZDL_Annot annot, ZDL_Page page) {
    return Guard([&] {
        const auto flattened = AnnotOf(annot);
        corvan::annotations::Flatten(*flattened, *Resolve(page));
        // Comes after flattening, so that a failure there skips this step.
        corvan::annotations::LeaveForm(*flattened);
    });
}

ZDL_Exception ZDL_AnnotGetActiveAppearanceState(ZDL_Annot annot, const char** result) {
    return Query(annot, result, [](const Annot& a) { return corvan::LendText(a.Name("AS").value_or("")); });
}

// An empty name removes /AS. The name is not compared with the states in /AP; one that is not
// there makes ZDL_AnnotGetAppearance give null when no state is named.
ZDL_Exception ZDL_AnnotSetActiveAppearanceState(ZDL_Annot annot, const char* astate) {
    return Edit(annot, [&](const Annot& a) {
        const std::string name = corvan::CStringOf(astate, "astate");
        if (name.empty()) return a.Erase("AS");
        a.Put("AS", Value::Name(name));
    });
}

ZDL_Exception ZDL_AnnotGetColor(ZDL_Annot annot, ZDL_ColorPt* result) {
    return Query(annot, result, [](const Annot& a) { return corvan::annotations::NewColour(ColourOf(a, "C")); });
}

ZDL_Exception ZDL_AnnotGetColorAsRGB(ZDL_Annot annot, ZDL_ColorPt* result) {
    return ColourAs(annot, result, 3);
}

ZDL_Exception ZDL_AnnotGetColorAsCMYK(ZDL_Annot annot, ZDL_ColorPt* result) {
    return ColourAs(annot, result, 4);
}

ZDL_Exception ZDL_AnnotGetColorAsGray(ZDL_Annot annot, ZDL_ColorPt* result) {
    return ColourAs(annot, result, 1);
}

ZDL_Exception ZDL_AnnotGetColorCompNum(ZDL_Annot annot, int32_t* result) {
    return Query(annot, result, [](const Annot& a) { return int32_t(ColourOf(a, "C").size()); });
}

ZDL_Exception ZDL_AnnotSetColorDefault(ZDL_Annot annot, ZDL_ColorPt col) {
    return Edit(annot, [&](const Annot& a) { SetColour(a, col, 3); });
}

ZDL_Exception ZDL_AnnotSetColor(ZDL_Annot annot, ZDL_ColorPt col, int32_t numcomp) {
    return Edit(annot, [&](const Annot& a) { SetColour(a, col, numcomp); });
}

// A missing key reads as -1, the same value that the setter takes to remove it.
ZDL_Exception ZDL_AnnotGetStructParent(ZDL_Annot annot, int32_t* result) {
    return Query(annot, result, [](const Annot& a) { return int32_t(a.Number("StructParent").value_or(-1)); });
}

ZDL_Exception ZDL_AnnotSetStructParent(ZDL_Annot annot, int32_t parkeyval) {
    return Edit(annot, [&](const Annot& a) {
        if (parkeyval < -1) throw Error("A structural parent key is 0 or more, or -1 for none");
        if (parkeyval == -1) return a.Erase("StructParent");
        a.Put("StructParent", Value::Number(parkeyval));
    });
}

ZDL_Exception ZDL_AnnotGetOptionalContent(ZDL_Annot annot, ZDL_Obj* result) {
    return Query(annot, result, [](const Annot& a) { return a.Child("OC"); });
}

ZDL_Exception ZDL_AnnotSetOptionalContent(ZDL_Annot annot, ZDL_Obj content) {
    return Edit(annot, [&](const Annot& a) {
        if (!content) return a.Erase("OC");
        const Entries group(Resolve(content));
        const auto type = group.Name("Type");
        if (type != "OCG" && type != "OCMD") throw Error("The object is no optional content group or membership");
        a.PutObject("OC", content);
    });
}

// The false that Generate gives for a type with nothing to make is dropped, so the call succeeds
// without drawing.
ZDL_Exception ZDL_AnnotRefreshAppearance(ZDL_Annot annot) {
    return Edit(annot, [](const Annot& a) { corvan::annotations::Generate(a); });
}

ZDL_Exception ZDL_AnnotRefreshAppearanceRefreshOptions(ZDL_Annot annot, const ZDL_RefreshOptions* options) {
    return Edit(annot, [&](const Annot& a) {
        // The options are read before Generate starts, so refused options leave the appearance as
        // it was.
        corvan::annotations::Generate(a, corvan::annotations::ReadRefreshOptions(options));
    });
}

ZDL_Exception ZDL_AnnotGetRotation(ZDL_Annot annot, int32_t* result) {
    return Query(annot, result, [](const Annot& a) {
        // The remainder keeps the sign of its operand, so -90 stays -90 and becomes 270 below,
        // while 450 becomes 90. A stored angle that is no multiple of 90 is returned as it is,
        // within 0 to 359.
        const int rotate = int(a.Number("Rotate").value_or(0)) % 360;
        return int32_t(rotate < 0 ? rotate + 360 : rotate);
    });
}

ZDL_Exception ZDL_AnnotSetRotation(ZDL_Annot annot, int32_t angle) {
    return Edit(annot, [&](const Annot& a) {
        if (angle % 90 != 0) throw Error("A rotation is a multiple of 90 degrees");
        // -90 gives -90, then 270; 720 gives 0. Taking the remainder before adding 360 keeps the
        // sum from overflowing for angles near the int32_t limit.
        const int normal = ((angle % 360) + 360) % 360;
        if (normal == 0)
            a.Erase("Rotate");
        else
            a.Put("Rotate", Value::Number(normal));
        // /Rotate must be up to date by now, because the generator turns box-like types by it
        // under its default settings.
        corvan::annotations::RefreshIfGenerated(a);
    });
}
