// The flat interface of class maps.
#include "structure/dict_calls.hpp"
#include "structure/structure_tree.hpp"

using corvan::structure::IsDictHandle;
using corvan::structure::MapCreate;
using corvan::structure::SDFObj;

namespace structure = corvan::structure;

ZDL_Exception ZDL_ClassMapCreate(ZDL_Obj dict, ZDL_ClassMap* result) {
    return MapCreate(dict, result);
}
ZDL_Exception ZDL_ClassMapCopy(ZDL_ClassMap p, ZDL_ClassMap* result) {
    return corvan::CopyHandle(p, result, corvan::ObjOf<ZDL_ClassMap>);
}
ZDL_Exception ZDL_ClassMapIsValid(ZDL_ClassMap map, bool* result) {
    return IsDictHandle(map, result);
}
ZDL_Exception ZDL_ClassMapGetSDFObj(ZDL_ClassMap map, ZDL_Obj* result) {
    return SDFObj(map, result);
}
