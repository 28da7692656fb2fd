// The structure elements of content: where the content reader meets the structure tree.
#include "content/element.hpp"
#include "objects/trees.hpp"
#include "structure/structure_tree.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace a = corvan::access;
namespace structure = corvan::structure;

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
