// The flat interface of objects.
#include <optional>
#include <vector>

#include "corvan/objects.h"
#include "objects/dict_iterator.hpp"
#include "objects/obj.hpp"
#include "runtime/strings.hpp"

using corvan::DictIterator;
using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

/// Reads something of the object into `out`.
template <class T, class Read>
ZDL_Exception Query(ZDL_Obj o, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        T value{};
        Resolve(o)->Visit([&](ObjCursor& cursor) { value = read(cursor); });
        out = value;
    });
}

ZDL_Exception IsKind(ZDL_Obj o, bool* result, ObjKind kind) {
    return Query(o, result, [&](ObjCursor& c) { return c.Kind() == kind; });
}

ZDL_Exception ReplaceWith(ZDL_Obj o, const Value& value) {
    return Guard([&] { Resolve(o)->Visit([&](ObjCursor& c) { c.Replace(value); }); });
}

std::string KeyOf(const char* key) {
    return corvan::CStringOf(key, "key");
}
std::string BytesOf(ZDL_RawString value) {
    if (value.data == nullptr && value.size != 0) throw corvan::Error("The string is null");
    return std::string(value.data ? value.data : "", value.size);
}

Value MatrixOf(const ZDL_Matrix2D* mtx) {
    if (mtx == nullptr) throw corvan::Error("The matrix \"mtx\" is null");
    return Value::Numbers({mtx->m_a, mtx->m_b, mtx->m_c, mtx->m_d, mtx->m_h, mtx->m_v});
}

/// How an indirect object is kept; a direct one and the trailer are kept with what holds them.
std::optional<corvan::engine::StoredObject> StoredOf(ZDL_Obj o) {
    const auto node = Resolve(o);
    node->Address();  // an erased element names nothing
    if (node->Number() == 0) return std::nullopt;
    return node->Doc()->File().Stored(node->Number());
}

/// A new iterator over the dictionary `o`, on the entry under `key` (the first when empty).
ZDL_DictIterator IteratorAt(ZDL_Obj o, const std::string& key) {
    return corvan::Register<ZDL_DictIterator>(std::make_shared<DictIterator>(Resolve(o), key));
}

/// Puts `value` under `key` and gives the handle of what is there now.
ZDL_Obj Put(ZDL_Obj o, const char* key, const Value& value) {
    const std::string name = KeyOf(key);
    const auto node = Resolve(o);
    node->Visit([&](ObjCursor& c) { c.Put(name, value); });
    return ObjNode::ChildOf(node, {name});
}

/// Inserts with `store` at `pos`, or at the end without one, and gives the new element's handle.
template <class Store>
ZDL_Obj InsertWith(ZDL_Obj o, std::optional<uint64_t> pos, Store&& store) {
    const auto node = Resolve(o);
    size_t index = 0;
    node->Visit([&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Array) throw corvan::Error("The object is not an array");
        index = size_t(pos.value_or(c.Size()));
        store(c, index);  // refuses an index beyond the end
    });
    node->Shift(int(index), 1);
    return ObjNode::ChildOf(node, {"", int(index)});
}

ZDL_Obj Insert(ZDL_Obj o, std::optional<uint64_t> pos, const Value& value) {
    return InsertWith(o, pos, [&](ObjCursor& c, size_t index) { c.Insert(index, value); });
}

ZDL_Obj InsertCopyOf(ZDL_Obj o, std::optional<uint64_t> pos, ZDL_Obj input_obj) {
    const auto node = Resolve(o), source = Resolve(input_obj);
    size_t index = 0;
    // One visit of both, since the file's mutex is not recursive.
    node->Visit(*source, [&](ObjCursor& c, ObjCursor& s) {
        if (c.Kind() != ObjKind::Array) throw corvan::Error("The object is not an array");
        index = size_t(pos.value_or(c.Size()));
        c.InsertCopy(index, s);  // refuses an index beyond the end
    });
    node->Shift(int(index), 1);
    return ObjNode::ChildOf(node, {"", int(index)});
}

