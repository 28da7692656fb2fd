/*
 * Reads and edits objects by resolving a handle to its node and working on a cursor inside Visit.
 * Reads treat a null handle or a value of the wrong kind as absent and answer with null, zero or
 * an empty result, so they can be chained without checks between them. Edits need a handle that
 * resolves.
 */
#include "objects/node_access.hpp"

namespace corvan::access {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

namespace {

template <class T, class Read>
std::optional<T> ReadAs(ZDL_Obj obj, ObjKind kind, Read&& read) {
    std::optional<T> result;
    if (!obj) return result;
    Resolve(obj)->Visit([&](ObjCursor& c) {
        // Nothing is converted: a value of another kind leaves the result empty.
        if (c.Kind() == kind) result = read(c);
    });
    return result;
}

}  // namespace

ObjKind Kind(ZDL_Obj obj) {
    // A null handle therefore reads the same as a null object.
    ObjKind kind = ObjKind::Null;
    if (obj) Resolve(obj)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

bool IsDict(ZDL_Obj obj) {
    const ObjKind kind = Kind(obj);
    return kind == ObjKind::Dict || kind == ObjKind::Stream;
}

bool IsArray(ZDL_Obj obj) {
    return Kind(obj) == ObjKind::Array;
}

ZDL_Obj Get(ZDL_Obj dict, const std::string& key) {
    // IsDict is false for a null handle, so Get(Get(d, "A"), "B") is simply null when "A" is
    // missing.
    if (!IsDict(dict)) return nullptr;
    return ObjNode::ChildOf(Resolve(dict), {key});
}

ZDL_Obj At(ZDL_Obj array, int index) {
    // Size also counts dictionary entries, so the range test alone would let index 0 of a filled
    // dictionary through; IsArray refuses it.
    if (index < 0 || index >= Size(array) || !IsArray(array)) return nullptr;
    return ObjNode::ChildOf(Resolve(array), {"", index});
}

int Size(ZDL_Obj obj) {
    int size = 0;
    if (obj) {
        Resolve(obj)->Visit([&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Array || c.Kind() == ObjKind::Dict || c.Kind() == ObjKind::Stream)
                size = int(c.Size());
        });
    }
    return size;
}

std::string Name(ZDL_Obj obj) {
    return ReadAs<std::string>(obj, ObjKind::Name, [](ObjCursor& c) { return c.Name(); }).value_or("");
}

std::optional<double> Number(ZDL_Obj obj) {
    return ReadAs<double>(obj, ObjKind::Number, [](ObjCursor& c) { return c.Number(); });
}

std::optional<std::string> Text(ZDL_Obj obj) {
    return ReadAs<std::string>(obj, ObjKind::String, [](ObjCursor& c) { return c.Text(); });
}

std::optional<std::string> Bytes(ZDL_Obj obj) {
    return ReadAs<std::string>(obj, ObjKind::String, [](ObjCursor& c) { return c.Bytes(); });
}

std::optional<bool> Bool(ZDL_Obj obj) {
    return ReadAs<bool>(obj, ObjKind::Bool, [](ObjCursor& c) { return c.Bool(); });
}

void Put(ZDL_Obj dict, const std::string& key, const Value& value) {
    Resolve(dict)->Visit([&](ObjCursor& c) { c.Put(key, value); });
}

void PutObj(ZDL_Obj dict, const std::string& key, ZDL_Obj value) {
    const auto target = Resolve(dict);
    const auto source = Resolve(value);
    // A number above 0 marks an indirect object. Numbers have meaning only within one document,
    // where 12 may be a page and in another a font, so an object from elsewhere is copied instead
    // of referenced.
    if (source->Number() > 0 && source->Doc() == target->Doc())
        return Put(dict, key, Value::Reference(source->Number()));
    target->Visit(*source, [&](ObjCursor& to, ObjCursor& from) { to.PutCopy(key, from); });
}

void Erase(ZDL_Obj dict, const std::string& key) {
    Resolve(dict)->Visit([&](ObjCursor& c) {
        // Erasing a key that is not there changes nothing and is no error.
        if (c.ChildAt({key})) c.Erase(key);
    });
}

void Append(ZDL_Obj array, const Value& value) {
    // The size is the index one past the last element: with three elements the new one goes in at
    // 3.
    Resolve(array)->Visit([&](ObjCursor& c) { c.Insert(c.Size(), value); });
}

void AppendObj(ZDL_Obj array, ZDL_Obj value) {
    const auto target = Resolve(array);
    const auto source = Resolve(value);
    // The same choice as in PutObj: a reference within one document, a copy for direct or foreign
    // objects.
    if (source->Number() > 0 && source->Doc() == target->Doc())
        return Append(array, Value::Reference(source->Number()));
    target->Visit(*source, [&](ObjCursor& to, ObjCursor& from) { to.InsertCopy(to.Size(), from); });
}

void RemoveAt(ZDL_Obj array, int index) {
    const auto node = Resolve(array);
    node->Visit([&](ObjCursor& c) { c.EraseAt(size_t(index)); });
    // Tells the node that later elements moved down: after removing element 1 of four, the old 2
    // and 3 are at 1 and 2. It follows the erase, so an erase that throws shifts nothing.
    node->Shift(index, -1);
}

void Replace(ZDL_Obj obj, const Value& value) {
    Resolve(obj)->Visit([&](ObjCursor& c) { c.Replace(value); });
}

ZDL_Obj NewObject(Document& document, const Value& value) {
    return ObjNode::HandleOf(document, document.File().CreateObject(value));
}

int NumberOf(ZDL_Obj obj) {
    // Null gives 0 as a direct object does, so 0 alone does not prove that there is an object.
    return obj ? Resolve(obj)->Number() : 0;
}

std::shared_ptr<Document> DocOf(ZDL_Obj obj) {
    return Resolve(obj)->Doc();
}

ZDL_Obj Catalog(Document& document) {
    // Number 0 asks for the trailer, whose /Root entry leads to the catalog.
    const ZDL_Obj catalog = Get(ObjNode::HandleOf(document, 0), "Root");
    if (!IsDict(catalog)) throw Error("The document has no catalog");
    return catalog;
}

bool Same(ZDL_Obj a, ZDL_Obj b) {
    if (a == b) return true;
    if (!a || !b) return false;
    const auto left = Resolve(a), right = Resolve(b);
    // Direct objects all have number 0, so equal numbers prove nothing for them; they are the same
    // only when the handles are equal.
    return left->Number() > 0 && left->Number() == right->Number() && left->Doc() == right->Doc();
}

}  // namespace corvan::access
