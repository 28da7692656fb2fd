// The flat interface of the view preferences.
#include "pdfdoc/viewprefs.hpp"

#include "objects/dict_entries.hpp"
#include "runtime/strings.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

ZDL_PDFDocViewPrefs ViewPrefs::HandleOf(Document& document) {
    // Found before Inner, which must not be entered twice at once.
    const ZDL_Obj catalog = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, 0)), {"Root"});
    // Checked before the view is made, so the view in the document's slot has a catalog to work
    // on.
    if (!catalog) throw Error("The document has no catalog");
    // The maker refers to the local catalog, which is already resolved, so it looks nothing up
    // while Inner is running.
    return document.Inner<ZDL_PDFDocViewPrefs>(0, [&] { return std::make_shared<ViewPrefs>(catalog); });
}

// Registers a new handle on each call, even for a catalog that already has a view. The object need
// not be the catalog of its document: being a dictionary is all that is checked.
ZDL_PDFDocViewPrefs ViewPrefs::NewView(ZDL_Obj catalog) {
    const auto node = Resolve(catalog);
    node->Visit([](ObjCursor& c) {
        if (c.Kind() != ObjKind::Dict) throw Error("The object is not a dictionary");
    });
    // The document's handle is passed as the owner, which ties the life of the view to it.
    return Register<ZDL_PDFDocViewPrefs>(std::make_shared<ViewPrefs>(catalog), node->Doc()->Handle());
}

// With make false this is a plain lookup that leaves the document unchanged, and callers must be
// ready for null. With make true a missing dictionary is made as a direct value in the catalog.
ZDL_Obj ViewPrefs::Preferences(bool make) const {
    return DictUnder(Resolve(m_catalog), "ViewerPreferences", make ? MakeDict::Direct : MakeDict::No);
}

int ViewPrefs::Choice(ZDL_Obj dict, const char* key, std::span<const char* const> names, int fallback) {
    const std::string name = NameEntry(dict, key);
    for (size_t i = 0; i < names.size(); ++i) {
        // A table may have holes, and a null must not reach the string comparison. With
        // kNonFullScreenModes, UseOC gives 4, while FullScreen matches nothing and gives the
        // fallback.
        if (names[i] && name == names[i]) return int(i);
    }
    return fallback;
}

const char* ViewPrefs::NameOf(std::span<const char* const> names, int value, const char* key) {
    // The order matters: the range is tested before the table is indexed. A hole is refused like a
    // number out of range, so 3 is an error for kNonFullScreenModes although the table has five
    // places.
    if (value < 0 || size_t(value) >= names.size() || !names[size_t(value)]) {
        throw Error("The value " + std::to_string(value) + " is not one of /" + key);
    }
    return names[size_t(value)];
}

}  // namespace corvan

using corvan::Guard;
using corvan::Out;
using corvan::PutEntry;
using corvan::Resolve;
using corvan::ViewPrefs;
using corvan::VisitEntry;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// The position of a name is the number of its mode in ZDL_PDFDocViewPrefsPageMode. Setters index
// the table and getters cast the found index back, so a reordered table would change the meaning
// of both.
constexpr const char* kPageModes[] = {"UseNone", "UseThumbs", "UseOutlines", "FullScreen", "UseOC", "UseAttachments"};
// The page modes that make sense after full-screen display, by the same numbers.
constexpr const char* kNonFullScreenModes[] = {"UseNone", "UseThumbs", "UseOutlines", nullptr, "UseOC"};
// Ordered by the numbers of ZDL_PDFDocViewPrefsPageLayout; index 0, SinglePage, is also what the
// getter falls back to.
constexpr const char* kLayouts[] = {"SinglePage",     "OneColumn",   "TwoColumnLeft",
                                    "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};
// These are keys of /ViewerPreferences, each with a bool under it, unlike the other tables, which
// list the names an entry may have as its value.
constexpr const char* kPrefs[] = {"HideToolbar",  "HideMenubar",     "HideWindowUI",     "FitWindow",
                                  "CenterWindow", "DisplayDocTitle", "PickTrayByPDFSize"};
// Shared by the view and print areas and clips, in the order of ZDL_PDFDocViewPrefsPageBox.
constexpr const char* kBoxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
// Index 0 is right to left and 1 is left to right, so the index can stand for the bool
// left_to_right.
constexpr const char* kDirections[] = {"R2L", "L2R"};

/// Reads something of the preferences into `result`.
template <class T, class Read>
ZDL_Exception Query(ZDL_PDFDocViewPrefs p, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(*Resolve(p));
    });
}

