// Objects of a document: booleans, numbers, strings, names, arrays, dictionaries, streams and null.
//
// An object handle names a place: indirect object n, or a key or an index under another object. Scalar setters
// change the value in that place; putting an indirect object stores a reference to it, putting a direct one a copy.
#pragma once

#include "corvan/core.h"

/// The kinds of object of ISO 32000, in its order.
ZDL_ENUM(ZDL_ObjType){ZDL_ObjType_Bool,  ZDL_ObjType_Number, ZDL_ObjType_String, ZDL_ObjType_Name,
                      ZDL_ObjType_Array, ZDL_ObjType_Dict,   ZDL_ObjType_Stream, ZDL_ObjType_Null};

ZDL_API ZDL_Exception ZDL_ObjGetType(ZDL_Obj o, ZDL_ObjType* result);
ZDL_API ZDL_Exception ZDL_ObjGetDoc(ZDL_Obj o, ZDL_SDFDoc* result);
/// Indirect objects are equal when they are the same object; direct ones when their values are.
ZDL_API ZDL_Exception ZDL_ObjIsEqual(ZDL_Obj o, ZDL_Obj to, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsBool(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjGetBool(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjSetBool(ZDL_Obj o, bool b);
ZDL_API ZDL_Exception ZDL_ObjIsNumber(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjGetNumber(ZDL_Obj o, double* result);
ZDL_API ZDL_Exception ZDL_ObjSetNumber(ZDL_Obj o, double n);
ZDL_API ZDL_Exception ZDL_ObjIsNull(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsString(ZDL_Obj o, bool* result);
/// Stores every byte of `value`.
ZDL_API ZDL_Exception ZDL_ObjSetString(ZDL_Obj o, ZDL_RawString value);
/// Stores `value` as a text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_ObjSetUString(ZDL_Obj o, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_ObjIsName(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjGetName(ZDL_Obj o, const char** result);
ZDL_API ZDL_Exception ZDL_ObjSetName(ZDL_Obj o, const char* name);
ZDL_API ZDL_Exception ZDL_ObjIsIndirect(ZDL_Obj o, bool* result);
/// The object number of an indirect object, 0 for a direct one.
ZDL_API ZDL_Exception ZDL_ObjGetObjNum(ZDL_Obj o, uint32_t* result);
/// The generation number of an indirect object, 0 for a direct one.
ZDL_API ZDL_Exception ZDL_ObjGetGenNum(ZDL_Obj o, uint16_t* result);
ZDL_API ZDL_Exception ZDL_ObjIsContainer(ZDL_Obj o, bool* result);
/// Entries of a dictionary or stream dictionary, elements of an array, 0 otherwise.
ZDL_API ZDL_Exception ZDL_ObjSize(ZDL_Obj o, uint64_t* result);
ZDL_API ZDL_Exception ZDL_ObjIsDict(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsArray(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsStream(ZDL_Obj o, bool* result);

/// The value under `key`, null when there is none.
ZDL_API ZDL_Exception ZDL_ObjFindObj(ZDL_Obj o, const char* key, ZDL_Obj* result);
/// Each put replaces what was under `key` and gives the new value's handle.
ZDL_API ZDL_Exception ZDL_ObjPutName(ZDL_Obj o, const char* key, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutArray(ZDL_Obj o, const char* key, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutBool(ZDL_Obj o, const char* key, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutDict(ZDL_Obj o, const char* key, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutNumber(ZDL_Obj o, const char* key, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutString(ZDL_Obj o, const char* key, ZDL_RawString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutText(ZDL_Obj o, const char* key, ZDL_UString t, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutNull(ZDL_Obj o, const char* key);
/// Puts a reference to an indirect `input_obj`, or a copy of a direct one.
ZDL_API ZDL_Exception ZDL_ObjPut(ZDL_Obj o, const char* key, ZDL_Obj input_obj, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjEraseFromKey(ZDL_Obj o, const char* key);

/// Element `index`; an index beyond the end is an error.
ZDL_API ZDL_Exception ZDL_ObjGetAt(ZDL_Obj o, uint32_t index, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertName(ZDL_Obj o, uint32_t pos, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertArray(ZDL_Obj o, uint32_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertBool(ZDL_Obj o, uint32_t pos, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertDict(ZDL_Obj o, uint32_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertNumber(ZDL_Obj o, uint32_t pos, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertString(ZDL_Obj o, uint32_t pos, ZDL_RawString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertText(ZDL_Obj o, uint32_t pos, ZDL_UString t, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertNull(ZDL_Obj o, uint32_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsert(ZDL_Obj o, uint32_t pos, ZDL_Obj input_obj, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackName(ZDL_Obj o, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackArray(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackBool(ZDL_Obj o, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackDict(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackNumber(ZDL_Obj o, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackString(ZDL_Obj o, ZDL_RawString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackText(ZDL_Obj o, ZDL_UString t, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackNull(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBack(ZDL_Obj o, ZDL_Obj input_obj, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjEraseAt(ZDL_Obj o, uint32_t pos);

/// The trailer dictionary and the catalog.
ZDL_API ZDL_Exception ZDL_PDFDocGetTrailer(ZDL_PDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocGetRoot(ZDL_PDFDoc doc, ZDL_Obj* result);
/// New indirect objects.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectName(ZDL_PDFDoc doc, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectArray(ZDL_PDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectBool(ZDL_PDFDoc doc, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectDict(ZDL_PDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectNull(ZDL_PDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectNumber(ZDL_PDFDoc doc, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectStringFromUString(ZDL_PDFDoc doc, ZDL_UString str, ZDL_Obj* result);
