// The flat interface of content items: the marked content, objects and references that structure elements hold.
#include "page/page.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjKind;

namespace a = corvan::access;
namespace structure = corvan::structure;

namespace {

ZDL_Obj ItemOf(const ZDL_ContentItem* item) {
    if (item == nullptr || item->o == nullptr) throw Error("The content item is null");
    Resolve(item->o);
    if (item->p) Resolve(item->p);
    return item->o;
}

}  // namespace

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
