// The flat interface of the logical structure.
#include "content/element.hpp"
#include "corvan/structure.h"
#include "engine/trees.hpp"
#include "objects/node_access.hpp"
#include "objects/trees.hpp"
#include "page/page.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjKind;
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

ZDL_Obj ItemOf(const ZDL_ContentItem* item) {
    if (item == nullptr || item->o == nullptr) throw Error("The content item is null");
    Resolve(item->o);
    if (item->p) Resolve(item->p);
    return item->o;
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

ZDL_Obj RootOf(ZDL_STree tree) {
    const ZDL_Obj root = ObjOf(tree);
    if (!a::IsDict(root)) throw Error("The structure tree root is not a dictionary");
    return root;
}

template <class Handle>
ZDL_Exception MapCreate(ZDL_Obj dict, Handle* result) {
    return corvan::Answer(result, [&] {
        if (!a::IsDict(dict)) throw Error("The object is not a dictionary");
        return HandleFor<Handle>(dict);
    });
}

template <class Handle>
ZDL_Exception SameHandle(Handle from, Handle* result) {
    return corvan::Answer(result, [&] {
        ObjOf(from);
        return from;
    });
}

template <class Handle>
ZDL_Exception IsDictHandle(Handle handle, bool* result) {
    return Guard([&] { Out(result, "result") = handle != nullptr && a::IsDict(ObjOf(handle)); });
}

template <class Handle>
ZDL_Exception SDFObj(Handle handle, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjOf(handle); });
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

ZDL_Exception ZDL_STreeCreate(ZDL_Obj struct_dict, ZDL_STree* result) {
    return MapCreate(struct_dict, result);
}

ZDL_Exception ZDL_STreeCreateFromPDFDoc(ZDL_PDFDoc doc, ZDL_STree* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = HandleFor<ZDL_STree>(structure::Root(*Resolve(doc), true));
    });
}

ZDL_Exception ZDL_STreeInsert(ZDL_STree tree, ZDL_SElement* kid, int32_t insert_before) {
    return Guard([&] {
        if (kid == nullptr || kid->obj == nullptr) throw Error("The kid is null");
        structure::InsertElement(RootOf(tree), kid->obj, insert_before);
    });
}

ZDL_Exception ZDL_STreeCopy(ZDL_STree c, ZDL_STree* result) {
    return SameHandle(c, result);
}

ZDL_Exception ZDL_STreeIsValid(ZDL_STree tree, bool* result) {
    return IsDictHandle(tree, result);
}

ZDL_Exception ZDL_STreeGetNumKids(ZDL_STree tree, int32_t* result) {
    return Guard([&] { Out(result, "result") = int32_t(structure::Kids(RootOf(tree)).size()); });
}

ZDL_Exception ZDL_STreeGetKid(ZDL_STree tree, int32_t index, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto kids = structure::Kids(RootOf(tree));
        if (index < 0 || size_t(index) >= kids.size())
            throw Error("The tree has no kid " + std::to_string(index) + "; it has " + std::to_string(kids.size()));
        out = {kids[size_t(index)], nullptr};
    });
}

ZDL_Exception ZDL_STreeGetRoleMap(ZDL_STree tree, ZDL_RoleMap* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj map = a::Get(RootOf(tree), "RoleMap");
        out = a::IsDict(map) ? HandleFor<ZDL_RoleMap>(map) : nullptr;
    });
}

ZDL_Exception ZDL_STreeGetClassMap(ZDL_STree tree, ZDL_ClassMap* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj map = a::Get(RootOf(tree), "ClassMap");
        out = a::IsDict(map) ? HandleFor<ZDL_ClassMap>(map) : nullptr;
    });
}

ZDL_Exception ZDL_STreeGetSDFObj(ZDL_STree tree, ZDL_Obj* result) {
    return SDFObj(tree, result);
}

ZDL_Exception ZDL_PDFDocGetStructTree(ZDL_PDFDoc doc, ZDL_STree* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj root = structure::Root(*Resolve(doc), false);
        out = root ? HandleFor<ZDL_STree>(root) : nullptr;
    });
}

ZDL_Exception ZDL_PDFDocIsTagged(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = a::Bool(a::Get(a::Get(a::Catalog(*Resolve(doc)), "MarkInfo"), "Marked")).value_or(false);
    });
}

ZDL_Exception ZDL_RoleMapCreate(ZDL_Obj dict, ZDL_RoleMap* result) {
    return MapCreate(dict, result);
}

ZDL_Exception ZDL_RoleMapCopy(ZDL_RoleMap p, ZDL_RoleMap* result) {
    return SameHandle(p, result);
}

ZDL_Exception ZDL_RoleMapIsValid(ZDL_RoleMap map, bool* result) {
    return IsDictHandle(map, result);
}

ZDL_Exception ZDL_RoleMapGetDirectMap(ZDL_RoleMap map, const char* type, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string name = corvan::CStringOf(type, "type");
        const ZDL_Obj dict = ObjOf(map);
        if (!a::IsDict(dict)) throw Error("The role map is not a dictionary");
        out = corvan::LendText(a::NameAt(dict, name));
    });
}

