// The flat interface of a document's logical structure.
#include "structure/structure_tree.hpp"

using corvan::Guard;
using corvan::HandleFor;
using corvan::Out;
using corvan::Resolve;

namespace a = corvan::access;
namespace structure = corvan::structure;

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
