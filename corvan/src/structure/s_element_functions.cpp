// The flat interface of structure elements.
#include "runtime/strings.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::Value;

namespace a = corvan::access;
namespace structure = corvan::structure;

namespace {

ZDL_Obj ElementOf(const ZDL_SElement* e) {
    if (e == nullptr || e->obj == nullptr) throw Error("The structure element is null");
    if (!a::IsDict(e->obj)) throw Error("The structure element is not a dictionary");
    return e->obj;
}

ZDL_Obj KidAt(const ZDL_SElement* e, int32_t index) {
    const auto kids = structure::Kids(ElementOf(e));
    if (index < 0 || size_t(index) >= kids.size())
        throw Error("The element has no kid " + std::to_string(index) + "; it has " + std::to_string(kids.size()));
    return kids[size_t(index)];
}

/// A text entry of an element as a library string.
ZDL_Exception TextEntry(const ZDL_SElement* e, const char* key, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(a::TextAt(ElementOf(e), key).value_or(""));
    });
}

ZDL_Exception HasEntry(const ZDL_SElement* e, const char* key, bool* result) {
    return Guard([&] { Out(result, "result") = a::TextAt(ElementOf(e), key).has_value(); });
}

}  // namespace

ZDL_Exception ZDL_SElementCreate(ZDL_Obj dict, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!a::IsDict(dict)) throw Error("A structure element is a dictionary");
        out = {dict, nullptr};
    });
}
ZDL_Exception ZDL_SElementCreateFromPDFDoc(ZDL_PDFDoc doc, const char* struct_type, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string type = corvan::CStringOf(struct_type, "struct_type");
        if (type.empty()) throw Error("A structure element needs a type");
        const ZDL_Obj element = a::NewObject(*Resolve(doc), Value::Dict());
        a::Put(element, "Type", Value::Name("StructElem"));
        a::Put(element, "S", Value::Name(type));
        out = {element, nullptr};
    });
}
ZDL_Exception ZDL_SElementInsert(ZDL_SElement* e, ZDL_SElement* kid, int32_t insert_before) {
    return Guard([&] {
        if (kid == nullptr || kid->obj == nullptr) throw Error("The kid is null");
        structure::InsertElement(ElementOf(e), kid->obj, insert_before);
    });
}
ZDL_Exception ZDL_SElementCreateContentItem(ZDL_SElement* e, ZDL_PDFDoc doc, ZDL_Page page, int32_t insert_before,
                                            int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj element = ElementOf(e);
        if (a::DocOf(element) != Resolve(doc)) throw Error("The element belongs to another document");
        out = structure::AddMarkedContent(element, page, insert_before);
    });
}
ZDL_Exception ZDL_SElementIsValid(const ZDL_SElement* e, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = e != nullptr && e->obj != nullptr && a::IsDict(e->obj) && !a::NameAt(e->obj, "S").empty();
    });
}
ZDL_Exception ZDL_SElementGetType(const ZDL_SElement* e, const char** result) {
    return Guard([&] { Out(result, "result") = corvan::LendText(a::NameAt(ElementOf(e), "S")); });
}
ZDL_Exception ZDL_SElementGetNumKids(const ZDL_SElement* e, int32_t* result) {
    return Guard([&] { Out(result, "result") = int32_t(structure::Kids(ElementOf(e)).size()); });
}
ZDL_Exception ZDL_SElementIsContentItem(const ZDL_SElement* e, int32_t index, bool* result) {
    return Guard([&] { Out(result, "result") = structure::IsContentItem(KidAt(e, index)); });
}
ZDL_Exception ZDL_SElementGetAsContentItem(const ZDL_SElement* e, int32_t index, ZDL_ContentItem* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj kid = KidAt(e, index);
        if (!structure::IsContentItem(kid)) throw Error("Kid " + std::to_string(index) + " is an element");
        out = {kid, ElementOf(e)};
    });
}
ZDL_Exception ZDL_SElementGetAsStructElem(const ZDL_SElement* e, int32_t index, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj kid = KidAt(e, index);
        if (structure::IsContentItem(kid) || !a::IsDict(kid))
            throw Error("Kid " + std::to_string(index) + " is a content item");
        out = {kid, nullptr};
    });
}
ZDL_Exception ZDL_SElementGetParent(const ZDL_SElement* e, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj parent = a::Get(ElementOf(e), "P");
        const bool element = a::IsDict(parent) && a::NameAt(parent, "Type") != "StructTreeRoot";
        out = {element ? parent : nullptr, nullptr};
    });
}
ZDL_Exception ZDL_SElementGetStructTreeRoot(const ZDL_SElement* e, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = structure::Root(*a::DocOf(ElementOf(e)), false); });
}
ZDL_Exception ZDL_SElementHasTitle(const ZDL_SElement* e, bool* result) {
    return HasEntry(e, "T", result);
}
ZDL_Exception ZDL_SElementGetTitle(const ZDL_SElement* e, ZDL_UString* result) {
    return TextEntry(e, "T", result);
}
ZDL_Exception ZDL_SElementGetID(const ZDL_SElement* e, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(ElementOf(e), "ID"); });
}
ZDL_Exception ZDL_SElementHasActualText(const ZDL_SElement* e, bool* result) {
    return HasEntry(e, "ActualText", result);
}
ZDL_Exception ZDL_SElementGetActualText(const ZDL_SElement* e, ZDL_UString* result) {
    return TextEntry(e, "ActualText", result);
}
ZDL_Exception ZDL_SElementHasAlt(const ZDL_SElement* e, bool* result) {
    return HasEntry(e, "Alt", result);
}
ZDL_Exception ZDL_SElementGetAlt(const ZDL_SElement* e, ZDL_UString* result) {
    return TextEntry(e, "Alt", result);
}
ZDL_Exception ZDL_SElementGetSDFObj(const ZDL_SElement* e, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ElementOf(e); });
}
