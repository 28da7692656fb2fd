#include "annotations/page_list.hpp"

namespace corvan::annotations {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

std::shared_ptr<ObjNode> AnnotsOf(const Page& page, bool create) {
    const Entries dict(Resolve(ObjNode::HandleOf(*page.Doc(), page.ObjectNumber())));
    if (dict.Kind("Annots") != ObjKind::Array) {
        if (!create) return nullptr;
        dict.Put("Annots", Value::Array());
    }
    return Resolve(dict.Child("Annots"));
}

size_t CountOf(const std::shared_ptr<ObjNode>& annots) {
    size_t size = 0;
    if (annots) annots->Visit([&](ObjCursor& c) { size = c.Size(); });
    return size;
}

std::optional<size_t> IndexOf(const std::shared_ptr<ObjNode>& annots, const Annot& annot) {
    // An indirect annotation is found by its number in one pass over the array, without a handle for each element.
    if (const int number = annot.Node()->Number(); number > 0) {
        std::optional<size_t> found;
        annots->Visit([&](ObjCursor& c) { found = c.FindReference(number); });
        return found;
    }
    const size_t count = CountOf(annots);
    for (size_t i = 0; i < count; ++i) {
        const ZDL_Obj element = ObjNode::ChildOf(annots, {"", int(i)});
        if (element && Resolve(element) == annot.Node()) return i;
    }
    return std::nullopt;
}

void RemoveAt(const Page& page, const std::shared_ptr<ObjNode>& annots, size_t index) {
    const ZDL_Obj element = ObjNode::ChildOf(annots, {"", int(index)});
    std::shared_ptr<ObjNode> removed = element ? Resolve(element) : nullptr;
    annots->Visit([&](ObjCursor& c) { c.EraseAt(index); });
    annots->Shift(int(index), -1);
    if (removed && removed->Number() > 0) {
        const Entries dict(removed);
        const ZDL_Obj parent = dict.Child("P");
        if (parent && Resolve(parent)->Number() == page.ObjectNumber()) dict.Erase("P");
    }
}

bool RemoveFromPage(const Page& page, const Annot& annot) {
    const auto annots = AnnotsOf(page, false);
    const auto index = annots ? IndexOf(annots, annot) : std::nullopt;
    if (!index) return false;
    RemoveAt(page, annots, *index);
    return true;
}

}  // namespace corvan::annotations