ZDL_Exception ZDL_RoleMapGetSDFObj(ZDL_RoleMap map, ZDL_Obj* result) {
    return SDFObj(map, result);
}

ZDL_Exception ZDL_ClassMapCreate(ZDL_Obj dict, ZDL_ClassMap* result) {
    return MapCreate(dict, result);
}

ZDL_Exception ZDL_ClassMapCopy(ZDL_ClassMap p, ZDL_ClassMap* result) {
    return SameHandle(p, result);
}

ZDL_Exception ZDL_ClassMapIsValid(ZDL_ClassMap map, bool* result) {
    return IsDictHandle(map, result);
}

ZDL_Exception ZDL_ClassMapGetSDFObj(ZDL_ClassMap map, ZDL_Obj* result) {
    return SDFObj(map, result);
}

ZDL_Exception ZDL_AttrObjCreate(ZDL_Obj dict, ZDL_AttrObj* result) {
    return MapCreate(dict, result);
}

ZDL_Exception ZDL_AttrObjCopy(ZDL_AttrObj a, ZDL_AttrObj* result) {
    return SameHandle(a, result);
}

ZDL_Exception ZDL_AttrObjGetOwner(ZDL_AttrObj obj, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj dict = ObjOf(obj);
        if (!a::IsDict(dict)) throw Error("The attribute object is not a dictionary");
        out = corvan::LendText(a::NameAt(dict, "O"));
    });
}

ZDL_Exception ZDL_AttrObjGetSDFObj(ZDL_AttrObj obj, ZDL_Obj* result) {
    return SDFObj(obj, result);
}

ZDL_Exception ZDL_ContentItemCopy(const ZDL_ContentItem* c, ZDL_ContentItem* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        ItemOf(c);
        out = *c;
    });
}

ZDL_Exception ZDL_ContentItemGetType(const ZDL_ContentItem* item, ZDL_ContentItemType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj o = ItemOf(item);
        const std::string type = a::NameAt(o, "Type");
        out = a::Kind(o) == ObjKind::Number ? ZDL_ContentItemType_MCID
              : type == "MCR"               ? ZDL_ContentItemType_MCR
              : type == "OBJR"              ? ZDL_ContentItemType_OBJR
                                            : ZDL_ContentItemType_Unknown;
    });
}

ZDL_Exception ZDL_ContentItemGetParent(ZDL_ContentItem* item, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        ItemOf(item);
        out = {item->p, nullptr};
    });
}

ZDL_Exception ZDL_ContentItemGetPage(ZDL_ContentItem* item, ZDL_Page* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        ZDL_Obj page = a::Get(ItemOf(item), "Pg");
        a::Visited seen;
        for (ZDL_Obj up = item->p; !page && a::IsDict(up) && seen.First(up); up = a::Get(up, "P"))
            page = a::Get(up, "Pg");
        out = nullptr;
        const int number = a::NumberOf(page);
        if (number > 0 && a::IsDict(page)) out = corvan::Page::HandleOfObject(*a::DocOf(page), number);
    });
}

ZDL_Exception ZDL_ContentItemGetSDFObj(const ZDL_ContentItem* item, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ItemOf(item); });
}

ZDL_Exception ZDL_ContentItemGetMCID(const ZDL_ContentItem* item, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj o = ItemOf(item);
        auto number = a::Number(o);
        if (!number) number = a::NumberAt(o, "MCID");
        out = number ? int32_t(*number) : -1;
    });
}

ZDL_Exception ZDL_ContentItemGetContainingStm(const ZDL_ContentItem* item, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(ItemOf(item), "Stm"); });
}

ZDL_Exception ZDL_ContentItemGetStmOwner(const ZDL_ContentItem* item, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(ItemOf(item), "StmOwn"); });
}

ZDL_Exception ZDL_ContentItemGetRefObj(const ZDL_ContentItem* item, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(ItemOf(item), "Obj"); });
}

ZDL_Exception ZDL_ElementGetParentStructElement(ZDL_Element e, ZDL_SElement* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = {nullptr, nullptr};
        const auto element = Resolve(e);
        int mcid = -1, parents = -1;
        {
            std::lock_guard lock(element->mutex);
            mcid = element->mcid;
            parents = element->struct_parents;
        }
        if (mcid < 0 || parents < 0) return;
        const auto document = corvan::content::DocumentOf(*element);
        const ZDL_Obj root = corvan::structure::Root(*document, false);
        const ZDL_Obj tree = root ? a::Get(root, "ParentTree") : nullptr;
        if (!a::IsDict(tree)) return;
        const auto found = corvan::engine::TreeFind(document->File(), Resolve(tree)->Address(),
                                                    corvan::engine::TreeKind::Numbers, {{}, parents});
        if (!found) return;
        const ZDL_Obj list = corvan::HandleAt(*document, *found);
        if (!a::IsArray(list) || mcid >= a::Size(list)) return;
        const ZDL_Obj parent = a::At(list, mcid);
        if (a::IsDict(parent)) out = {parent, nullptr};
    });
}
