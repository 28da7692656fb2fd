// The flat interface of layers.
#include <algorithm>
#include <string>

#include "corvan/layers.h"
#include "layers/layers.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::Document;
using corvan::Error;
using corvan::Guard;
using corvan::LayerConfiguration;
using corvan::LayerContext;
using corvan::LayerDict;
using corvan::LayerGroup;
using corvan::LayerMembership;
using corvan::ObjNode;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// The order must follow the values of ZDL_OCMDVisibilityPolicy, because the policy itself is used
// as the index. Policy value 2 is written as /P /AnyOff, and reading /AnyOff finds index 2 and
// casts it back. Reordering the names would change the meaning of dictionaries that are already
// stored.
constexpr const char* kPolicies[] = {"AllOn", "AnyOn", "AnyOff", "AllOff"};
// The first name doubles as the fallback of ZDL_OCGConfigGetInitBaseState, so ON has to stay in
// front. The getter hands out pointers to these literals, which live as long as the program and
// must not be freed by the caller.
constexpr const char* kBaseStates[] = {"ON", "OFF", "Unchanged"};

// Opens the object just to read its kind. The handle goes straight to Resolve, so callers with an
// optional entry test it for null before they call this.
ObjKind KindOf(ZDL_Obj obj) {
    ObjKind kind = ObjKind::Null;
    Resolve(obj)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

// Looks up a direct child of the dictionary through `dict.node`, without using `dict.obj`. Callers
// treat a null result as a missing entry.
ZDL_Obj EntryOf(const LayerDict& dict, const char* key) {
    return ObjNode::ChildOf(dict.node, {key});
}

/// Stores a copy of `value` under `key`, which must be one of the kinds given.
void PutCopy(const LayerDict& dict, const char* key, ZDL_Obj value, std::initializer_list<ObjKind> kinds) {
    const auto source = Resolve(value);
    // Both checks run before the dictionary is touched, so a refused value leaves the present
    // entry as it was.
    if (source->Doc() != dict.Doc()) throw Error("The object belongs to another document");
    if (std::find(kinds.begin(), kinds.end(), KindOf(value)) == kinds.end()) {
        throw Error(std::string("The object is no value for /") + key);
    }
    // Source and target are opened together, since the copy reads from one cursor while it writes
    // through the other.
    dict.node->Visit(*source, [&](ObjCursor& target, ObjCursor& from) { target.PutCopy(key, from); });
}

// Gives the empty string unless the entry is a string, so a caller can't tell a missing entry from
// an empty text. It reads through `dict.obj`, so it needs a LayerDict with its handle filled in,
// not one built from a node alone.
std::string TextEntry(const LayerDict& dict, const char* key) {
    std::string text;
    corvan::VisitEntry(dict.obj, key, [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) text = c.Text();
    });
    return text;
}

/// The array under `key` of `dict`, made when missing or of another kind.
std::shared_ptr<ObjNode> ArrayUnder(const LayerDict& dict, const char* key) {
    // Only an existing array is kept. An entry of another kind is replaced by the empty array
    // below, and its old value is lost.
    if (const ZDL_Obj entry = EntryOf(dict, key); entry && KindOf(entry) == ObjKind::Array) return Resolve(entry);
    dict.node->Visit([&](ObjCursor& c) { c.Put(key, Value::Array()); });
    // The lookup is repeated because `entry` is either null or stands for the value that was just
    // replaced.
    return Resolve(EntryOf(dict, key));
}

/// Removes every reference to object `number` from the array under `key`.
void RemoveReference(const LayerDict& dict, const char* key, int number) {
    const ZDL_Obj entry = EntryOf(dict, key);
    // A missing entry, or one of another kind, holds no references, so the function leaves it
    // alone and creates no array.
    if (!entry || KindOf(entry) != ObjKind::Array) return;
    Resolve(entry)->Visit([&](ObjCursor& c) {
        // The walk runs from the end because erasing shifts the later elements down. With
        // references to 7, 7 and 9 and `number` 7, index 2 stays, index 1 goes, then index 0 goes,
        // leaving 9. A forward walk would step over the second 7. For an empty array the test
        // fails at once, before the unsigned index could be used.
        for (size_t i = c.Size(); i-- > 0;) {
            const auto child = c.ChildAt({"", int(i)});
            // Only indirect children can match, as a dictionary written directly into the array is
            // no reference. Nested arrays are not searched.
            if (child && child->indirect && child->number == number) c.EraseAt(i);
        }
    });
}

