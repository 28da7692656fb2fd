// Sets of free-standing objects: values that belong to no document, built to be handed to other calls or put into
// a document, where they arrive as copies. Destroying a set ends the handles of its objects.
//
// ZDL_ObjSetCreateFromJson reads JSON: objects become dictionaries (their keys names), arrays arrays, numbers,
// booleans and null themselves. A string that begins with one "/" becomes a name ("/Type" is the name Type); one that
// begins with "//" the text string after the first "/"; any other string a text string.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(ObjSet);

ZDL_API ZDL_Exception ZDL_ObjSetCreate(ZDL_ObjSet* set);
ZDL_API ZDL_Exception ZDL_ObjSetDestroy(ZDL_ObjSet auto_dealloc_obj);

ZDL_API ZDL_Exception ZDL_ObjSetCreateName(ZDL_ObjSet set, const char* name, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateArray(ZDL_ObjSet set, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateBool(ZDL_ObjSet set, bool value, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateDict(ZDL_ObjSet set, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateNull(ZDL_ObjSet set, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateNumber(ZDL_ObjSet set, double value, ZDL_Obj* obj);
/// A text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_ObjSetCreateString(ZDL_ObjSet set, ZDL_UString value, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_ObjSetCreateFromJson(ZDL_ObjSet set, ZDL_UString json, ZDL_Obj* obj);
