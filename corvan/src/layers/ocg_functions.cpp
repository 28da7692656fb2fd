// The flat interface of optional content groups (layers).
#include "layers/layer_entries.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::Document;
using corvan::Error;
using corvan::Guard;
using corvan::LayerDict;
using corvan::LayerGroup;
using corvan::ObjNode;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::layers::AppendReference;
using corvan::layers::ArrayUnder;
using corvan::layers::EntryOf;
using corvan::layers::KindOf;
using corvan::layers::NewDict;
using corvan::layers::NewHandle;
using corvan::layers::PutCopy;
using corvan::layers::TextEntry;

namespace {

/// Removes every reference to object `number` from the array under `key`.
void RemoveReference(const LayerDict& dict, const char* key, int number) {
    const ZDL_Obj entry = EntryOf(dict, key);
    // Without an array there is nothing to remove, and none is made.
    if (!entry || KindOf(entry) != ObjKind::Array) return;
    Resolve(entry)->Visit([&](ObjCursor& c) {
        // Goes backwards so that erasing does not move elements still to be visited. For
        // references to 4, 6 and 6 and `number` 6, indexes 2 and 1 are erased and 4 remains. All
        // duplicates go in one pass.
        for (size_t i = c.Size(); i-- > 0;) {
            const auto child = c.ChildAt({"", int(i)});
            if (child && child->indirect && child->number == number) c.EraseAt(i);
        }
    });
}

bool HasReference(const LayerDict& dict, const char* key, int number) {
    bool found = false;
    const ZDL_Obj entry = EntryOf(dict, key);
    if (!entry || KindOf(entry) != ObjKind::Array) return false;
    Resolve(entry)->Visit([&](ObjCursor& c) {
        for (size_t i = 0; i < c.Size() && !found; ++i) {
            const auto child = c.ChildAt({"", int(i)});
            // A match needs an indirect child with the same number. Groups inside nested arrays
            // are not found.
            found = child && child->indirect && child->number == number;
        }
    });
    return found;
}

// Needed before any number of the group is looked up in the configuration, because both files may
// use the same number for different objects.
void RequireSameDocument(const LayerDict& a, const LayerDict& b) {
    if (a.Doc() != b.Doc()) throw Error("The group and the configuration belong to different documents");
}

}  // namespace

