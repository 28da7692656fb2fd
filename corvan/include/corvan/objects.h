// Objects of a document.
#pragma once

#include "corvan/core.h"

/// The object number of an indirect object, 0 for a direct one.
ZDL_API ZDL_Exception ZDL_ObjGetObjNum(ZDL_Obj obj, uint32_t* result);
/// The generation number of an indirect object, 0 for a direct one.
ZDL_API ZDL_Exception ZDL_ObjGetGenNum(ZDL_Obj obj, uint16_t* result);
