// The flat interface of the structure tree root.
#include "structure/dict_calls.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::structure::IsDictHandle;
using corvan::structure::MapCreate;
using corvan::structure::SDFObj;

namespace a = corvan::access;
namespace structure = corvan::structure;

namespace {

ZDL_Obj RootOf(ZDL_STree tree) {
    const ZDL_Obj root = ObjOf(tree);
    if (!a::IsDict(root)) throw Error("The structure tree root is not a dictionary");
    return root;
}

}  // namespace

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
    return corvan::CopyHandle(c, result, corvan::ObjOf<ZDL_STree>);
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