ZDL_Obj Indirect(ZDL_PDFDoc doc, const Value& value) {
    const auto document = Resolve(doc);
    return ObjNode::HandleOf(*document, document->File().CreateObject(value));
}

/// Gives the handle that `make` returns to the caller.
template <class Make>
ZDL_Exception Give(ZDL_Obj* result, Make&& make) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = make();
    });
}

}  // namespace

ZDL_Exception ZDL_ObjGetType(ZDL_Obj o, ZDL_ObjType* result) {
    return Query(o, result, [](ObjCursor& c) { return ZDL_ObjType(c.Kind()); });
}

ZDL_Exception ZDL_ObjGetDoc(ZDL_Obj o, ZDL_SDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(o);
        out = node->Detached() ? nullptr : node->Doc()->Handle();
    });
}

ZDL_Exception ZDL_ObjIsEqual(ZDL_Obj o, ZDL_Obj to, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto a = Resolve(o), b = Resolve(to);
        bool equal = false;
        if (a->Doc() == b->Doc()) a->Visit(*b, [&](ObjCursor& x, ObjCursor& y) { equal = x.Equals(y); });
        out = equal;
    });
}

ZDL_Exception ZDL_ObjIsBool(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Bool);
}
ZDL_Exception ZDL_ObjGetBool(ZDL_Obj o, bool* result) {
    return Query(o, result, [](ObjCursor& c) { return c.Bool(); });
}
ZDL_Exception ZDL_ObjSetBool(ZDL_Obj o, bool b) {
    return ReplaceWith(o, Value::Bool(b));
}

ZDL_Exception ZDL_ObjIsNumber(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Number);
}
ZDL_Exception ZDL_ObjGetNumber(ZDL_Obj o, double* result) {
    return Query(o, result, [](ObjCursor& c) { return c.Number(); });
}
ZDL_Exception ZDL_ObjSetNumber(ZDL_Obj o, double n) {
    return ReplaceWith(o, Value::Number(n));
}

ZDL_Exception ZDL_ObjIsNull(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Null);
}
ZDL_Exception ZDL_ObjIsString(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::String);
}

ZDL_Exception ZDL_ObjSetString(ZDL_Obj o, ZDL_RawString value) {
    return Guard([&] { Resolve(o)->Visit([&](ObjCursor& c) { c.Replace(Value::String(BytesOf(value))); }); });
}

ZDL_Exception ZDL_ObjSetUString(ZDL_Obj o, ZDL_UString value) {
    return Guard([&] {
        const std::string text = corvan::TextOf(value, "value");
        Resolve(o)->Visit([&](ObjCursor& c) { c.Replace(Value::TextString(text)); });
    });
}

ZDL_Exception ZDL_ObjIsName(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Name);
}
ZDL_Exception ZDL_ObjGetName(ZDL_Obj o, const char** result) {
    return Query(o, result, [](ObjCursor& c) { return corvan::LendText(c.Name()); });
}
ZDL_Exception ZDL_ObjSetName(ZDL_Obj o, const char* name) {
    return Guard([&] {
        const std::string text = corvan::CStringOf(name, "name");
        Resolve(o)->Visit([&](ObjCursor& c) { c.Replace(Value::Name(text)); });
    });
}

ZDL_Exception ZDL_ObjIsIndirect(ZDL_Obj o, bool* result) {
    return Query(o, result, [](ObjCursor& c) { return c.IsIndirect(); });
}

ZDL_Exception ZDL_ObjGetObjNum(ZDL_Obj o, uint32_t* result) {
    return Guard([&] { Out(result, "result") = uint32_t(Resolve(o)->Number()); });
}

ZDL_Exception ZDL_ObjGetGenNum(ZDL_Obj o, uint16_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(o);
        out = node->Number() ? uint16_t(node->Doc()->File().Generation(node->Number())) : 0;
    });
}

ZDL_Exception ZDL_ObjGetOffset(ZDL_Obj o, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto stored = StoredOf(o);
        out = stored ? uint64_t(stored->offset) : 0;
    });
}

