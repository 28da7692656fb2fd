/*
 * Reads and changes entries of layer dictionaries through short visits to their ObjNode, with
 * handles resolved to nodes first. TextEntry gives an empty string for an entry of another kind,
 * while PutCopy throws before it changes anything.
 */
#include "layers/layer_entries.hpp"

#include <algorithm>

#include "objects/dict_entries.hpp"

namespace corvan::layers {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

ObjKind KindOf(ZDL_Obj obj) {
    ObjKind kind = ObjKind::Null;
    Resolve(obj)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

ZDL_Obj EntryOf(const LayerDict& dict, const char* key) {
    return ObjNode::ChildOf(dict.node, {key});
}

void PutCopy(const LayerDict& dict, const char* key, ZDL_Obj value, std::initializer_list<ObjKind> kinds) {
    const auto source = Resolve(value);
    // Checked first, because an indirect reference is an object number and means something only
    // within its own document.
    if (source->Doc() != dict.Doc()) throw Error("The object belongs to another document");
    if (std::find(kinds.begin(), kinds.end(), KindOf(value)) == kinds.end()) {
        throw Error(std::string("The object is no value for /") + key);
    }
    dict.node->Visit(*source, [&](ObjCursor& target, ObjCursor& from) { target.PutCopy(key, from); });
}

std::string TextEntry(const LayerDict& dict, const char* key) {
    std::string text;
    VisitEntry(dict.obj, key, [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) text = c.Text();
    });
    return text;
}

std::shared_ptr<ObjNode> ArrayUnder(const LayerDict& dict, const char* key) {
    if (const ZDL_Obj entry = EntryOf(dict, key); entry && KindOf(entry) == ObjKind::Array) return Resolve(entry);
    // Replaces an entry of another kind, whose old value is lost; the entry is then looked up
    // again to get the node of the stored array.
    dict.node->Visit([&](ObjCursor& c) { c.Put(key, Value::Array()); });
    return Resolve(EntryOf(dict, key));
}

void AppendReference(const std::shared_ptr<ObjNode>& array, int number) {
    // Inserting at Size() appends; a number already in the array is added again.
    array->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(number)); });
}

ZDL_Obj NewDict(Document& document, const char* type) {
    const int number = document.File().CreateObject(Value::Dict());
    const ZDL_Obj dict = ObjNode::HandleOf(document, number);
    if (type) PutEntry(dict, "Type", Value::Name(type));
    return dict;
}

}  // namespace corvan::layers
