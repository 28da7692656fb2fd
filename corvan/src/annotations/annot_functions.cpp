// The flat interface of every annotation: making, naming, geometry, the common entries, appearances, colour,
// structure, optional content, rotation and the border.
#include <cmath>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"
#include "annotations/border_style.hpp"
#include "annotations/colours.hpp"
#include "annotations/flatten.hpp"
#include "annotations/geometry.hpp"
#include "annotations/widget_form.hpp"
#include "page/page.hpp"
#include "runtime/dates.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::AnnotOf;
using corvan::annotations::ColourOf;
using corvan::annotations::Entries;
using corvan::annotations::RefreshIfGenerated;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// The caller's pairs live in a sub-dictionary under this key, so a key such as "Rect" cannot
// overwrite an entry of the annotation itself.
constexpr const char* kCustomData = "CustomData";

// The keys of /AA, indexed directly by ZDL_AnnotTrigger. The order must follow the enumeration,
// and the range check in ZDL_AnnotGetTriggerAction relies on the table reaching
// ZDL_AnnotTrigger_Calculate.
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI", "K", "F", "V", "C"};

ZDL_Rect RecordOf(const corvan::Box& box, ZDL_Obj attached) {
    return {box.x1, box.y1, box.x2, box.y2, attached};
}

// Reads a caller's rectangle for writing: the corners may come in either order, and `name` is the
// parameter named in the error for a null pointer. Infinite or NaN coordinates are refused here,
// before an annotation is changed.
corvan::Box BoxOf(const ZDL_Rect* rect, const char* name) {
    if (!rect) throw Error(std::string("The rectangle \"") + name + "\" is null");
    const corvan::Box box = corvan::Box{rect->x1, rect->y1, rect->x2, rect->y2}.Normalized();
    if (!box.Finite()) throw Error("The rectangle's coordinates must be finite");
    return box;
}

std::string CustomKey(ZDL_UString key) {
    const std::string& text = corvan::TextOf(key, "key");
    if (text.empty()) throw Error("The key is empty");
    return text;
}

// The enumerators are bit positions, not masks: position 2 gives 1 << 2, which is 4. The range
// check also keeps the shift from being negative or too wide.
uint32_t FlagBit(ZDL_AnnotFlag flag) {
    if (flag < ZDL_AnnotFlag_Invisible || flag > ZDL_AnnotFlag_LockedContents)
        throw Error("Unknown annotation flag " + std::to_string(flag));
    return 1u << flag;
}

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

// `app_state` must not be null; the callers treat null as a case of its own before they come here.
std::string StateName(const char* app_state) {
    std::string name = app_state;
    if (name.empty()) throw Error("An appearance state's name cannot be empty");
    return name;
}

// `components` selects the colour space to convert to: 1 for grey, 3 for RGB, 4 for CMYK. The
// conversion applies to the returned colour, and /C keeps its own components.
ZDL_Exception ColourAs(ZDL_Annot annot, ZDL_ColorPt* result, size_t components) {
    return Query(annot, result, [&](const Annot& a) {
        return corvan::annotations::NewColour(corvan::annotations::Converted(ColourOf(a, "C"), components));
    });
}

void SetColour(const Annot& a, ZDL_ColorPt col, int32_t numcomp) {
    // The colour is stored before the refresh because an appearance is drawn from the dictionary's
    // entries; the other way round it would still show the old colour.
    corvan::annotations::PutColour(a, "C", corvan::annotations::ComponentsOf(col, numcomp));
    corvan::annotations::RefreshIfGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_AnnotCreate(ZDL_PDFDoc doc, ZDL_AnnotType type, const ZDL_Rect* pos, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Annot::Create(*Resolve(doc), type, pos);
    });
}

ZDL_Exception ZDL_AnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Annot::HandleOf(d);
    });
}

// A null handle passes through without being resolved; any other is resolved first, so a handle
// that does not name an annotation is refused instead of copied.
ZDL_Exception ZDL_AnnotCopy(ZDL_Annot d, ZDL_Annot* result) {
    return corvan::CopyHandle(d, result, [](ZDL_Annot annot) {
        if (annot) Resolve(annot);
    });
}

ZDL_Exception ZDL_AnnotCompare(ZDL_Annot annot, ZDL_Annot d, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Two annotations are the same when they share one dictionary node; separate dictionaries
        // with equal entries are different.
        out = Resolve(annot)->Node() == Resolve(d)->Node();
    });
}