ZDL_Exception ZDL_ObjIsFree(ZDL_Obj o, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto stored = StoredOf(o);
        out = stored && !stored->in_use;
    });
}

ZDL_Exception ZDL_ObjSetMark(ZDL_Obj o, bool mark) {
    return Guard([&] {
        const auto node = Resolve(o);
        node->Address();
        node->SetMark(mark);
    });
}

ZDL_Exception ZDL_ObjIsMarked(ZDL_Obj o, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(o);
        node->Address();
        out = node->Marked();
    });
}

ZDL_Exception ZDL_ObjIsLoaded(ZDL_Obj o, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto stored = StoredOf(o);
        out = !stored || stored->loaded;
    });
}

ZDL_Exception ZDL_ObjIsContainer(ZDL_Obj o, bool* result) {
    return Query(o, result, [](ObjCursor& c) {
        const ObjKind kind = c.Kind();
        return kind == ObjKind::Array || kind == ObjKind::Dict || kind == ObjKind::Stream;
    });
}

ZDL_Exception ZDL_ObjSize(ZDL_Obj o, uint64_t* result) {
    return Query(o, result, [](ObjCursor& c) {
        const ObjKind kind = c.Kind();
        return kind == ObjKind::Array || kind == ObjKind::Dict || kind == ObjKind::Stream ? uint64_t(c.Size()) : 0;
    });
}

ZDL_Exception ZDL_ObjIsDict(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Dict);
}
ZDL_Exception ZDL_ObjIsArray(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Array);
}
ZDL_Exception ZDL_ObjIsStream(ZDL_Obj o, bool* result) {
    return IsKind(o, result, ObjKind::Stream);
}

ZDL_Exception ZDL_ObjGetAsPDFText(ZDL_Obj o, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string text;
        Resolve(o)->Visit([&](ObjCursor& c) { text = c.Kind() == ObjKind::String ? c.Text() : c.PdfText(); });
        out = corvan::NewUString(std::move(text));
    });
}

ZDL_Exception ZDL_ObjGetDictIterator(ZDL_Obj o, ZDL_DictIterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = IteratorAt(o, "");
    });
}

ZDL_Exception ZDL_ObjFind(ZDL_Obj o, const char* key, ZDL_DictIterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string name = KeyOf(key);
        if (name.empty()) throw corvan::Error("A dictionary key must not be empty");
        out = IteratorAt(o, name);
    });
}

ZDL_Exception ZDL_ObjGet(ZDL_Obj o, const char* key, ZDL_DictIterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string name = KeyOf(key);
        const auto node = Resolve(o);
        bool present = false;
        node->Visit([&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Dict && c.Kind() != ObjKind::Stream)
                throw corvan::Error("The object is not a dictionary");
            present = !name.empty() && c.ChildAt({name});
        });
        if (!present) throw corvan::Error("The dictionary has no key \"" + name + "\"");
        out = IteratorAt(o, name);
    });
}

ZDL_Exception ZDL_ObjFindObj(ZDL_Obj o, const char* key, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string name = KeyOf(key);
        const auto node = Resolve(o);
        node->Visit([&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Dict && c.Kind() != ObjKind::Stream)
                throw corvan::Error("The object is not a dictionary");
        });
        out = ObjNode::ChildOf(node, {name});
    });
}

ZDL_Exception ZDL_ObjPutName(ZDL_Obj o, const char* key, const char* name, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Name(corvan::CStringOf(name, "name"))); });
}

ZDL_Exception ZDL_ObjPutArray(ZDL_Obj o, const char* key, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Array()); });
}

ZDL_Exception ZDL_ObjPutBool(ZDL_Obj o, const char* key, bool value, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Bool(value)); });
}

ZDL_Exception ZDL_ObjPutDict(ZDL_Obj o, const char* key, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Dict()); });
}

ZDL_Exception ZDL_ObjPutNumber(ZDL_Obj o, const char* key, double value, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Number(value)); });
}

