// The entries of layer dictionaries, and their handles: what the functions of groups, configurations, membership
// dictionaries and the document's optional content share.
#pragma once

#include <initializer_list>
#include <string>

#include "layers/layers.hpp"
#include "runtime/handles.hpp"

namespace corvan::layers {

engine::ObjKind KindOf(ZDL_Obj obj);
ZDL_Obj EntryOf(const LayerDict& dict, const char* key);
/// Stores a copy of `value` under `key`, which must be one of the kinds given.
void PutCopy(const LayerDict& dict, const char* key, ZDL_Obj value, std::initializer_list<engine::ObjKind> kinds);
std::string TextEntry(const LayerDict& dict, const char* key);
/// The array under `key` of `dict`, made when missing or of another kind.
std::shared_ptr<ObjNode> ArrayUnder(const LayerDict& dict, const char* key);
void AppendReference(const std::shared_ptr<ObjNode>& array, int number);
/// A new indirect dictionary of `document` with `type`.
ZDL_Obj NewDict(Document& document, const char* type);

/// The one handle of that kind for the dictionary: asking again, or copying, gives it again.
template <class Handle, class Object = typename HandleObject<Handle>::type>
Handle NewHandle(ZDL_Obj dict) {
    const auto node = Resolve(dict);
    if (KindOf(dict) != engine::ObjKind::Dict) throw Error("The object is not a dictionary");
    return node->Doc()->Inner<Handle>(HandleValue(dict), [&] {
        auto object = std::make_shared<Object>();
        object->obj = dict;
        object->node = node;
        return object;
    });
}

}  // namespace corvan::layers
