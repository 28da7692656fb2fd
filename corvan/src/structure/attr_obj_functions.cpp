// The flat interface of attribute objects.
#include "runtime/strings.hpp"
#include "structure/dict_calls.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::ObjOf;
using corvan::Out;
using corvan::structure::MapCreate;
using corvan::structure::SDFObj;

namespace a = corvan::access;
namespace structure = corvan::structure;

ZDL_Exception ZDL_AttrObjCreate(ZDL_Obj dict, ZDL_AttrObj* result) {
    return MapCreate(dict, result);
}
ZDL_Exception ZDL_AttrObjCopy(ZDL_AttrObj a, ZDL_AttrObj* result) {
    return corvan::CopyHandle(a, result, corvan::ObjOf<ZDL_AttrObj>);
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