// Appends without looking for an equal reference. Callers that need a group listed just once call
// RemoveReference first.
void AppendReference(const std::shared_ptr<ObjNode>& array, int number) {
    array->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(number)); });
}

// Uses the same test as RemoveReference, so whatever this finds, that function removes. The loop
// stops at the first match.
bool HasReference(const LayerDict& dict, const char* key, int number) {
    bool found = false;
    const ZDL_Obj entry = EntryOf(dict, key);
    if (!entry || KindOf(entry) != ObjKind::Array) return false;
    Resolve(entry)->Visit([&](ObjCursor& c) {
        for (size_t i = 0; i < c.Size() && !found; ++i) {
            const auto child = c.ChildAt({"", int(i)});
            found = child && child->indirect && child->number == number;
        }
    });
    return found;
}

/// The one handle of that kind for the dictionary: asking again, or copying, gives it again.
template <class Handle, class Object = typename corvan::HandleObject<Handle>::type>
Handle NewHandle(ZDL_Obj dict) {
    const auto node = Resolve(dict);
    // Being a dictionary is the only condition, and /Type is not looked at. A handle can therefore
    // stand for a dictionary that is no proper group or membership, which ZDL_OCGIsValid and
    // ZDL_OCMDIsValid are there to tell.
    if (KindOf(dict) != ObjKind::Dict) throw Error("The object is not a dictionary");
    // The handle value of the dictionary is the key under which the document finds the object
    // again, and the lambda supplies a new one. The object carries both the handle and its node,
    // because some helpers work on `obj` and others on `node`.
    return node->Doc()->Inner<Handle>(corvan::HandleValue(dict), [&] {
        auto object = std::make_shared<Object>();
        object->obj = dict;
        object->node = node;
        return object;
    });
}

/// A new indirect dictionary of `document` with `type`.
ZDL_Obj NewDict(Document& document, const char* type) {
    const int number = document.File().CreateObject(Value::Dict());
    const ZDL_Obj dict = ObjNode::HandleOf(document, number);
    // Configurations pass a null `type` and get no /Type entry, while groups and memberships pass
    // OCG and OCMD.
    if (type) corvan::PutEntry(dict, "Type", Value::Name(type));
    return dict;
}

// Throws when there is no default configuration, unlike ZDL_PDFDocGetOCGs, which answers null for
// a document without layers. It passes false where the creating functions pass true, so the
// properties may come back null and are tested.
ZDL_Obj DefaultConfig(Document& document) {
    const auto properties = corvan::OptionalContentProperties(document, false);
    const ZDL_Obj config = properties ? ObjNode::ChildOf(properties, {"D"}) : nullptr;
    if (!config || KindOf(config) != ObjKind::Dict) throw Error("The document has no optional content");
    return config;
}

// Lists of groups are matched by object number, and a number means something only within its own
// file. Object 12 of one document has nothing to do with object 12 of another, so a mixed pair has
// to be refused before numbers are compared.
void RequireSameDocument(const LayerDict& a, const LayerDict& b) {
    if (a.Doc() != b.Doc()) throw Error("The group and the configuration belong to different documents");
}

}  // namespace

// ---- The document's optional content

ZDL_Exception ZDL_PDFDocHasOC(ZDL_PDFDoc doc, bool* result) {
    return Query(doc, result, [](Document& d) { return corvan::engine::HasOptionalContent(d.File()); });
}

ZDL_Exception ZDL_PDFDocGetOCGs(ZDL_PDFDoc doc, ZDL_Obj* obj) {
    return Query(doc, obj, [](Document& d) -> ZDL_Obj {
        const auto properties = corvan::OptionalContentProperties(d, false);
        const ZDL_Obj list = properties ? ObjNode::ChildOf(properties, {"OCGs"}) : nullptr;
        // A missing or malformed list is answered with null and is not treated as an error.
        return list && KindOf(list) == ObjKind::Array ? list : nullptr;
    });
}

