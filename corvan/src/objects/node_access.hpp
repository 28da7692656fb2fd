// Reading and editing objects through their handles, for the families whose state is a document's own
// dictionaries (outlines, actions, fields, the structure tree). Reads of a null handle find nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/objects.hpp"
#include "objects/obj.hpp"

namespace corvan::access {

engine::ObjKind Kind(ZDL_Obj obj);
/// A dictionary or a stream.
bool IsDict(ZDL_Obj obj);
bool IsArray(ZDL_Obj obj);
/// The value under `key`, an indirect object followed; null when there is none or `dict` is no dictionary.
ZDL_Obj Get(ZDL_Obj dict, const std::string& key);
/// Element `index` of an array; null beyond its end or when it is no array.
ZDL_Obj At(ZDL_Obj array, int index);
/// Entries of a dictionary, elements of an array, 0 for anything else.
int Size(ZDL_Obj obj);

std::string Name(ZDL_Obj obj);
std::optional<double> Number(ZDL_Obj obj);
/// A string as text, decoded to UTF-8.
std::optional<std::string> Text(ZDL_Obj obj);
/// A string's bytes.
std::optional<std::string> Bytes(ZDL_Obj obj);
std::optional<bool> Bool(ZDL_Obj obj);

inline std::string NameAt(ZDL_Obj dict, const std::string& key) {
    return Name(Get(dict, key));
}
inline std::optional<double> NumberAt(ZDL_Obj dict, const std::string& key) {
    return Number(Get(dict, key));
}
inline std::optional<std::string> TextAt(ZDL_Obj dict, const std::string& key) {
    return Text(Get(dict, key));
}

void Put(ZDL_Obj dict, const std::string& key, const engine::Value& value);
/// Puts `value` under `key`: a reference when it is an indirect object of the same document, a copy otherwise.
void PutObj(ZDL_Obj dict, const std::string& key, ZDL_Obj value);
void Erase(ZDL_Obj dict, const std::string& key);
void Append(ZDL_Obj array, const engine::Value& value);
/// Appends `value` as PutObj would store it.
void AppendObj(ZDL_Obj array, ZDL_Obj value);
void RemoveAt(ZDL_Obj array, int index);
/// Replaces the value of an indirect object, or of a direct one in its parent.
void Replace(ZDL_Obj obj, const engine::Value& value);

/// A new indirect object of `document`.
ZDL_Obj NewObject(Document& document, const engine::Value& value);
/// The object number of an indirect object, 0 for a direct one.
int NumberOf(ZDL_Obj obj);
std::shared_ptr<Document> DocOf(ZDL_Obj obj);
/// The document's catalog; an error when it has none.
ZDL_Obj Catalog(Document& document);
/// Whether two handles name the same object: one indirect object, or one place.
bool Same(ZDL_Obj a, ZDL_Obj b);

/// The objects a walk has passed, so that a cycle ends it.
class Visited {
public:
    /// False when `obj` was seen before.
    bool First(ZDL_Obj obj) { return m_seen.insert(HandleValue(obj)).second; }

private:
    std::unordered_set<uint64_t> m_seen;
};

}  // namespace corvan::access
