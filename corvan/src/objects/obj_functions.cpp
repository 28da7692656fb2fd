// The flat interface of objects.
#include "corvan/objects.h"
#include "objects/obj.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

ZDL_Exception ZDL_ObjGetObjNum(ZDL_Obj obj, uint32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = uint32_t(Resolve(obj)->Number());
    });
}

ZDL_Exception ZDL_ObjGetGenNum(ZDL_Obj obj, uint16_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The node is kept in a local because the lookup needs both its document and its number:
        // the generation is read from the file, not from the node.
        const auto node = Resolve(obj);
        out = uint16_t(node->Doc()->File().Generation(node->Number()));
    });
}