// Null gives false instead of an error. Otherwise the dictionary is visited afresh, since the
// handle can outlive the object it was made for.
ZDL_Exception ZDL_AnnotIsValid(ZDL_Annot annot, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!annot) {
            out = false;
            return;
        }
        // Outside the try, so an error from resolving the handle reaches the caller as an error,
        // while one from visiting the dictionary becomes false.
        const auto resolved = Resolve(annot);
        try {
            bool dict = false;
            resolved->Node()->Visit(
                [&](corvan::engine::ObjCursor& c) { dict = c.Kind() == corvan::engine::ObjKind::Dict; });
            out = dict;
        } catch (const Error&) {
            out = false;  // the dictionary is no longer in its document
        }
    });
}

ZDL_Exception ZDL_AnnotGetSDFObj(ZDL_Annot annot, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(annot)->ObjHandle();
    });
}

ZDL_Exception ZDL_AnnotGetType(ZDL_Annot annot, ZDL_AnnotType* result) {
    return Query(annot, result, [](const Annot& a) { return a.Type(); });
}

ZDL_Exception ZDL_AnnotIsMarkup(ZDL_Annot annot, bool* result) {
    return Query(annot, result, [](const Annot& a) { return a.IsMarkup(); });
}

// The coordinates are normalised, but the attached object is the /Rect array as stored, so their
// order may differ.
ZDL_Exception ZDL_AnnotGetRect(ZDL_Annot annot, ZDL_Rect* result) {
    return Query(annot, result, [](const Annot& a) { return RecordOf(a.Rect(), a.Child("Rect")); });
}

ZDL_Exception ZDL_AnnotGetVisibleContentBox(ZDL_Annot annot, ZDL_Rect* result) {
    // Nothing is attached, because this box is worked out and has no array in the dictionary.
    return Query(annot, result, [](const Annot& a) { return RecordOf(corvan::annotations::ContentBox(a), nullptr); });
}

// Writes /Rect alone and refreshes no appearance; ZDL_AnnotResize is the call that goes through
// the resizing code.
ZDL_Exception ZDL_AnnotSetRect(ZDL_Annot annot, const ZDL_Rect* pos) {
    return Change(annot, [&](const Annot& a) { a.SetRect(BoxOf(pos, "pos")); });
}

ZDL_Exception ZDL_AnnotResize(ZDL_Annot annot, const ZDL_Rect* newrect) {
    return Change(annot, [&](const Annot& a) { corvan::annotations::Resize(a, BoxOf(newrect, "newrect")); });
}

ZDL_Exception ZDL_AnnotSetContents(ZDL_Annot annot, ZDL_UString contents) {
    return Change(annot, [&](const Annot& a) {
        a.Put("Contents", Value::TextString(corvan::TextOf(contents, "contents")));
        // The text that free text and line captions show.
        if (a.Type() == ZDL_AnnotType_FreeText || a.Type() == ZDL_AnnotType_Line) RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_AnnotGetContents(ZDL_Annot annot, ZDL_UString* result) {
    return Query(annot, result, [](const Annot& a) { return corvan::NewUString(a.Text("Contents").value_or("")); });
}

ZDL_Exception ZDL_AnnotGetTriggerAction(ZDL_Annot annot, ZDL_AnnotTrigger trigger, ZDL_Obj* result) {
    return Query(annot, result, [&](const Annot& a) -> ZDL_Obj {
        if (trigger < ZDL_AnnotTrigger_CursorEnter || trigger > ZDL_AnnotTrigger_Calculate)
            throw Error("Unknown annotation trigger " + std::to_string(trigger));
        // The dictionary is asked for without `create`, so a query adds no empty /AA to the
        // annotation; without one the result is null.
        const auto actions = a.Dict("AA", false);
        return actions ? actions->Child(kTriggerKeys[trigger]) : nullptr;
    });
}

// A missing pair, or one whose value is not a string, reads as empty text and cannot be told apart
// from a stored empty text.
ZDL_Exception ZDL_AnnotGetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString* result) {
    return Query(annot, result, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        const auto data = a.Dict(kCustomData, false);
        return corvan::NewUString(data ? data->Text(name).value_or("") : "");
    });
}

ZDL_Exception ZDL_AnnotSetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString value) {
    return Change(annot, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        const std::string& text = corvan::TextOf(value, "value");
        // The key and the value are read before this line, so a bad argument does not leave an
        // empty dictionary behind. An entry of another kind under the key is replaced.
        a.Dict(kCustomData, true)->Put(name, Value::TextString(text));
    });
}