ZDL_Exception ZDL_PDFDocGetOCGConfig(ZDL_PDFDoc doc, ZDL_OCGConfig* config) {
    return Query(doc, config, [](Document& d) { return NewHandle<ZDL_OCGConfig>(DefaultConfig(d)); });
}

// ---- Contexts

ZDL_Exception ZDL_OCGContextCreateFromConfig(ZDL_OCGConfig cfg, ZDL_OCGContext* context) {
    return Query(cfg, context, [](LayerConfiguration& config) {
        const auto document = config.Doc();
        const auto address = config.node->Address();
        // The configuration is read from the file here, at the address of its dictionary, and the
        // result is moved into the new context.
        auto read = corvan::engine::ReadLayerConfig(document->File(), &address);
        // Each call registers a new context, whereas NewHandle gives the same handle again for the
        // same dictionary. Every context made here or by ZDL_OCGContextCopy is given up through
        // ZDL_OCGContextDestroy.
        return corvan::Register<ZDL_OCGContext>(std::make_shared<LayerContext>(document, std::move(read)));
    });
}

ZDL_Exception ZDL_OCGContextCopy(ZDL_OCGContext c, ZDL_OCGContext* context) {
    // The copy is registered under a handle of its own, so destroying one of the two does not
    // unregister the other.
    return Query(c, context, [](LayerContext& ctx) { return corvan::Register<ZDL_OCGContext>(ctx.Copy()); });
}

ZDL_Exception ZDL_OCGContextDestroy(ZDL_OCGContext c) {
    return Guard([&] { corvan::Unregister(c); });
}

ZDL_Exception ZDL_OCGContextGetState(ZDL_OCGContext c, ZDL_OCG grp, bool* state) {
    return Query(c, state, [&](LayerContext& ctx) { return ctx.State(*Resolve(grp)); });
}

ZDL_Exception ZDL_OCGContextSetState(ZDL_OCGContext c, ZDL_OCG grp, bool state) {
    // Changes the state in the context. The initial state stored in a configuration is set by
    // ZDL_OCGSetInitialState instead.
    return Change(c, [&](LayerContext& ctx) { ctx.SetState(*Resolve(grp), state); });
}

ZDL_Exception ZDL_OCGContextResetStates(ZDL_OCGContext c, bool all_on) {
    return Change(c, [&](LayerContext& ctx) { ctx.Reset(all_on); });
}

ZDL_Exception ZDL_OCGContextSetNonOCDrawing(ZDL_OCGContext c, bool draw_non_OC) {
    return Change(c, [&](LayerContext& ctx) { ctx.SetNonOCDrawing(draw_non_OC); });
}

ZDL_Exception ZDL_OCGContextGetNonOCDrawing(ZDL_OCGContext c, bool* result) {
    return Query(c, result, [](LayerContext& ctx) { return ctx.NonOCDrawing(); });
}

ZDL_Exception ZDL_OCGContextSetOCDrawMode(ZDL_OCGContext c, ZDL_OCDrawMode oc_draw_mode) {
    return Change(c, [&](LayerContext& ctx) { ctx.SetMode(oc_draw_mode); });
}

ZDL_Exception ZDL_OCGContextGetOCMode(ZDL_OCGContext c, ZDL_OCDrawMode* result) {
    return Query(c, result, [](LayerContext& ctx) { return ctx.Mode(); });
}

// ---- Groups