ZDL_Exception ZDL_ObjPutString(ZDL_Obj o, const char* key, ZDL_RawString value, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::String(BytesOf(value))); });
}

ZDL_Exception ZDL_ObjPutText(ZDL_Obj o, const char* key, ZDL_UString t, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::TextString(corvan::TextOf(t, "t"))); });
}

ZDL_Exception ZDL_ObjPutNull(ZDL_Obj o, const char* key) {
    return Guard([&] { Put(o, key, Value::Null()); });
}

ZDL_Exception ZDL_ObjPut(ZDL_Obj o, const char* key, ZDL_Obj input_obj, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string name = KeyOf(key);
        const auto node = Resolve(o), source = Resolve(input_obj);
        node->Visit(*source, [&](ObjCursor& target, ObjCursor& value) { target.PutCopy(name, value); });
        out = ObjNode::ChildOf(node, {name});
    });
}

ZDL_Exception ZDL_ObjPutRect(ZDL_Obj o, const char* key, double x1, double y1, double x2, double y2, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, Value::Numbers({x1, y1, x2, y2})); });
}

ZDL_Exception ZDL_ObjPutMatrix(ZDL_Obj o, const char* key, const ZDL_Matrix2D* mtx, ZDL_Obj* result) {
    return Give(result, [&] { return Put(o, key, MatrixOf(mtx)); });
}

ZDL_Exception ZDL_ObjErase(ZDL_Obj o, ZDL_DictIterator pos) {
    return Guard([&] {
        const auto node = Resolve(o);
        const auto iterator = Resolve(pos);
        std::lock_guard lock(iterator->Mutex());
        if (iterator->Tree()) throw corvan::Error("The iterator walks a tree: erase its entries through the tree");
        if (iterator->Dict() != node) throw corvan::Error("The iterator walks another dictionary");
        const std::string key = iterator->Key().bytes;
        node->Visit([&](ObjCursor& c) { c.Erase(key); });
    });
}

ZDL_Exception ZDL_ObjRename(ZDL_Obj o, const char* old_key, const char* new_key, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string from = corvan::CStringOf(old_key, "old_key"), to = corvan::CStringOf(new_key, "new_key");
        const auto node = Resolve(o);
        bool renamed = false;
        node->Visit([&](ObjCursor& c) { renamed = c.Rename(from, to); });
        if (renamed && from != to) node->Rename(from, to);
        out = renamed;
    });
}

ZDL_Exception ZDL_ObjEraseFromKey(ZDL_Obj o, const char* key) {
    return Guard([&] {
        const std::string name = KeyOf(key);
        Resolve(o)->Visit([&](ObjCursor& c) { c.Erase(name); });
    });
}

ZDL_Exception ZDL_ObjGetAt(ZDL_Obj o, uint64_t index, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(o);
        node->Visit([&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Array) throw corvan::Error("The object is not an array");
            if (index >= c.Size())
                throw corvan::Error("The index " + std::to_string(index) + " is beyond the array's end");
        });
        out = ObjNode::ChildOf(node, {"", int(index)});
    });
}

ZDL_Exception ZDL_ObjInsertName(ZDL_Obj o, uint64_t pos, const char* name, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Name(corvan::CStringOf(name, "name"))); });
}

ZDL_Exception ZDL_ObjInsertArray(ZDL_Obj o, uint64_t pos, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Array()); });
}

ZDL_Exception ZDL_ObjInsertBool(ZDL_Obj o, uint64_t pos, bool value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Bool(value)); });
}

ZDL_Exception ZDL_ObjInsertDict(ZDL_Obj o, uint64_t pos, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Dict()); });
}

ZDL_Exception ZDL_ObjInsertNumber(ZDL_Obj o, uint64_t pos, double value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Number(value)); });
}

ZDL_Exception ZDL_ObjInsertString(ZDL_Obj o, uint64_t pos, ZDL_RawString value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::String(BytesOf(value))); });
}