ZDL_Exception ZDL_OCGCreate(ZDL_PDFDoc pdfdoc, ZDL_UString name, ZDL_OCG* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        // Taken before the first change to the document, so that a name that can't be read leaves
        // nothing behind.
        const std::string& text = corvan::TextOf(name, "name");
        const auto properties = corvan::OptionalContentProperties(document, true);
        // The group becomes an indirect object, which gives it the number used for both references
        // below.
        const ZDL_Obj group = NewDict(document, "OCG");
        corvan::PutEntry(group, "Name", Value::TextString(text));
        const int number = Resolve(group)->Number();
        // Enters the group in the list of all groups in the document.
        AppendReference(ArrayUnder(LayerDict{nullptr, properties}, "OCGs"), number);
        const ZDL_Obj config = ObjNode::ChildOf(properties, {"D"});
        // Adds the group to the end of the default configuration's /Order. Its /ON and /OFF lists
        // are not touched, so the initial state follows from the configuration as it stands.
        AppendReference(ArrayUnder(LayerDict{config, Resolve(config)}, "Order"), number);
        return NewHandle<ZDL_OCG>(group);
    });
}
ZDL_Exception ZDL_OCGCreateFromObj(ZDL_Obj ocg_dict, ZDL_OCG* result) {
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCG>(ocg_dict); });
}
ZDL_Exception ZDL_OCGCopy(ZDL_OCG ocg, ZDL_OCG* result) {
    // Gives the handle that already exists for the dictionary, not a second group.
    return Query(ocg, result, [](LayerGroup& group) { return NewHandle<ZDL_OCG>(group.obj); });
}
ZDL_Exception ZDL_OCGGetSDFObj(ZDL_OCG ocg, ZDL_Obj* result) {
    return Query(ocg, result, [](LayerGroup& group) { return group.obj; });
}
ZDL_Exception ZDL_OCGIsValid(ZDL_OCG ocg, bool* result) {
    return Query(ocg, result, [](LayerGroup& group) {
        const ZDL_Obj name = EntryOf(group, "Name");
        // Three conditions hold for a valid group: it is an indirect object, its type is OCG, and
        // its name is a string. The null test of `name` must precede KindOf.
        return group.node->Number() > 0 && corvan::NameEntry(group.obj, "Type") == "OCG" && name &&
               KindOf(name) == ObjKind::String;
    });
}
ZDL_Exception ZDL_OCGGetName(ZDL_OCG c, ZDL_UString* result) {
    return Query(c, result, [](LayerGroup& group) { return corvan::NewUString(TextEntry(group, "Name")); });
}
ZDL_Exception ZDL_OCGSetName(ZDL_OCG c, ZDL_UString value) {
    return Change(c, [&](LayerGroup& group) {
        const std::string& text = corvan::TextOf(value, "value");
        group.node->Visit([&](ObjCursor& cursor) { cursor.Put("Name", Value::TextString(text)); });
    });
}
ZDL_Exception ZDL_OCGGetIntent(ZDL_OCG c, ZDL_Obj* result) {
    return Query(c, result, [](LayerGroup& group) { return EntryOf(group, "Intent"); });
}
ZDL_Exception ZDL_OCGSetIntent(ZDL_OCG c, ZDL_Obj value) {
    // PutCopy refuses other kinds and objects of another document, in which case the old intent
    // stays.
    return Change(c, [&](LayerGroup& group) { PutCopy(group, "Intent", value, {ObjKind::Name, ObjKind::Array}); });
}
ZDL_Exception ZDL_OCGHasUsage(ZDL_OCG c, bool* result) {
    return Query(c, result, [](LayerGroup& group) {
        const ZDL_Obj usage = EntryOf(group, "Usage");
        // An entry of another kind counts as no usage, in line with ZDL_OCGGetUsage, which returns
        // null for it.
        return usage && KindOf(usage) == ObjKind::Dict;
    });
}
ZDL_Exception ZDL_OCGGetUsage(ZDL_OCG c, const char* key, ZDL_Obj* result) {
    return Query(c, result, [&](LayerGroup& group) -> ZDL_Obj {
        const std::string name = corvan::CStringOf(key, "key");
        const ZDL_Obj usage = EntryOf(group, "Usage");
        if (!usage || KindOf(usage) != ObjKind::Dict) return nullptr;
        // Returns the child of the usage dictionary as it is, without checking its kind.
        return ObjNode::ChildOf(Resolve(usage), {name});
    });
}
ZDL_Exception ZDL_OCGGetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool* result) {
    return Query(c, result, [&](LayerGroup& group) { return Resolve(ctx)->State(group); });
}
ZDL_Exception ZDL_OCGSetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool state) {
    // Acts on the context, so the configuration keeps its initial state.
    return Change(c, [&](LayerGroup& group) { Resolve(ctx)->SetState(group, state); });
}
ZDL_Exception ZDL_OCGGetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result) {
    return Query(c, result, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const auto address = config->node->Address();
        // Evaluates the configuration as it is now in the file, independent of any context.
        // Reading it whole for each call costs more than asking a context for the state.
        return corvan::engine::ReadLayerConfig(group.Doc()->File(), &address).initial.IsOn(group.Number());
    });
}
ZDL_Exception ZDL_OCGSetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool state) {
    return Change(c, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const int number = group.Number();
        // Clearing both lists first ensures a single listing. If group 3 is in /ON and is switched
        // off, it leaves /ON and is appended to /OFF. Repeating the call gives one reference
        // again, not two, though it moves to the end of its list.
        RemoveReference(*config, "ON", number);
        RemoveReference(*config, "OFF", number);
        AppendReference(ArrayUnder(*config, state ? "ON" : "OFF"), number);
    });
}
ZDL_Exception ZDL_OCGIsLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result) {
    return Query(c, result, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        // A configuration without /Locked has no locked groups, so the answer is false and not an
        // error.
        return HasReference(*config, "Locked", group.Number());
    });
}
ZDL_Exception ZDL_OCGSetLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool state) {
    return Change(c, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const int number = group.Number();
        // Runs for both states: for true it prevents a duplicate, for false it is the whole work.
        // The array itself stays, even when it becomes empty.
        RemoveReference(*config, "Locked", number);
        if (state) AppendReference(ArrayUnder(*config, "Locked"), number);
    });
}
