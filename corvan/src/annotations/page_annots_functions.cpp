// The flat interface of a page's list of annotations, /Annots.
#include "annotations/annot.hpp"
#include "page/page.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

/// The page's dictionary.
corvan::annotations::Entries PageDict(const corvan::Page& page) {
    return corvan::annotations::Entries(Resolve(corvan::ObjNode::HandleOf(*page.Doc(), page.ObjectNumber())));
}

/// The page's /Annots array, made when `create` and there is none.
std::shared_ptr<corvan::ObjNode> AnnotsOf(const corvan::Page& page, bool create) {
    const auto dict = PageDict(page);
    if (dict.Kind("Annots") != ObjKind::Array) {
        if (!create) return nullptr;
        dict.Put("Annots", Value::Array());
    }
    return Resolve(dict.Child("Annots"));
}

size_t CountOf(const std::shared_ptr<corvan::ObjNode>& annots) {
    size_t size = 0;
    if (annots) annots->Visit([&](ObjCursor& c) { size = c.Size(); });
    return size;
}

/// The index at which the array lists the annotation's dictionary, if it does.
std::optional<size_t> IndexOf(const std::shared_ptr<corvan::ObjNode>& annots, const Annot& annot) {
    const size_t count = CountOf(annots);
    for (size_t i = 0; i < count; ++i) {
        const ZDL_Obj element = corvan::ObjNode::ChildOf(annots, {"", int(i)});
        if (element && Resolve(element) == annot.Node()) return i;
    }
    return std::nullopt;
}

void Insert(ZDL_Page page, std::optional<uint32_t> pos, ZDL_Annot annot) {
    const auto p = Resolve(page);
    const auto a = Resolve(annot);
    if (a->Doc() != p->Doc()) throw Error("The annotation belongs to another document");
    if (a->Node()->Number() <= 0) throw Error("Only an indirect annotation dictionary can be put on a page");
    const auto annots = AnnotsOf(*p, true);
    if (IndexOf(annots, *a)) throw Error("The page lists the annotation already");
    const size_t count = CountOf(annots);
    const size_t index = pos.value_or(uint32_t(count));
    if (index > count) {
        throw Error("Position " + std::to_string(index) + " is beyond the page's " + std::to_string(count) +
                    " annotations");
    }
    annots->Visit([&](ObjCursor& c) { c.Insert(index, Value::Reference(a->Node()->Number())); });
    annots->Shift(int(index), 1);
    a->Put("P", Value::Reference(p->ObjectNumber()));
}

void RemoveAt(const corvan::Page& page, const std::shared_ptr<corvan::ObjNode>& annots, size_t index) {
    const ZDL_Obj element = corvan::ObjNode::ChildOf(annots, {"", int(index)});
    std::shared_ptr<corvan::ObjNode> removed = element ? Resolve(element) : nullptr;
    annots->Visit([&](ObjCursor& c) { c.EraseAt(index); });
    annots->Shift(int(index), -1);
    // Its /P named this page; it now is on none.
    if (removed && removed->Number() > 0) {
        const corvan::annotations::Entries dict(removed);
        const ZDL_Obj parent = dict.Child("P");
        if (parent && Resolve(parent)->Number() == page.ObjectNumber()) dict.Erase("P");
    }
}

}  // namespace

ZDL_Exception ZDL_PageGetAnnot(ZDL_Page page, uint32_t index, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto annots = AnnotsOf(*Resolve(page), false);
        const size_t count = CountOf(annots);
        if (index >= count) {
            throw Error("Index " + std::to_string(index) + " is beyond the page's " + std::to_string(count) +
                        " annotations");
        }
        const ZDL_Obj element = corvan::ObjNode::ChildOf(annots, {"", int(index)});
        if (!element) throw Error("Annotation " + std::to_string(index) + " of the page is null");
        out = Annot::HandleOf(element);
    });
}

ZDL_Exception ZDL_PageAnnotInsert(ZDL_Page page, uint32_t pos, ZDL_Annot annot) {
    return Guard([&] { Insert(page, pos, annot); });
}

ZDL_Exception ZDL_PageAnnotPushBack(ZDL_Page page, ZDL_Annot annot) {
    return Guard([&] { Insert(page, std::nullopt, annot); });
}

ZDL_Exception ZDL_PageAnnotPushFront(ZDL_Page page, ZDL_Annot annot) {
    return Guard([&] { Insert(page, 0, annot); });
}

ZDL_Exception ZDL_PageAnnotRemove(ZDL_Page page, ZDL_Annot annot) {
    return Guard([&] {
        const auto p = Resolve(page);
        const auto a = Resolve(annot);
        const auto annots = AnnotsOf(*p, false);
        const auto index = annots ? IndexOf(annots, *a) : std::nullopt;
        if (!index) throw Error("The page does not list the annotation");
        RemoveAt(*p, annots, *index);
    });
}

ZDL_Exception ZDL_PageAnnotRemoveByIndex(ZDL_Page page, uint32_t index) {
    return Guard([&] {
        const auto p = Resolve(page);
        const auto annots = AnnotsOf(*p, false);
        const size_t count = CountOf(annots);
        if (index >= count) {
            throw Error("Index " + std::to_string(index) + " is beyond the page's " + std::to_string(count) +
                        " annotations");
        }
        RemoveAt(*p, annots, index);
    });
}
