/*
 * Turns an annotation's appearance dictionary into base64 XML and back. Write walks the objects
 * down from the dictionary and adds one element for each value, following references, so the text
 * stands without its document. Store and Read do the reverse by calling each other: Store puts one
 * element into its holder, and Read goes through the children of a container. Both directions
 * count depth from 0 at the appearance itself and stop past kMaxDepth, so the nesting that Write
 * lets through is also within what Store accepts.
 */
#include "forms/xfdf_appearance.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "content/object_reading.hpp"
#include "forms/xml_entities.hpp"
#include "runtime/strings.hpp"

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

// Deeper than any appearance goes; it also ends a cycle of references.
constexpr int kMaxDepth = 32;

// Children of a dictionary or stream carry their key in KEY; those of an array are written with a
// null `key` and keep only their order. An object referred to twice is written twice.
void Write(pugi::xml_node parent, ZDL_Obj obj, const char* key, int depth) {
    if (depth > kMaxDepth) throw Error("The appearance nests too deeply to be written as XFDF");
    const ObjKind kind = a::Kind(obj);
    auto element = [&](const char* name) {
        pugi::xml_node node = parent.append_child(name);
        if (key) node.append_attribute("KEY") = key;
        return node;
    };
    switch (kind) {
        case ObjKind::Dict:
        case ObjKind::Stream: {
            pugi::xml_node node = element(kind == ObjKind::Dict ? "DICT" : "STREAM");
            std::vector<std::string> keys;
            Resolve(obj)->Visit([&](engine::ObjCursor& c) { keys = c.Keys(); });
            for (const auto& k : keys) {
                // These entries describe the stored form of the bytes, while DATA below holds them
                // decoded; if kept, they would not fit the data.
                if (kind == ObjKind::Stream && (k == "Length" || k == "Filter" || k == "DecodeParms")) continue;
                Write(node, a::Get(obj, k), k.c_str(), depth + 1);
            }
            if (kind == ObjKind::Stream) {
                std::string data;
                Resolve(obj)->Visit([&](engine::ObjCursor& c) { data = c.StreamData(true, true); });
                pugi::xml_node raw = node.append_child("DATA");
                raw.append_attribute("MODE") = "RAW";
                raw.append_attribute("ENCODING") = "HEX";
                raw.text() = Hex(data).c_str();
            }
            return;
        }
        case ObjKind::Array: {
            pugi::xml_node node = element("ARRAY");
            for (int i = 0, n = a::Size(obj); i < n; ++i) Write(node, a::At(obj, i), nullptr, depth + 1);
            return;
        }
        case ObjKind::Name:
            element("NAME").append_attribute("VAL") = a::Name(obj).c_str();
            return;
        case ObjKind::String:
            // Hex, because a string may hold bytes that XML text cannot carry.
            element("STRING").append_attribute("VAL") = Hex(a::Bytes(obj).value_or("")).c_str();
            return;
        case ObjKind::Number: {
            const double n = *a::Number(obj);
            char text[32];
            // 3 gives INT with "3", and 0.5 gives FIXED with "0.500000".
            std::snprintf(text, sizeof text, std::trunc(n) == n ? "%.0f" : "%.6f", n);
            element(std::trunc(n) == n ? "INT" : "FIXED").append_attribute("VAL") = text;
            return;
        }
        case ObjKind::Bool:
            element("BOOL").append_attribute("VAL") = *a::Bool(obj) ? "true" : "false";
            return;
        default:
            element("NULL");
    }
}

/// The value of a leaf element, or nothing for a container.
std::optional<Value> Leaf(pugi::xml_node node) {
    // A missing VAL reads as empty text: an empty name, false for BOOL, and an error for INT or
    // FIXED.
    const std::string name = node.name();
    const std::string val = node.attribute("VAL").as_string();
    if (name == "NAME") return Value::Name(val);
    if (name == "STRING") return Value::String(FromHex(val, "The XFDF appearance's string"));
    if (name == "INT" || name == "FIXED") {
        char* end = nullptr;
        const double n = std::strtod(val.c_str(), &end);
        // Empty text leaves `end` at the start, "12x" leaves it on the x, and "inf" parses but is
        // not finite: all three are refused.
        if (end == val.c_str() || *end != '\0' || !std::isfinite(n))
            throw Error("The XFDF appearance holds a bad number");
        return Value::Number(n);
    }
    if (name == "BOOL") return Value::Bool(val == "true");
    if (name == "NULL") return Value::Null();
    return std::nullopt;
}

void Read(Document& document, ZDL_Obj holder, pugi::xml_node node, int depth);

/// Stores the element `node` under `key` of the dictionary `holder`, or at the end of the array `holder`.
void Store(Document& document, ZDL_Obj holder, const std::string& key, pugi::xml_node node, int depth) {
    if (depth > kMaxDepth) throw Error("The XFDF appearance nests too deeply");
    const bool array = a::IsArray(holder);
    auto put = [&](const Value& value) { array ? a::Append(holder, value) : a::Put(holder, key, value); };
    const std::string name = node.name();
    if (auto leaf = Leaf(node)) return put(*leaf);
    if (name == "STREAM") {
        // A stream has to be an indirect object, so it is made on its own and filled, and the
        // holder gets a reference to it.
        const ZDL_Obj stream = a::NewObject(document, Value::Dict());
        Read(document, stream, node, depth + 1);
        const std::string data = FromHex(node.child("DATA").text().get(), "The XFDF appearance's data");
        // The data came decoded: it is stored compressed, as the appearances drawn here are.
        content::StoreCompressed(document, a::NumberOf(stream), data);
        return put(Value::Reference(a::NumberOf(stream)));
    }
    if (name != "DICT" && name != "ARRAY") throw Error("The XFDF appearance holds an unknown element <" + name + ">");
    // The empty container goes into the holder first and is fetched back, so that Read fills the
    // one in the document. In an array it is the last element, just appended.
    put(name == "DICT" ? Value::Dict() : Value::Array());
    const ZDL_Obj made = array ? a::At(holder, a::Size(holder) - 1) : a::Get(holder, key);
    Read(document, made, node, depth + 1);
}

void Read(Document& document, ZDL_Obj holder, pugi::xml_node node, int depth) {
    for (pugi::xml_node child : node.children()) {
        // Text between elements is no entry, and DATA belongs to the stream, where Store reads it.
        if (child.type() != pugi::node_element || std::string(child.name()) == "DATA") continue;
        const std::string key = child.attribute("KEY").as_string();
        if (!a::IsArray(holder) && key.empty()) throw Error("An entry of the XFDF appearance has no KEY");
        Store(document, holder, key, child, depth);
    }
}

}  // namespace

std::string EncodeAppearance(ZDL_Obj ap) {
    pugi::xml_document doc;
    Write(doc, ap, "AP", 0);
    std::ostringstream xml;
    doc.save(xml, "", pugi::format_raw | pugi::format_no_declaration);
    return Base64(xml.str());
}

void DecodeAppearance(Document& document, ZDL_Obj annot, const std::string& base64) {
    const std::string xml = FromBase64(base64, "The XFDF appearance");
    pugi::xml_document doc;
    RequireOwnEntities(xml, "The XFDF appearance");
    if (!doc.load_buffer(xml.data(), xml.size())) throw Error("The XFDF appearance is not well-formed XML");
    const pugi::xml_node root = doc.document_element();
    // The root's KEY is not looked at, since the entry goes under /AP in any case.
    if (std::string(root.name()) != "DICT") throw Error("The XFDF appearance is no dictionary");
    Store(document, annot, "AP", root, 0);
}

}  // namespace corvan::forms