ZDL_Exception ZDL_OCGCreate(ZDL_PDFDoc pdfdoc, ZDL_UString name, ZDL_OCG* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        // The name is read before anything is created, so a failure here leaves the document
        // without a half-made group.
        const std::string& text = corvan::TextOf(name, "name");
        const auto properties = corvan::OptionalContentProperties(document, true);
        const ZDL_Obj group = NewDict(document, "OCG");
        corvan::PutEntry(group, "Name", Value::TextString(text));
        // The lists below hold references, so the group has to exist as an indirect object with a
        // number before it can be entered.
        const int number = Resolve(group)->Number();
        // The handle of this LayerDict may be null because ArrayUnder works through the node
        // alone. The group is entered in the document's list of all groups.
        AppendReference(ArrayUnder(LayerDict{nullptr, properties}, "OCGs"), number);
        const ZDL_Obj config = ObjNode::ChildOf(properties, {"D"});
        // The group also goes to the end of /Order in the default configuration, the list by which
        // viewers show layers to the user. Other configurations are left as they are.
        AppendReference(ArrayUnder(LayerDict{config, Resolve(config)}, "Order"), number);
        return NewHandle<ZDL_OCG>(group);
    });
}

ZDL_Exception ZDL_OCGCreateFromObj(ZDL_Obj ocg_dict, ZDL_OCG* result) {
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCG>(ocg_dict); });
}

ZDL_Exception ZDL_OCGCopy(ZDL_OCG ocg, ZDL_OCG* result) {
    // The dictionary is the same, so NewHandle returns the same handle. A name set through the
    // copy is also seen through the original.
    return Query(ocg, result, [](LayerGroup& group) { return NewHandle<ZDL_OCG>(group.obj); });
}

ZDL_Exception ZDL_OCGGetSDFObj(ZDL_OCG ocg, ZDL_Obj* result) {
    return Query(ocg, result, [](LayerGroup& group) { return group.obj; });
}

ZDL_Exception ZDL_OCGIsValid(ZDL_OCG ocg, bool* result) {
    return Query(ocg, result, [](LayerGroup& group) {
        const ZDL_Obj name = EntryOf(group, "Name");
        // A group must be an indirect object, since configurations refer to it by number, and a
        // dictionary without a number of its own fails here. `name` is tested for null before
        // KindOf resolves it.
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
    // The intent may be a single name or an array of names, so both kinds pass. The elements of an
    // array are not checked.
    return Change(c, [&](LayerGroup& group) { PutCopy(group, "Intent", value, {ObjKind::Name, ObjKind::Array}); });
}

ZDL_Exception ZDL_OCGHasUsage(ZDL_OCG c, bool* result) {
    return Query(c, result, [](LayerGroup& group) {
        const ZDL_Obj usage = EntryOf(group, "Usage");
        return usage && KindOf(usage) == ObjKind::Dict;
    });
}

ZDL_Exception ZDL_OCGGetUsage(ZDL_OCG c, const char* key, ZDL_Obj* result) {
    return Query(c, result, [&](LayerGroup& group) -> ZDL_Obj {
        const std::string name = corvan::CStringOf(key, "key");
        const ZDL_Obj usage = EntryOf(group, "Usage");
        // Null has two meanings for the caller: the group has no usage dictionary, or that
        // dictionary lacks the key. ZDL_OCGHasUsage tells them apart.
        if (!usage || KindOf(usage) != ObjKind::Dict) return nullptr;
        return ObjNode::ChildOf(Resolve(usage), {name});
    });
}

ZDL_Exception ZDL_OCGGetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool* result) {
    // Answers the same question as ZDL_OCGContextGetState, with the group as the leading handle
    // and the context resolved inside the callback.
    return Query(c, result, [&](LayerGroup& group) { return Resolve(ctx)->State(group); });
}

ZDL_Exception ZDL_OCGSetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool state) {
    return Change(c, [&](LayerGroup& group) { Resolve(ctx)->SetState(group, state); });
}

ZDL_Exception ZDL_OCGGetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result) {
    return Query(c, result, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const auto address = config->node->Address();
        // The configuration is read anew on each call, so a change made by ZDL_OCGSetInitialState
        // shows at once. No context takes part, and states set in a context don't affect the
        // answer.
        return corvan::engine::ReadLayerConfig(group.Doc()->File(), &address).initial.IsOn(group.Number());
    });
}