ZDL_Exception ZDL_ObjInsertText(ZDL_Obj o, uint64_t pos, ZDL_UString t, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::TextString(corvan::TextOf(t, "t"))); });
}

ZDL_Exception ZDL_ObjInsertNull(ZDL_Obj o, uint64_t pos, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Null()); });
}

ZDL_Exception ZDL_ObjInsert(ZDL_Obj o, uint64_t pos, ZDL_Obj input_obj, ZDL_Obj* result) {
    return Give(result, [&] { return InsertCopyOf(o, pos, input_obj); });
}

ZDL_Exception ZDL_ObjInsertRect(ZDL_Obj o, uint64_t pos, double x1, double y1, double x2, double y2, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, Value::Numbers({x1, y1, x2, y2})); });
}

ZDL_Exception ZDL_ObjInsertMatrix(ZDL_Obj o, uint64_t pos, const ZDL_Matrix2D* mtx, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, pos, MatrixOf(mtx)); });
}

ZDL_Exception ZDL_ObjPushBackName(ZDL_Obj o, const char* name, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Name(corvan::CStringOf(name, "name"))); });
}

ZDL_Exception ZDL_ObjPushBackArray(ZDL_Obj o, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Array()); });
}

ZDL_Exception ZDL_ObjPushBackBool(ZDL_Obj o, bool value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Bool(value)); });
}

ZDL_Exception ZDL_ObjPushBackDict(ZDL_Obj o, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Dict()); });
}

ZDL_Exception ZDL_ObjPushBackNumber(ZDL_Obj o, double value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Number(value)); });
}

ZDL_Exception ZDL_ObjPushBackString(ZDL_Obj o, ZDL_RawString value, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::String(BytesOf(value))); });
}

ZDL_Exception ZDL_ObjPushBackText(ZDL_Obj o, ZDL_UString t, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::TextString(corvan::TextOf(t, "t"))); });
}

ZDL_Exception ZDL_ObjPushBackNull(ZDL_Obj o, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Null()); });
}

ZDL_Exception ZDL_ObjPushBack(ZDL_Obj o, ZDL_Obj input_obj, ZDL_Obj* result) {
    return Give(result, [&] { return InsertCopyOf(o, std::nullopt, input_obj); });
}

ZDL_Exception ZDL_ObjPushBackRect(ZDL_Obj o, double x1, double y1, double x2, double y2, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, Value::Numbers({x1, y1, x2, y2})); });
}

ZDL_Exception ZDL_ObjPushBackMatrix(ZDL_Obj o, const ZDL_Matrix2D* mtx, ZDL_Obj* result) {
    return Give(result, [&] { return Insert(o, std::nullopt, MatrixOf(mtx)); });
}

ZDL_Exception ZDL_ObjEraseAt(ZDL_Obj o, uint64_t pos) {
    return Guard([&] {
        const auto node = Resolve(o);
        node->Visit([&](ObjCursor& c) { c.EraseAt(pos); });
        node->Shift(int(pos), -1);
    });
}

ZDL_Exception ZDL_PDFDocGetTrailer(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjNode::HandleOf(*Resolve(doc), 0); });
}

ZDL_Exception ZDL_PDFDocGetRoot(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const auto trailer = Resolve(ObjNode::HandleOf(*document, 0));
        out = ObjNode::ChildOf(trailer, {"Root"});
    });
}

ZDL_Exception ZDL_PDFDocCreateIndirectName(ZDL_PDFDoc doc, const char* name, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Name(corvan::CStringOf(name, "name"))); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectArray(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Array()); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectBool(ZDL_PDFDoc doc, bool value, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Bool(value)); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectDict(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Dict()); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectNull(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Null()); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectNumber(ZDL_PDFDoc doc, double value, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::Number(value)); });
}

ZDL_Exception ZDL_PDFDocCreateIndirectStringFromUString(ZDL_PDFDoc doc, ZDL_UString str, ZDL_Obj* result) {
    return Give(result, [&] { return Indirect(doc, Value::TextString(corvan::TextOf(str, "str"))); });
}