ZDL_Exception ZDL_AnnotDeleteCustomData(ZDL_Annot annot, ZDL_UString key) {
    return Change(annot, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        if (const auto data = a.Dict(kCustomData, false)) {
            data->Erase(name);
            // Number 0 means a direct dictionary, which belongs to this annotation alone and is
            // dropped once its last pair is gone. An indirect one is kept even when empty, since
            // other objects may refer to it.
            if (data->Node()->Number() == 0) {
                size_t left = 0;
                data->Node()->Visit([&](corvan::engine::ObjCursor& c) { left = c.Size(); });
                if (left == 0) a.Erase(kCustomData);
            }
        }
    });
}

// Trusts /P and does not search the pages, so an annotation without that entry gives null even if
// a page lists it.
ZDL_Exception ZDL_AnnotGetPage(ZDL_Annot annot, ZDL_Page* result) {
    return Query(annot, result, [](const Annot& a) -> ZDL_Page {
        const ZDL_Obj page = a.Child("P");
        if (!page) return nullptr;
        const auto node = Resolve(page);
        // A page is known by its object number, so a /P that holds a direct object cannot be
        // turned into a page handle.
        if (node->Number() <= 0) return nullptr;
        return corvan::Page::HandleOfObject(*a.Doc(), node->Number());
    });
}

ZDL_Exception ZDL_AnnotSetPage(ZDL_Annot annot, ZDL_Page page) {
    return Change(annot, [&](const Annot& a) {
        const auto p = Resolve(page);
        // The page is stored as a bare object number, which would name some other object if the
        // page came from a different document.
        if (p->Doc() != a.Doc()) throw Error("The page belongs to another document");
        // Sets the link from the annotation to the page and no more; the page's own /Annots array
        // is not changed here.
        a.Put("P", Value::Reference(p->ObjectNumber()));
    });
}

ZDL_Exception ZDL_AnnotGetUniqueID(ZDL_Annot annot, ZDL_Obj* result) {
    return Query(annot, result, [](const Annot& a) { return a.Child("NM"); });
}

ZDL_Exception ZDL_AnnotSetUniqueID(ZDL_Annot annot, ZDL_Bytes id_buf) {
    return Change(annot, [&](const Annot& a) {
        if (id_buf.count && !id_buf.items) throw Error("The identifier is null");
        // Built from pointer and count, so zero bytes inside the identifier are kept. It is stored
        // as a plain string, without the text encoding that /Contents gets.
        a.Put("NM", Value::String(std::string(reinterpret_cast<const char*>(id_buf.items), id_buf.count)));
    });
}

ZDL_Exception ZDL_AnnotGetDate(ZDL_Annot annot, ZDL_Date* result) {
    return Query(annot, result, [](const Annot& a) {
        // Stays all zeros when /M is missing or does not parse; `mp_obj` is set just for a date
        // that was read, so a null there marks the failure.
        ZDL_Date date{};
        if (const auto text = a.Bytes("M")) {
            if (const auto parsed = corvan::dates::Parse(*text)) {
                date = *parsed;
                date.mp_obj = a.Child("M");
            }
        }
        return date;
    });
}

ZDL_Exception ZDL_AnnotSetDate(ZDL_Annot annot, const ZDL_Date* date) {
    return Change(annot, [&](const Annot& a) {
        // A null date removes /M, after which ZDL_AnnotGetDate gives the zero date.
        if (!date) return a.Erase("M");
        if (!corvan::dates::IsValid(*date)) throw Error("The date is not valid");
        a.Put("M", Value::String(corvan::dates::Format(*date)));
    });
}

ZDL_Exception ZDL_AnnotGetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool* result) {
    return Query(annot, result, [&](const Annot& a) { return (a.Flags() & FlagBit(flag)) != 0; });
}

ZDL_Exception ZDL_AnnotSetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool value) {
    return Change(annot, [&](const Annot& a) {
        const uint32_t bit = FlagBit(flag);
        // The other bits are carried over from the stored value; a missing /F counts as 0. With
        // flags 4, setting bit 1 gives 6 and clearing bit 4 leaves 4.
        const uint32_t flags = value ? a.Flags() | bit : a.Flags() & ~bit;
        a.Put("F", Value::Number(double(flags)));
    });
}

