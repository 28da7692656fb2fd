// The flat interface of a page's list of annotations, /Annots.
#include "annotations/page_list.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::AnnotsOf;
using corvan::annotations::CountOf;
using corvan::annotations::IndexOf;
using corvan::annotations::RemoveAt;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

/// Whether the page's list may hold the annotation already. One made since the file was opened is on no page unless
/// the library put it there, which sets /P; one from the file may be listed without /P. Knowing that spares a search
/// of a long list for each new annotation.
bool MayBeListed(const corvan::Page& page, const corvan::annotations::Annot& annot) {
    if (annot.Child("P") != nullptr) return true;
    const auto stored = page.Doc()->File().Stored(annot.Node()->Number());
    return !(stored.in_use && stored.offset == 0 && !stored.in_object_stream);
}

void Insert(ZDL_Page page, std::optional<uint32_t> pos, ZDL_Annot annot) {
    const auto p = Resolve(page);
    const auto a = Resolve(annot);
    if (a->Doc() != p->Doc()) throw Error("The annotation belongs to another document");
    if (a->Node()->Number() <= 0) throw Error("Only an indirect annotation dictionary can be put on a page");
    const auto annots = AnnotsOf(*p, true);
    if (MayBeListed(*p, *a) && IndexOf(annots, *a)) throw Error("The page lists the annotation already");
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
