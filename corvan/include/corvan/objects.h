// Objects of a document: booleans, numbers, strings, names, arrays, dictionaries, streams and null.
//
// An object handle names a place: indirect object n, or a key or an index under another object. Scalar setters
// change the value in that place; putting an indirect object stores a reference to it, putting a direct one a copy.
#pragma once

#include "corvan/core.h"
#include "corvan/iterators.h"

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
/// Where an indirect object begins in the bytes the document was opened from; 0 for one inside an object stream,
/// one replaced or made since, a direct object and the trailer.
ZDL_API ZDL_Exception ZDL_ObjGetOffset(ZDL_Obj o, uint64_t* result);
/// Whether an indirect object's number is free, or beyond the cross-reference table; false for a direct object.
ZDL_API ZDL_Exception ZDL_ObjIsFree(ZDL_Obj o, bool* result);
/// A mark of the caller's own for its walks over objects: kept with the object while the document is open, never
/// saved. Marks start cleared.
ZDL_API ZDL_Exception ZDL_ObjSetMark(ZDL_Obj o, bool mark);
ZDL_API ZDL_Exception ZDL_ObjIsMarked(ZDL_Obj o, bool* result);
/// Whether an indirect object has been read from the file yet; true for a direct object and the trailer.
ZDL_API ZDL_Exception ZDL_ObjIsLoaded(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsContainer(ZDL_Obj o, bool* result);
/// Entries of a dictionary or stream dictionary, elements of an array, 0 otherwise.
ZDL_API ZDL_Exception ZDL_ObjSize(ZDL_Obj o, uint64_t* result);
ZDL_API ZDL_Exception ZDL_ObjIsDict(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsArray(ZDL_Obj o, bool* result);
ZDL_API ZDL_Exception ZDL_ObjIsStream(ZDL_Obj o, bool* result);
/// A string object as the text it holds (UTF-16BE or UTF-8 after a byte order mark, PDFDocEncoding otherwise);
/// another object as PDF syntax, a stream as its dictionary.
ZDL_API ZDL_Exception ZDL_ObjGetAsPDFText(ZDL_Obj o, ZDL_UString* result);

/// The length of a stream's data as stored in the file: before its filters are undone, and still encrypted where
/// the file encrypts it, as ZDL_ObjGetRawStream gives it without decrypting.
ZDL_API ZDL_Exception ZDL_ObjGetRawStreamLength(ZDL_Obj o, uint64_t* result);
/// Makes an indirect dictionary or stream hold a copy of `data_buf` as its data, unencoded: /Filter and
/// /DecodeParms go, /Length follows.
ZDL_API ZDL_Exception ZDL_ObjSetStreamData(ZDL_Obj obj, ZDL_Bytes data_buf);
/// As ZDL_ObjSetStreamData, but the data is encoded through `no_own_filter_chain`, a chain of encoders with
/// nothing beneath it, and /Filter names their decoders. The call takes the chain and destroys it, whether it
/// succeeds or not.
ZDL_API ZDL_Exception ZDL_ObjSetStreamDataWithFilter(ZDL_Obj obj, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain);
/// A new input filter over a copy of the stream's data as stored: encrypted as in the file, unless `decrypt`.
ZDL_API ZDL_Exception ZDL_ObjGetRawStream(ZDL_Obj o, bool decrypt, ZDL_Filter* result);
/// A new input filter over a copy of the stream's data with its filters undone.
ZDL_API ZDL_Exception ZDL_ObjGetDecodedStream(ZDL_Obj o, ZDL_Filter* result);
/// Writes the object as PDF syntax to `stream`; a stream with its data as stored, decrypted.
ZDL_API ZDL_Exception ZDL_ObjWrite(ZDL_Obj o, ZDL_FilterWriter stream);

/// An iterator over the entries of a dictionary or stream dictionary.
ZDL_API ZDL_Exception ZDL_ObjGetDictIterator(ZDL_Obj o, ZDL_DictIterator* result);
/// An iterator whose current entry is the one under `key`; without one, an iterator with no current entry.
ZDL_API ZDL_Exception ZDL_ObjFind(ZDL_Obj o, const char* key, ZDL_DictIterator* result);
/// As ZDL_ObjFind, but a missing key is an error.
ZDL_API ZDL_Exception ZDL_ObjGet(ZDL_Obj o, const char* key, ZDL_DictIterator* result);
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
/// A rectangle [x1 y1 x2 y2] and a matrix [a b c d h v], as arrays of numbers.
ZDL_API ZDL_Exception ZDL_ObjPutRect(ZDL_Obj o, const char* key, double x1, double y1, double x2, double y2,
                                     ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPutMatrix(ZDL_Obj o, const char* key, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjEraseFromKey(ZDL_Obj o, const char* key);
/// Erases the current entry of `pos`, an iterator over `o`; the iterator moves on to the next entry.
ZDL_API ZDL_Exception ZDL_ObjErase(ZDL_Obj o, ZDL_DictIterator pos);
/// Moves the entry under `old_key` to `new_key`; its handles follow it. False, and nothing changed, when
/// `old_key` is missing or `new_key` is taken by another entry.
ZDL_API ZDL_Exception ZDL_ObjRename(ZDL_Obj o, const char* old_key, const char* new_key, bool* result);

/// Element `index`; an index beyond the end is an error.
ZDL_API ZDL_Exception ZDL_ObjGetAt(ZDL_Obj o, uint64_t index, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertName(ZDL_Obj o, uint64_t pos, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertArray(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertBool(ZDL_Obj o, uint64_t pos, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertDict(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertNumber(ZDL_Obj o, uint64_t pos, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertString(ZDL_Obj o, uint64_t pos, ZDL_RawString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertText(ZDL_Obj o, uint64_t pos, ZDL_UString t, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertNull(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsert(ZDL_Obj o, uint64_t pos, ZDL_Obj input_obj, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertRect(ZDL_Obj o, uint64_t pos, double x1, double y1, double x2, double y2,
                                        ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjInsertMatrix(ZDL_Obj o, uint64_t pos, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackName(ZDL_Obj o, const char* name, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackArray(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackBool(ZDL_Obj o, bool value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackDict(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackNumber(ZDL_Obj o, double value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackString(ZDL_Obj o, ZDL_RawString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackText(ZDL_Obj o, ZDL_UString t, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackNull(ZDL_Obj o, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBack(ZDL_Obj o, ZDL_Obj input_obj, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackRect(ZDL_Obj o, double x1, double y1, double x2, double y2, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjPushBackMatrix(ZDL_Obj o, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_ObjEraseAt(ZDL_Obj o, uint64_t pos);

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
/// A new indirect stream holding `data_buf` written through `no_own_filter_chain` as in
/// ZDL_ObjSetStreamDataWithFilter, with /Filter naming the decoders; unencoded when the chain is null. The call
/// takes the chain and destroys it, whether it succeeds or not.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectStream(ZDL_PDFDoc doc, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain,
                                                     ZDL_Obj* result);
/// As ZDL_PDFDocCreateIndirectStream, with the rest of what the input filter `data` gives; `data` stays the
/// caller's, read to its end, or where it stood when the call fails.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectStreamFromFilter(ZDL_PDFDoc doc, ZDL_Filter data,
                                                               ZDL_Filter no_own_filter_chain, ZDL_Obj* result);