ZDL_Exception ZDL_AnnotGetAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state,
                                     ZDL_Obj* result) {
    return Query(annot, result, [&](const Annot& a) -> ZDL_Obj {
        const char* key = StateKey(annot_state);
        const auto ap = a.Dict("AP", false);
        if (!ap) return nullptr;
        // A stream directly under the key is the one appearance for this state and has no named
        // sub-appearances, so asking for one by name finds nothing.
        if (ap->Kind(key) == ObjKind::Stream) return app_state ? nullptr : ap->Child(key);
        const auto states = ap->Dict(key, false);
        if (!states) return nullptr;
        // Without a name from the caller, /AS selects the sub-appearance, as a reader would. If
        // that is missing too there is nothing to select, and the result is null.
        const std::string name = app_state ? StateName(app_state) : a.Name("AS").value_or("");
        return !name.empty() && states->Kind(name) == ObjKind::Stream ? states->Child(name) : nullptr;
    });
}

ZDL_Exception ZDL_AnnotSetAppearance(ZDL_Annot annot, ZDL_Obj app_stream, ZDL_AnnotState annot_state,
                                     const char* app_state) {
    return Change(annot, [&](const Annot& a) {
        const char* key = StateKey(annot_state);
        const auto stream = Resolve(app_stream);
        // The appearance is stored as a reference, so it needs a number of its own in this same
        // document.
        if (stream->Doc() != a.Doc() || stream->Number() <= 0)
            throw Error("The appearance must be a stream of the document");
        const Entries form(stream);
        std::optional<ObjKind> kind;
        stream->Visit([&](corvan::engine::ObjCursor& c) { kind = c.Kind(); });
        // A missing /Subtype is refused as well, since an empty optional differs from "Form". The
        // checks of the stream come before /AP is created, so a refused stream adds nothing to the
        // annotation.
        if (kind != ObjKind::Stream || form.Name("Subtype") != "Form")
            throw Error("The appearance is not a form XObject");
        const auto ap = a.Dict("AP", true);
        // Without a name the stream becomes the whole appearance for this state, and replaces a
        // dictionary of named sub-appearances if there was one.
        if (!app_state) return ap->Put(key, Value::Reference(stream->Number()));
        const std::string name = StateName(app_state);
        // The reverse case: a single stream under the key gives way to an empty dictionary, which
        // then takes the named one. An existing dictionary is kept, with its other
        // sub-appearances.
        if (ap->Kind(key) != ObjKind::Dict) ap->Put(key, Value::Dict());
        ap->Dict(key, false)->Put(name, Value::Reference(stream->Number()));
    });
}

ZDL_Exception ZDL_AnnotRemoveAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state) {
    return Change(annot, [&](const Annot& a) {
        const char* key = StateKey(annot_state);
        const auto ap = a.Dict("AP", false);
        if (!ap) return;
        if (!app_state) {
            ap->Erase(key);
        } else if (const auto states = ap->Dict(key, false)) {
            states->Erase(StateName(app_state));
        }
        size_t left = 0;
        ap->Node()->Visit([&](corvan::engine::ObjCursor& c) { left = c.Size(); });
        // An /AP with no entries left is removed, so the annotation reads as having no appearance
        // dictionary instead of an empty one.
        if (left == 0) a.Erase("AP");
    });
}

ZDL_Exception ZDL_AnnotFlatten(ZDL_Annot annot, ZDL_Page page) {
    return Guard([&] {
        // The annotation is held through both calls, so it stays alive for LeaveForm after Flatten
        // has dealt with it. The page is resolved before Flatten runs, so a bad page handle stops
        // the call before anything is drawn.
        const auto flattened = AnnotOf(annot);
        corvan::annotations::Flatten(*flattened, *Resolve(page));
        corvan::annotations::LeaveForm(*flattened);
    });
}

ZDL_Exception ZDL_AnnotGetActiveAppearanceState(ZDL_Annot annot, const char** result) {
    return Query(annot, result, [](const Annot& a) { return corvan::LendText(a.Name("AS").value_or("")); });
}

