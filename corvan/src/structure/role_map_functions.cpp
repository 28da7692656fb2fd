// The flat interface of role maps.
#include "runtime/strings.hpp"
#include "structure/dict_calls.hpp"
#include "structure/structure_tree.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::ObjOf;
using corvan::Out;
using corvan::structure::IsDictHandle;
using corvan::structure::MapCreate;
using corvan::structure::SDFObj;

namespace a = corvan::access;
namespace structure = corvan::structure;

ZDL_Exception ZDL_RoleMapCreate(ZDL_Obj dict, ZDL_RoleMap* result) {
    return MapCreate(dict, result);
}
ZDL_Exception ZDL_RoleMapCopy(ZDL_RoleMap p, ZDL_RoleMap* result) {
    return corvan::CopyHandle(p, result, corvan::ObjOf<ZDL_RoleMap>);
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