ZDL_Exception ZDL_OCGSetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool state) {
    return Change(c, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const int number = group.Number();
        // The group leaves both arrays before it enters one, so it ends up listed exactly once.
        // With ON holding 5 and 8, OFF holding 8, and group 8 switched off, ON becomes 5 and OFF
        // becomes 8. Appending first would let the removal take the new reference out again.
        RemoveReference(*config, "ON", number);
        RemoveReference(*config, "OFF", number);
        AppendReference(ArrayUnder(*config, state ? "ON" : "OFF"), number);
    });
}

ZDL_Exception ZDL_OCGIsLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result) {
    return Query(c, result, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        return HasReference(*config, "Locked", group.Number());
    });
}

ZDL_Exception ZDL_OCGSetLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool state) {
    return Change(c, [&](LayerGroup& group) {
        const auto config = Resolve(cfg);
        RequireSameDocument(group, *config);
        const int number = group.Number();
        // Removing first keeps a group that is locked twice from being listed twice. Unlocking
        // stops here, so it never creates an empty /Locked array.
        RemoveReference(*config, "Locked", number);
        if (state) AppendReference(ArrayUnder(*config, "Locked"), number);
    });
}

// ---- Configurations

ZDL_Exception ZDL_OCGConfigCreateFromObj(ZDL_Obj dict, ZDL_OCGConfig* result) {
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCGConfig>(dict); });
}

ZDL_Exception ZDL_OCGConfigCreate(ZDL_PDFDoc pdfdoc, bool default_config, ZDL_OCGConfig* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        const auto properties = corvan::OptionalContentProperties(document, true);
        const ZDL_Obj config = NewDict(document, nullptr);
        const int number = Resolve(config)->Number();
        // A new default takes over /D, and the configuration that stood there is not moved to
        // /Configs. Any other configuration is added to the end of /Configs, which is made when
        // needed.
        if (default_config) {
            properties->Visit([&](ObjCursor& c) { c.Put("D", Value::Reference(number)); });
        } else {
            AppendReference(ArrayUnder(LayerDict{nullptr, properties}, "Configs"), number);
        }
        return NewHandle<ZDL_OCGConfig>(config);
    });
}

ZDL_Exception ZDL_OCGConfigCopy(ZDL_OCGConfig c, ZDL_OCGConfig* result) {
    return Query(c, result, [](LayerConfiguration& config) { return NewHandle<ZDL_OCGConfig>(config.obj); });
}

ZDL_Exception ZDL_OCGConfigGetSDFObj(ZDL_OCGConfig c, ZDL_Obj* result) {
    return Query(c, result, [](LayerConfiguration& config) { return config.obj; });
}

namespace {

// Returns the entry whatever its kind. The kinds are checked on writing, so a caller reading a
// file from elsewhere has to look at the kind itself.
ZDL_Exception GetEntry(ZDL_OCGConfig c, const char* key, ZDL_Obj* result) {
    return Query(c, result, [&](LayerConfiguration& config) { return EntryOf(config, key); });
}

// Shared by the setters that take an object. `kinds` lists what the entry may be, and PutCopy
// throws for anything else, so the stored entry is a copy and not the caller's object.
ZDL_Exception SetEntry(ZDL_OCGConfig c, const char* key, ZDL_Obj value, std::initializer_list<ObjKind> kinds) {
    return Change(c, [&](LayerConfiguration& config) { PutCopy(config, key, value, kinds); });
}

// The text is read before the entry is written, so a failure in reading it keeps the old value.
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
        // A missing entry or an unknown name counts as ON, which is the default of the PDF format.
        return kBaseStates[0];
    });
}

ZDL_Exception ZDL_OCGConfigSetInitBaseState(ZDL_OCGConfig c, const char* value) {
    return Change(c, [&](LayerConfiguration& config) {
        // Null removes the entry, after which the getter reports ON again.
        if (!value) return config.node->Visit([](ObjCursor& cursor) { cursor.Erase("BaseState"); });
        const std::string name = value;
        // Comparing against a std::string compares characters, not pointers. The match is exact,
        // so "on" is refused.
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
    // Replaces the whole list and leaves /OFF alone. ZDL_OCGSetInitialState is the function that
    // keeps a group out of the opposite list.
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
    return SetEntry(c, "Intent", value, {ObjKind::Name, ObjKind::Array});
}

ZDL_Exception ZDL_OCGConfigGetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj* result) {
    return GetEntry(c, "Locked", result);
}

ZDL_Exception ZDL_OCGConfigSetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj value) {
    return SetEntry(c, "Locked", value, {ObjKind::Array});
}