ZDL_Exception ZDL_AnnotSetActiveAppearanceState(ZDL_Annot annot, const char* astate) {
    return Change(annot, [&](const Annot& a) {
        const std::string name = corvan::CStringOf(astate, "astate");
        // An empty name erases /AS, which matches the getter: there a missing entry reads as an
        // empty text.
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
    // The number of components stored in /C, before any conversion: the count to pass with a
    // colour that should keep its space.
    return Query(annot, result, [](const Annot& a) { return int32_t(ColourOf(a, "C").size()); });
}

ZDL_Exception ZDL_AnnotSetColorDefault(ZDL_Annot annot, ZDL_ColorPt col) {
    // The default is RGB: the first three components of `col` are taken.
    return Change(annot, [&](const Annot& a) { SetColour(a, col, 3); });
}

ZDL_Exception ZDL_AnnotSetColor(ZDL_Annot annot, ZDL_ColorPt col, int32_t numcomp) {
    return Change(annot, [&](const Annot& a) { SetColour(a, col, numcomp); });
}

ZDL_Exception ZDL_AnnotGetStructParent(ZDL_Annot annot, int32_t* result) {
    // Key 0 is valid, so -1 stands for a missing entry; the setter takes the same -1 to erase it.
    return Query(annot, result, [](const Annot& a) { return int32_t(a.Number("StructParent").value_or(-1)); });
}

ZDL_Exception ZDL_AnnotSetStructParent(ZDL_Annot annot, int32_t parkeyval) {
    return Change(annot, [&](const Annot& a) {
        if (parkeyval < -1) throw Error("A structural parent key is 0 or more, or -1 for none");
        if (parkeyval == -1) return a.Erase("StructParent");
        a.Put("StructParent", Value::Number(parkeyval));
    });
}

ZDL_Exception ZDL_AnnotGetOptionalContent(ZDL_Annot annot, ZDL_Obj* result) {
    return Query(annot, result, [](const Annot& a) { return a.Child("OC"); });
}

ZDL_Exception ZDL_AnnotSetOptionalContent(ZDL_Annot annot, ZDL_Obj content) {
    return Change(annot, [&](const Annot& a) {
        if (!content) return a.Erase("OC");
        const Entries group(Resolve(content));
        // An optional, so an object without a /Type differs from both names and is refused.
        const auto type = group.Name("Type");
        if (type != "OCG" && type != "OCMD") throw Error("The object is no optional content group or membership");
        // Stores a reference for an indirect group and a copy for a direct one, and refuses a
        // group of another document.
        a.PutObject("OC", content);
    });
}

// Generates the appearance whatever is there now, whereas the setters call RefreshIfGenerated and
// leave that decision to it.
ZDL_Exception ZDL_AnnotRefreshAppearance(ZDL_Annot annot) {
    return Change(annot, [](const Annot& a) { corvan::annotations::Generate(a); });
}

ZDL_Exception ZDL_AnnotRefreshAppearanceRefreshOptions(ZDL_Annot annot, const ZDL_RefreshOptions* options) {
    return Change(annot, [&](const Annot& a) {
        corvan::annotations::Generate(a, corvan::annotations::ReadRefreshOptions(options));
    });
}

ZDL_Exception ZDL_AnnotGetRotation(ZDL_Annot annot, int32_t* result) {
    return Query(annot, result, [](const Annot& a) {
        // In C++ the remainder keeps the sign of the dividend, so a stored -90 stays -90 here and
        // the next line makes it 270; 450 becomes 90. The result lies in 0 to 359.
        const int rotate = int(a.Number("Rotate").value_or(0)) % 360;
        return int32_t(rotate < 0 ? rotate + 360 : rotate);
    });
}

ZDL_Exception ZDL_AnnotSetRotation(ZDL_Annot annot, int32_t angle) {
    return Change(annot, [&](const Annot& a) {
        if (angle % 90 != 0) throw Error("A rotation is a multiple of 90 degrees");
        // Adding 360 before the second remainder brings negative angles into range: -90 gives 270,
        // and -360 gives 0. A full turn is then erased like 0, because a missing /Rotate already
        // reads as 0.
        const int normal = ((angle % 360) + 360) % 360;
        if (normal == 0)
            a.Erase("Rotate");
        else
            a.Put("Rotate", Value::Number(normal));
        // Comes after both branches, so the refresh sees the new /Rotate, or its absence.
        corvan::annotations::RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_AnnotGetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The result is a border style of the caller's own: changing it does not change the
        // annotation until it is passed to ZDL_AnnotSetBorderStyle.
        out = PublishBorder(corvan::annotations::BorderOf(*corvan::annotations::AnnotOf(annot)));
    });
}

ZDL_Exception ZDL_AnnotSetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle bs, bool oldStyleOnly) {
    return Guard([&] {
        const auto a = corvan::annotations::AnnotOf(annot);
        // Both handles are resolved before SetBorder is entered, so a bad border handle leaves the
        // annotation untouched.
        corvan::annotations::SetBorder(*a, *Resolve(bs), oldStyleOnly);
    });
}