// The edit gets the view and changes the document through it. The view itself stays as it is,
// since it holds nothing but the catalog's handle, which is why the edits can take it as const.
template <class Edit>
ZDL_Exception Change(ZDL_PDFDocViewPrefs p, Edit&& change) {
    return Guard([&] { change(*Resolve(p)); });
}

// Enum must convert to int without a cast, and its numbers must be indexes into names, because the
// fallback goes in as an int and the found index is cast back.
template <class Enum>
ZDL_Exception GetPreferenceChoice(ZDL_PDFDocViewPrefs p, const char* key, std::span<const char* const> names,
                                  Enum fallback, Enum* result) {
    return Query(p, result, [&](const ViewPrefs& prefs) {
        // Preferences is asked not to make the dictionary, so reading a choice does not modify the
        // document.
        return Enum(ViewPrefs::Choice(prefs.Preferences(false), key, names, fallback));
    });
}

ZDL_Exception SetPreferenceChoice(ZDL_PDFDocViewPrefs p, const char* key, std::span<const char* const> names,
                                  int value) {
    return Change(p, [&](const ViewPrefs& prefs) {
        // Named before anything is made, so a wrong value changes nothing.
        const char* name = ViewPrefs::NameOf(names, value, key);
        // The first preference set in a document also makes /ViewerPreferences.
        PutEntry(prefs.Preferences(true), key, Value::Name(name));
    });
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetViewPrefs(ZDL_PDFDoc doc, ZDL_PDFDocViewPrefs* prefs) {
    return Guard([&] {
        auto& out = Out(prefs, "prefs");
        out = ViewPrefs::HandleOf(*Resolve(doc));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsCreate(ZDL_Obj tr, ZDL_PDFDocViewPrefs* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ViewPrefs::NewView(tr);
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsCopy(ZDL_PDFDocViewPrefs prefs, ZDL_PDFDocViewPrefs* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The copy is a new view of the same catalog, not a copy of the preferences: a change made
        // through one is seen through the other.
        out = ViewPrefs::NewView(Resolve(prefs)->Catalog());
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsGetSDFObj(ZDL_PDFDocViewPrefs p, ZDL_Obj* result) {
    return Query(p, result, [](const ViewPrefs& prefs) { return prefs.Catalog(); });
}

ZDL_Exception ZDL_PDFDocViewPrefsSetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode mode) {
    return Change(p, [&](const ViewPrefs& prefs) {
        // The page mode lies in the catalog itself, not in /ViewerPreferences. NameOf runs before
        // PutEntry, so an unknown mode leaves the old entry in place.
        PutEntry(prefs.Catalog(), "PageMode", Value::Name(ViewPrefs::NameOf(kPageModes, mode, "PageMode")));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsGetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode* result) {
    return Query(p, result, [](const ViewPrefs& prefs) {
        // A missing or unknown /PageMode reads as index 0, UseNone.
        return ZDL_PDFDocViewPrefsPageMode(ViewPrefs::Choice(prefs.Catalog(), "PageMode", kPageModes, 0));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsSetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout mode) {
    return Change(p, [&](const ViewPrefs& prefs) {
        // Stored in the catalog itself, like the page mode.
        PutEntry(prefs.Catalog(), "PageLayout", Value::Name(ViewPrefs::NameOf(kLayouts, mode, "PageLayout")));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsGetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout* result) {
    return Query(p, result, [](const ViewPrefs& prefs) {
        return ZDL_PDFDocViewPrefsPageLayout(ViewPrefs::Choice(prefs.Catalog(), "PageLayout", kLayouts, 0));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsSetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref, bool value) {
    return Change(p, [&](const ViewPrefs& prefs) {
        // The name is found before the dictionary is made, so an unknown preference changes
        // nothing. Here the table gives the key to write, and the last argument serves for the
        // error text.
        const char* name = ViewPrefs::NameOf(kPrefs, pref, "ViewerPreferences");
        PutEntry(prefs.Preferences(true), name, Value::Bool(value));
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsGetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref, bool* result) {
    return Query(p, result, [&](const ViewPrefs& prefs) {
        const char* name = ViewPrefs::NameOf(kPrefs, pref, "ViewerPreferences");
        // Stays false unless the entry is a bool, so a missing entry and one of the wrong kind
        // both read as false. An unknown preference number is still an error.
        bool value = false;
        VisitEntry(prefs.Preferences(false), name, [&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Bool) value = c.Bool();
        });
        return value;
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsSetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode mode) {
    // Full screen itself is a hole in this table, so asking for it is an error even though the
    // enum has it.
    return SetPreferenceChoice(p, "NonFullScreenPageMode", kNonFullScreenModes, mode);
}

ZDL_Exception ZDL_PDFDocViewPrefsGetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode* result) {
    // A document that names FullScreen here reads as UseNone, just like one without the entry.
    return GetPreferenceChoice(p, "NonFullScreenPageMode", kNonFullScreenModes, ZDL_PDFDocViewPrefsPageMode_UseNone,
                               result);
}

ZDL_Exception ZDL_PDFDocViewPrefsSetDirection(ZDL_PDFDocViewPrefs p, bool left_to_right) {
    // Turns the bool into an index of kDirections: true writes /L2R and false writes /R2L.
    return SetPreferenceChoice(p, "Direction", kDirections, left_to_right ? 1 : 0);
}

ZDL_Exception ZDL_PDFDocViewPrefsGetDirection(ZDL_PDFDocViewPrefs p, bool* result) {
    return Query(p, result, [](const ViewPrefs& prefs) {
        // The fallback is 1, so a missing or unknown direction reads as left to right; just /R2L
        // gives false.
        return ViewPrefs::Choice(prefs.Preferences(false), "Direction", kDirections, 1) == 1;
    });
}

ZDL_Exception ZDL_PDFDocViewPrefsSetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box) {
    // The box's number picks its name from kBoxes: 0 writes /MediaBox and 4 writes /ArtBox, while
    // 5 is an error.
    return SetPreferenceChoice(p, "ViewArea", kBoxes, box);
}
ZDL_Exception ZDL_PDFDocViewPrefsGetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result) {
    // Without a usable entry the answer is the crop box, not the first box of the table; the three
    // getters below do the same.
    return GetPreferenceChoice(p, "ViewArea", kBoxes, ZDL_PDFDocViewPrefsPageBox_CropBox, result);
}
ZDL_Exception ZDL_PDFDocViewPrefsSetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box) {
    // The view area and the view clip are separate entries, so setting one leaves the other as it
    // was.
    return SetPreferenceChoice(p, "ViewClip", kBoxes, box);
}
ZDL_Exception ZDL_PDFDocViewPrefsGetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result) {
    return GetPreferenceChoice(p, "ViewClip", kBoxes, ZDL_PDFDocViewPrefsPageBox_CropBox, result);
}
ZDL_Exception ZDL_PDFDocViewPrefsSetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box) {
    return SetPreferenceChoice(p, "PrintArea", kBoxes, box);
}
ZDL_Exception ZDL_PDFDocViewPrefsGetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result) {
    // Reads /PrintArea alone: when it is missing, the view area is not consulted and the crop box
    // is given.
    return GetPreferenceChoice(p, "PrintArea", kBoxes, ZDL_PDFDocViewPrefsPageBox_CropBox, result);
}
ZDL_Exception ZDL_PDFDocViewPrefsSetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box) {
    return SetPreferenceChoice(p, "PrintClip", kBoxes, box);
}
ZDL_Exception ZDL_PDFDocViewPrefsGetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result) {
    // A box name that is not in kBoxes is treated like a missing entry, so the caller cannot tell
    // it from a stored /CropBox.
    return GetPreferenceChoice(p, "PrintClip", kBoxes, ZDL_PDFDocViewPrefsPageBox_CropBox, result);
}
