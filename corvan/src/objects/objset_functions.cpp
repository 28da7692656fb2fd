// The flat interface of object sets.
#include "objects/objset.hpp"

#include <nlohmann/json.hpp>

#include "objects/obj.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjAddress;
using corvan::engine::ObjCursor;
using corvan::engine::Value;
using nlohmann::json;

namespace {

/// A new free-standing object of `set` holding `value`.
ZDL_Obj Create(ZDL_ObjSet set, const Value& value) {
    const auto document = Resolve(set)->values;
    return ObjNode::HandleOf(*document, document->File().CreateObject(value));
}

// Runs `make` inside the guard, so whatever it throws comes back as the returned exception, and
// the result is assigned only once `make` has succeeded.
template <class Make>
ZDL_Exception Give(ZDL_Obj* result, Make&& make) {
    return Guard([&] {
        auto& out = Out(result, "obj");
        out = make();
    });
}

// Fill calls itself once for each level, so this bounds the stack that a deeply nested text can
// use.
constexpr int kMaxJsonDepth = 256;

// A container comes back empty, whatever its members; Fill adds those afterwards.
Value ScalarOf(const json& item) {
    if (item.is_boolean()) return Value::Bool(item.get<bool>());
    if (item.is_number()) return Value::Number(item.get<double>());
    if (item.is_string()) {
        const std::string text = item.get<std::string>();
        // A leading slash marks a name and a doubled one escapes it: "/Page" gives the name Page,
        // "//Page" the text "/Page", and a lone "/" stays text because of the size test.
        if (text.size() > 1 && text[0] == '/' && text[1] != '/') return Value::Name(text.substr(1));
        return Value::TextString(text.rfind("//", 0) == 0 ? text.substr(1) : text);
    }
    if (item.is_object()) return Value::Dict();
    if (item.is_array()) return Value::Array();
    return Value::Null();
}

/// Fills the container under `cursor` with the members of `item`, level by level.
void Fill(corvan::engine::PdfFile& file, const ObjAddress& address, const json& item, int depth) {
    // The root is depth 0 and scalars count as well, so a value 256 levels below the root passes
    // and one at 257 is refused.
    if (depth > kMaxJsonDepth) throw corvan::Error("The JSON nests more than 256 levels deep");
    if (item.is_object()) {
        for (const auto& [key, member] : item.items()) {
            if (key.empty()) throw corvan::Error("A JSON key is empty, and a PDF name cannot be");
            // The member must be in place before the recursion, which visits it by its address.
            // For {"A": [1]} this puts an empty array under A, and the next level inserts 1 into
            // it.
            file.Visit(address, [&](ObjCursor& c) { c.Put(key, ScalarOf(member)); });
            ObjAddress child = address;
            child.steps.push_back({key});
            Fill(file, child, member, depth + 1);
        }
    } else if (item.is_array()) {
        int index = 0;
        for (const json& member : item) {
            // The index equals the number of elements inserted so far, so each insertion appends.
            // The step below uses the same index and then advances it.
            file.Visit(address, [&](ObjCursor& c) { c.Insert(size_t(index), ScalarOf(member)); });
            ObjAddress child = address;
            child.steps.push_back({"", index++});
            Fill(file, child, member, depth + 1);
        }
    }
}

}  // namespace

ZDL_Exception ZDL_ObjSetCreate(ZDL_ObjSet* set) {
    return Guard([&] {
        auto& out = Out(set, "set");
        auto made = std::make_shared<corvan::ObjSet>();
        // The set is registered while still empty because opening its document needs the value of
        // the set's handle.
        const ZDL_ObjSet handle = corvan::Register<ZDL_ObjSet>(made);
        try {
            made->values = corvan::Document::OpenDetached(corvan::HandleValue(handle));
        } catch (...) {
            // Without this a failed opening would leave a registered set that has no document.
            corvan::Unregister(handle);
            throw;
        }
        out = handle;
    });
}

ZDL_Exception ZDL_ObjSetDestroy(ZDL_ObjSet auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ObjSetCreateName(ZDL_ObjSet set, const char* name, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Name(corvan::CStringOf(name, "name"))); });
}

ZDL_Exception ZDL_ObjSetCreateArray(ZDL_ObjSet set, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Array()); });
}

ZDL_Exception ZDL_ObjSetCreateBool(ZDL_ObjSet set, bool value, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Bool(value)); });
}

ZDL_Exception ZDL_ObjSetCreateDict(ZDL_ObjSet set, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Dict()); });
}

ZDL_Exception ZDL_ObjSetCreateNull(ZDL_ObjSet set, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Null()); });
}

ZDL_Exception ZDL_ObjSetCreateNumber(ZDL_ObjSet set, double value, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::Number(value)); });
}

ZDL_Exception ZDL_ObjSetCreateString(ZDL_ObjSet set, ZDL_UString value, ZDL_Obj* obj) {
    return Give(obj, [&] { return Create(set, Value::TextString(corvan::TextOf(value, "value"))); });
}

ZDL_Exception ZDL_ObjSetCreateFromJson(ZDL_ObjSet set, ZDL_UString json_text, ZDL_Obj* obj) {
    return Give(obj, [&] {
        const json item = json::parse(corvan::TextOf(json_text, "json"), nullptr, false);
        // The parser was told not to throw, so malformed text shows up as a discarded value, and
        // is refused before any object is created.
        if (item.is_discarded()) throw corvan::Error("The text is not JSON");
        const auto document = Resolve(set)->values;
        corvan::engine::PdfFile& file = document->File();
        const int number = file.CreateObject(ScalarOf(item));
        // With no steps the address means the new object itself; Fill extends a copy of it by one
        // step for each level.
        ObjAddress address{number, {}, true};
        Fill(file, address, item, 0);
        return ObjNode::HandleOf(*document, number);
    });
}
