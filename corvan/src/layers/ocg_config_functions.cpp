// The flat interface of optional content configurations.
#include "layers/layer_entries.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::Document;
using corvan::Error;
using corvan::Guard;
using corvan::LayerConfiguration;
using corvan::LayerDict;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::layers::AppendReference;
using corvan::layers::ArrayUnder;
using corvan::layers::EntryOf;
using corvan::layers::NewDict;
using corvan::layers::NewHandle;
using corvan::layers::PutCopy;
using corvan::layers::TextEntry;

namespace {

// ON must stay first because the getter falls back to element 0. The setter accepts exactly these
// spellings.
constexpr const char* kBaseStates[] = {"ON", "OFF", "Unchanged"};

}  // namespace

ZDL_Exception ZDL_OCGConfigCreateFromObj(ZDL_Obj dict, ZDL_OCGConfig* result) {
    // Any dictionary is accepted, since NewHandle checks only the kind. A configuration carries no
    // type to test.
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCGConfig>(dict); });
}
ZDL_Exception ZDL_OCGConfigCreate(ZDL_PDFDoc pdfdoc, bool default_config, ZDL_OCGConfig* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        const auto properties = corvan::OptionalContentProperties(document, true);
        // The null type means that no /Type entry is written.
        const ZDL_Obj config = NewDict(document, nullptr);
        // /D and /Configs refer to the configuration by number, so the dictionary is created as an
        // indirect object first and linked afterwards.
        const int number = Resolve(config)->Number();
        if (default_config) {
            // Puts the new configuration in the place of the default. The former one is not added
            // to /Configs.
            properties->Visit([&](ObjCursor& c) { c.Put("D", Value::Reference(number)); });
        } else {
            // ArrayUnder uses only the node of the LayerDict, which is why its handle can be null.
            // It creates /Configs when there is no array yet.
            AppendReference(ArrayUnder(LayerDict{nullptr, properties}, "Configs"), number);
        }
        return NewHandle<ZDL_OCGConfig>(config);
    });
}
ZDL_Exception ZDL_OCGConfigCopy(ZDL_OCGConfig c, ZDL_OCGConfig* result) {
    // The same dictionary yields the same handle, so a change through the copy is a change to the
    // original.
    return Query(c, result, [](LayerConfiguration& config) { return NewHandle<ZDL_OCGConfig>(config.obj); });
}
ZDL_Exception ZDL_OCGConfigGetSDFObj(ZDL_OCGConfig c, ZDL_Obj* result) {
    return Query(c, result, [](LayerConfiguration& config) { return config.obj; });
}
namespace {

// Hands out the entry without checking its kind, and callers should expect null when the
// configuration lacks it.
ZDL_Exception GetEntry(ZDL_OCGConfig c, const char* key, ZDL_Obj* result) {
    return Query(c, result, [&](LayerConfiguration& config) { return EntryOf(config, key); });
}

// The caller's object must belong to the same document and be of one of `kinds`. PutCopy throws
// before writing otherwise, so the old entry stays.
ZDL_Exception SetEntry(ZDL_OCGConfig c, const char* key, ZDL_Obj value, std::initializer_list<ObjKind> kinds) {
    return Change(c, [&](LayerConfiguration& config) { PutCopy(config, key, value, kinds); });
}

// Reads the text first and writes afterwards, so the entry is not touched when reading fails.
ZDL_Exception SetText(ZDL_OCGConfig c, const char* key, ZDL_UString value) {
    return Change(c, [&](LayerConfiguration& config) {
        const std::string& text = corvan::TextOf(value, "value");
        corvan::PutEntry(config.obj, key, Value::TextString(text));
    });
}

}  // namespace

ZDL_Exception ZDL_OCGConfigGetOrder(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "Order", result);
}
ZDL_Exception ZDL_OCGConfigSetOrder(ZDL_OCGConfig c, ZDL_Obj value) {
    return SetEntry(c, "Order", value, {ObjKind::Array});
}
ZDL_Exception ZDL_OCGConfigGetName(ZDL_OCGConfig c, ZDL_UString* result) {
    // An absent name and an empty one both come out as an empty string.
    return Query(c, result, [](LayerConfiguration& config) { return corvan::NewUString(TextEntry(config, "Name")); });
}
ZDL_Exception ZDL_OCGConfigSetName(ZDL_OCGConfig c, ZDL_UString value) {
    return SetText(c, "Name", value);
}
ZDL_Exception ZDL_OCGConfigGetCreator(ZDL_OCGConfig c, ZDL_UString* result) {
    return Query(c, result,
                 [](LayerConfiguration& config) { return corvan::NewUString(TextEntry(config, "Creator")); });
}
ZDL_Exception ZDL_OCGConfigSetCreator(ZDL_OCGConfig c, ZDL_UString value) {
    return SetText(c, "Creator", value);
}
ZDL_Exception ZDL_OCGConfigGetInitBaseState(ZDL_OCGConfig c, const char** result) {
    return Query(c, result, [](LayerConfiguration& config) -> const char* {
        const std::string name = corvan::NameEntry(config.obj, "BaseState");
        for (const char* state : kBaseStates) {
            if (name == state) return state;
        }
        // Reached when /BaseState is missing or holds another name. The returned pointer refers to
        // a literal and stays valid after the configuration is gone.
        return kBaseStates[0];
    });
}
ZDL_Exception ZDL_OCGConfigSetInitBaseState(ZDL_OCGConfig c, const char* value) {
    return Change(c, [&](LayerConfiguration& config) {
        // Null means going back to the default: the entry is erased, and the getter then answers
        // ON.
        if (!value) return config.node->Visit([](ObjCursor& cursor) { cursor.Erase("BaseState"); });
        const std::string name = value;
        // The std::string makes this a comparison of contents. "Unchanged" passes, "unchanged"
        // throws and leaves the entry alone.
        if (std::find(std::begin(kBaseStates), std::end(kBaseStates), name) == std::end(kBaseStates)) {
            throw Error("The base state must be ON, OFF or Unchanged, not \"" + name + "\"");
        }
        corvan::PutEntry(config.obj, "BaseState", Value::Name(name));
    });
}
ZDL_Exception ZDL_OCGConfigGetInitOnStates(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "ON", result);
}
ZDL_Exception ZDL_OCGConfigSetInitOnStates(ZDL_OCGConfig c, ZDL_Obj value) {
    // Only /ON is replaced, and groups listed in /OFF stay there.
    return SetEntry(c, "ON", value, {ObjKind::Array});
}
ZDL_Exception ZDL_OCGConfigGetInitOffStates(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "OFF", result);
}
ZDL_Exception ZDL_OCGConfigSetInitOffStates(ZDL_OCGConfig c, ZDL_Obj value) {
    return SetEntry(c, "OFF", value, {ObjKind::Array});
}
ZDL_Exception ZDL_OCGConfigGetIntent(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "Intent", result);
}
ZDL_Exception ZDL_OCGConfigSetIntent(ZDL_OCGConfig c, ZDL_Obj value) {
    // A single name is as valid as an array here, unlike the group lists, which must be arrays.
    return SetEntry(c, "Intent", value, {ObjKind::Name, ObjKind::Array});
}
ZDL_Exception ZDL_OCGConfigGetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "Locked", result);
}
ZDL_Exception ZDL_OCGConfigSetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj value) {
    // Replaces the complete list of locked groups. ZDL_OCGSetLocked changes the entry of one group
    // and keeps the rest.
    return SetEntry(c, "Locked", value, {ObjKind::Array});
}