// ---- Membership dictionaries

ZDL_Exception ZDL_OCMDCreateFromObj(ZDL_Obj ocmd_dict, ZDL_OCMD* result) {
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCMD>(ocmd_dict); });
}

ZDL_Exception ZDL_OCMDCreate(ZDL_PDFDoc pdfdoc, ZDL_Obj ocgs, ZDL_OCMDVisibilityPolicy vis_policy, ZDL_OCMD* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        // The policy is used as an index into kPolicies further down, so a value outside the
        // enumeration must be stopped here.
        if (vis_policy < ZDL_OCMD_AllOn || vis_policy > ZDL_OCMD_AllOff) {
            throw Error("Unknown visibility policy " + std::to_string(vis_policy));
        }
        const auto groups = Resolve(ocgs);
        if (groups->Doc().get() != &document) throw Error("The groups belong to another document");
        const ObjKind kind = KindOf(ocgs);
        // All checks come before NewDict, so refused arguments leave no unused object behind in
        // the document.
        if (kind != ObjKind::Array && kind != ObjKind::Dict) throw Error("The groups must be a group or an array");
        const ZDL_Obj ocmd = NewDict(document, "OCMD");
        const auto node = Resolve(ocmd);
        node->Visit(*groups, [](ObjCursor& target, ObjCursor& from) { target.PutCopy("OCGs", from); });
        // The policy is written even when it is AnyOn, the value a reader would assume without it.
        corvan::PutEntry(ocmd, "P", Value::Name(kPolicies[vis_policy]));
        return NewHandle<ZDL_OCMD>(ocmd);
    });
}

ZDL_Exception ZDL_OCMDCopy(ZDL_OCMD ocmd, ZDL_OCMD* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return NewHandle<ZDL_OCMD>(m.obj); });
}

ZDL_Exception ZDL_OCMDGetSDFObj(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return m.obj; });
}

ZDL_Exception ZDL_OCMDGetOCGs(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return EntryOf(m, "OCGs"); });
}

ZDL_Exception ZDL_OCMDGetVisibilityExpression(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return EntryOf(m, "VE"); });
}

ZDL_Exception ZDL_OCMDIsValid(ZDL_OCMD ocmd, bool* result) {
    // Looks at the type alone. Neither the groups nor the policy is examined.
    return Query(ocmd, result, [](LayerMembership& m) { return corvan::NameEntry(m.obj, "Type") == "OCMD"; });
}

ZDL_Exception ZDL_OCMDIsCurrentlyVisible(ZDL_OCMD ocmd, ZDL_OCGContext ctx, bool* result) {
    return Query(ocmd, result, [&](LayerMembership& m) { return Resolve(ctx)->Visible(m); });
}

ZDL_Exception ZDL_OCMDGetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy* result) {
    return Query(ocmd, result, [](LayerMembership& m) {
        const std::string name = corvan::NameEntry(m.obj, "P");
        // The bound is the length of kPolicies and has to change with it.
        for (int i = 0; i < 4; ++i) {
            if (name == kPolicies[i]) return ZDL_OCMDVisibilityPolicy(i);
        }
        // AnyOn is the default of the PDF format, used here when /P is missing or holds an unknown
        // name.
        return ZDL_OCMD_AnyOn;
    });
}

ZDL_Exception ZDL_OCMDSetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy vis_policy) {
    return Change(ocmd, [&](LayerMembership& m) {
        // Same range rule as in ZDL_OCMDCreate, checked before the index is used so that the old
        // policy survives a bad value.
        if (vis_policy < ZDL_OCMD_AllOn || vis_policy > ZDL_OCMD_AllOff) {
            throw Error("Unknown visibility policy " + std::to_string(vis_policy));
        }
        corvan::PutEntry(m.obj, "P", Value::Name(kPolicies[vis_policy]));
    });
}
