// Objects of a document: booleans, numbers, strings, names, arrays, dictionaries, streams and null.
//
// An object handle names a place: indirect object n, or a key or an index under another object. Scalar setters
// change the value in that place; putting an indirect object stores a reference to it, putting a direct one a copy.
#pragma once

#include "corvan/core.h"
#include "corvan/pdfdoc.h"

// Iterators: a walk over the items of one kind (pages, characters, ...) or over the entries of a dictionary.
//
// A walk: while HasNext gives true, read the current item and call Next. An iterator belongs to its caller, who
// destroys it; it stays safe to use while what it walks changes, and fails cleanly once its document is gone.

ZDL_HANDLE(DictIterator);

/// What the items of an iterator are, and how ZDL_IteratorCurrent lays one out.
ZDL_ENUM(ZDL_IteratorItem){
    /// A handle, of the class that the iterator's maker names: ZDL_Page for a page iterator.
    ZDL_IteratorItem_Handle,
    /// An int32_t.
    ZDL_IteratorItem_Int,
    /// A ZDL_CharData of corvan/content.h.
    ZDL_IteratorItem_CharData,
    /// A ZDL_Field of corvan/forms.h.
    ZDL_IteratorItem_Field,
    /// A ZDL_FDFField of corvan/forms.h.
    ZDL_IteratorItem_FDFField,
    /// A ZDL_DigitalSignatureField of corvan/signatures.h.
    ZDL_IteratorItem_DigitalSignatureField,
};

/// Whether there is a current item.
ZDL_API ZDL_Exception ZDL_IteratorHasNext(ZDL_Iterator itr, bool* result);
/// Moves to the next item; an error once there is no current one.
ZDL_API ZDL_Exception ZDL_IteratorNext(ZDL_Iterator itr);
/// Destroys the iterator.
ZDL_API ZDL_Exception ZDL_IteratorDestroy(ZDL_Iterator auto_dealloc_obj);
/// The kind of the iterator's items.
ZDL_API ZDL_Exception ZDL_IteratorGetItemKind(ZDL_Iterator itr, ZDL_IteratorItem* result);
/// The current item, which must be of `kind`, laid out as ZDL_IteratorItem says; it is lent until the iterator's
/// next call. An item of another kind, and an iterator past its last item, are errors.
ZDL_API ZDL_Exception ZDL_IteratorCurrent(ZDL_Iterator itr, ZDL_IteratorItem kind, const void** result);

/// Whether there is a current entry. The iterator walks the keys that the dictionary had when it was made, in
/// the dictionary's order, and passes over those erased since.
ZDL_API ZDL_Exception ZDL_DictIteratorHasNext(ZDL_DictIterator itr, bool* result);
/// The current entry's key, a name object that can be read but not set, and its value.
ZDL_API ZDL_Exception ZDL_DictIteratorKey(ZDL_DictIterator itr, ZDL_Obj* result);
/// The current entry's value.
ZDL_API ZDL_Exception ZDL_DictIteratorValue(ZDL_DictIterator itr, ZDL_Obj* result);
/// Moves to the next entry; an error once there is no current one.
ZDL_API ZDL_Exception ZDL_DictIteratorNext(ZDL_DictIterator itr);
/// Destroys the iterator.
ZDL_API ZDL_Exception ZDL_DictIteratorDestroy(ZDL_DictIterator auto_dealloc_obj);

/// The kinds of object of ISO 32000, in its order.
ZDL_ENUM(ZDL_ObjType){ZDL_ObjType_Bool,  ZDL_ObjType_Number, ZDL_ObjType_String, ZDL_ObjType_Name,
                      ZDL_ObjType_Array, ZDL_ObjType_Dict,   ZDL_ObjType_Stream, ZDL_ObjType_Null};

/// The object's kind.
ZDL_API ZDL_Exception ZDL_ObjGetType(ZDL_Obj o, ZDL_ObjType* result);
/// The document the object belongs to; null for a free-standing one.
ZDL_API ZDL_Exception ZDL_ObjGetDoc(ZDL_Obj o, ZDL_SDFDoc* result);
/// Indirect objects are equal when they are the same object; direct ones when their values are.
ZDL_API ZDL_Exception ZDL_ObjIsEqual(ZDL_Obj o, ZDL_Obj to, bool* result);
/// Whether the object is a boolean.
ZDL_API ZDL_Exception ZDL_ObjIsBool(ZDL_Obj o, bool* result);
/// The boolean's value; another kind is refused.
ZDL_API ZDL_Exception ZDL_ObjGetBool(ZDL_Obj o, bool* result);
/// Makes the object in this place the boolean `b`.
ZDL_API ZDL_Exception ZDL_ObjSetBool(ZDL_Obj o, bool b);
/// Whether the object is a number.
ZDL_API ZDL_Exception ZDL_ObjIsNumber(ZDL_Obj o, bool* result);
/// The number's value; another kind is refused.
ZDL_API ZDL_Exception ZDL_ObjGetNumber(ZDL_Obj o, double* result);
/// Makes the object in this place the number `n`.
ZDL_API ZDL_Exception ZDL_ObjSetNumber(ZDL_Obj o, double n);
/// Whether the object is null.
ZDL_API ZDL_Exception ZDL_ObjIsNull(ZDL_Obj o, bool* result);
/// Whether the object is a string.
ZDL_API ZDL_Exception ZDL_ObjIsString(ZDL_Obj o, bool* result);
/// Makes the object in this place a string of every byte of `value`.
ZDL_API ZDL_Exception ZDL_ObjSetString(ZDL_Obj o, ZDL_RawString value);
/// Makes the object in this place the text string `value`: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_ObjSetUString(ZDL_Obj o, ZDL_UString value);
/// Whether the object is a name.
ZDL_API ZDL_Exception ZDL_ObjIsName(ZDL_Obj o, bool* result);
/// The name, lent; another kind is refused.
ZDL_API ZDL_Exception ZDL_ObjGetName(ZDL_Obj o, const char** result);
/// Makes the object in this place the name `name`.
ZDL_API ZDL_Exception ZDL_ObjSetName(ZDL_Obj o, const char* name);
/// Whether the object is an indirect object.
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
/// Whether the caller's mark is set on the object.
ZDL_API ZDL_Exception ZDL_ObjIsMarked(ZDL_Obj o, bool* result);
/// Whether an indirect object has been read from the file yet; true for a direct object and the trailer.
ZDL_API ZDL_Exception ZDL_ObjIsLoaded(ZDL_Obj o, bool* result);
/// Whether the object is an array, a dictionary or a stream.
ZDL_API ZDL_Exception ZDL_ObjIsContainer(ZDL_Obj o, bool* result);
/// The number of entries of a dictionary or stream dictionary, or of elements of an array; 0 otherwise.
ZDL_API ZDL_Exception ZDL_ObjSize(ZDL_Obj o, uint64_t* result);
/// Whether the object is a dictionary.
ZDL_API ZDL_Exception ZDL_ObjIsDict(ZDL_Obj o, bool* result);
/// Whether the object is an array.
ZDL_API ZDL_Exception ZDL_ObjIsArray(ZDL_Obj o, bool* result);
/// Whether the object is a stream.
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
/// Puts the name `name` under `key`. Each put replaces what was under `key` and gives the new value's handle.
ZDL_API ZDL_Exception ZDL_ObjPutName(ZDL_Obj o, const char* key, const char* name, ZDL_Obj* result);
/// Puts an empty array under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutArray(ZDL_Obj o, const char* key, ZDL_Obj* result);
/// Puts the boolean `value` under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutBool(ZDL_Obj o, const char* key, bool value, ZDL_Obj* result);
/// Puts an empty dictionary under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutDict(ZDL_Obj o, const char* key, ZDL_Obj* result);
/// Puts the number `value` under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutNumber(ZDL_Obj o, const char* key, double value, ZDL_Obj* result);
/// Puts a string of every byte of `value` under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutString(ZDL_Obj o, const char* key, ZDL_RawString value, ZDL_Obj* result);
/// Puts `t` under `key` as a text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_ObjPutText(ZDL_Obj o, const char* key, ZDL_UString t, ZDL_Obj* result);
/// Puts null under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutNull(ZDL_Obj o, const char* key);
/// Puts a reference to an indirect `input_obj`, or a copy of a direct one.
ZDL_API ZDL_Exception ZDL_ObjPut(ZDL_Obj o, const char* key, ZDL_Obj input_obj, ZDL_Obj* result);
/// A rectangle [x1 y1 x2 y2] and a matrix [a b c d h v], as arrays of numbers.
ZDL_API ZDL_Exception ZDL_ObjPutRect(ZDL_Obj o, const char* key, double x1, double y1, double x2, double y2,
                                     ZDL_Obj* result);
/// Puts the matrix [a b c d h v] under `key`.
ZDL_API ZDL_Exception ZDL_ObjPutMatrix(ZDL_Obj o, const char* key, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
/// Removes the entry under `key`; a missing key changes nothing.
ZDL_API ZDL_Exception ZDL_ObjEraseFromKey(ZDL_Obj o, const char* key);
/// Erases the current entry of `pos`, an iterator over `o`; the iterator moves on to the next entry.
ZDL_API ZDL_Exception ZDL_ObjErase(ZDL_Obj o, ZDL_DictIterator pos);
/// Moves the entry under `old_key` to `new_key`; its handles follow it. False, and nothing changed, when
/// `old_key` is missing or `new_key` is taken by another entry.
ZDL_API ZDL_Exception ZDL_ObjRename(ZDL_Obj o, const char* old_key, const char* new_key, bool* result);

/// Element `index`; an index beyond the end is an error.
ZDL_API ZDL_Exception ZDL_ObjGetAt(ZDL_Obj o, uint64_t index, ZDL_Obj* result);
/// Inserts the name `name` into the array at `pos` (at most its size) and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjInsertName(ZDL_Obj o, uint64_t pos, const char* name, ZDL_Obj* result);
/// Inserts an empty array into the array at `pos` (at most its size) and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjInsertArray(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
/// Inserts the boolean `value` into the array at `pos` (at most its size) and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjInsertBool(ZDL_Obj o, uint64_t pos, bool value, ZDL_Obj* result);
/// Inserts an empty dictionary into the array at `pos` (at most its size) and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjInsertDict(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
/// Inserts the number `value` into the array at `pos` (at most its size) and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjInsertNumber(ZDL_Obj o, uint64_t pos, double value, ZDL_Obj* result);
/// Inserts a string of every byte of `value` into the array at `pos` (at most its size).
ZDL_API ZDL_Exception ZDL_ObjInsertString(ZDL_Obj o, uint64_t pos, ZDL_RawString value, ZDL_Obj* result);
/// Inserts `t` as a text string into the array at `pos` (at most its size).
ZDL_API ZDL_Exception ZDL_ObjInsertText(ZDL_Obj o, uint64_t pos, ZDL_UString t, ZDL_Obj* result);
/// Inserts null into the array at `pos` (at most its size).
ZDL_API ZDL_Exception ZDL_ObjInsertNull(ZDL_Obj o, uint64_t pos, ZDL_Obj* result);
/// Inserts a reference to an indirect `input_obj`, or a copy of a direct one, into the array at `pos` (at most its
/// size).
ZDL_API ZDL_Exception ZDL_ObjInsert(ZDL_Obj o, uint64_t pos, ZDL_Obj input_obj, ZDL_Obj* result);
/// Inserts the rectangle [x1 y1 x2 y2] into the array at `pos` (at most its size).
ZDL_API ZDL_Exception ZDL_ObjInsertRect(ZDL_Obj o, uint64_t pos, double x1, double y1, double x2, double y2,
                                        ZDL_Obj* result);
/// Inserts the matrix [a b c d h v] into the array at `pos` (at most its size).
ZDL_API ZDL_Exception ZDL_ObjInsertMatrix(ZDL_Obj o, uint64_t pos, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
/// Appends the name `name` to the array and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjPushBackName(ZDL_Obj o, const char* name, ZDL_Obj* result);
/// Appends an empty array to the array and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjPushBackArray(ZDL_Obj o, ZDL_Obj* result);
/// Appends the boolean `value` to the array and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjPushBackBool(ZDL_Obj o, bool value, ZDL_Obj* result);
/// Appends an empty dictionary to the array and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjPushBackDict(ZDL_Obj o, ZDL_Obj* result);
/// Appends the number `value` to the array and gives its handle.
ZDL_API ZDL_Exception ZDL_ObjPushBackNumber(ZDL_Obj o, double value, ZDL_Obj* result);
/// Appends a string of every byte of `value` to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBackString(ZDL_Obj o, ZDL_RawString value, ZDL_Obj* result);
/// Appends `t` as a text string to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBackText(ZDL_Obj o, ZDL_UString t, ZDL_Obj* result);
/// Appends null to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBackNull(ZDL_Obj o, ZDL_Obj* result);
/// Appends a reference to an indirect `input_obj`, or a copy of a direct one, to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBack(ZDL_Obj o, ZDL_Obj input_obj, ZDL_Obj* result);
/// Appends the rectangle [x1 y1 x2 y2] to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBackRect(ZDL_Obj o, double x1, double y1, double x2, double y2, ZDL_Obj* result);
/// Appends the matrix [a b c d h v] to the array.
ZDL_API ZDL_Exception ZDL_ObjPushBackMatrix(ZDL_Obj o, const ZDL_Matrix2D* mtx, ZDL_Obj* result);
/// Removes element `pos` of the array; the handles of the elements after it follow them; an index beyond the end is
/// refused.
ZDL_API ZDL_Exception ZDL_ObjEraseAt(ZDL_Obj o, uint64_t pos);

/// The trailer dictionary and the catalog.
ZDL_API ZDL_Exception ZDL_PDFDocGetTrailer(ZDL_PDFDoc doc, ZDL_Obj* result);
/// The catalog, the trailer's /Root.
ZDL_API ZDL_Exception ZDL_PDFDocGetRoot(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new indirect name.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectName(ZDL_PDFDoc doc, const char* name, ZDL_Obj* result);
/// A new indirect empty array.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectArray(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new indirect boolean.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectBool(ZDL_PDFDoc doc, bool value, ZDL_Obj* result);
/// A new indirect empty dictionary.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectDict(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new indirect null.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectNull(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new indirect number.
ZDL_API ZDL_Exception ZDL_PDFDocCreateIndirectNumber(ZDL_PDFDoc doc, double value, ZDL_Obj* result);
/// A new indirect text string: PDFDocEncoding where it can, UTF-16BE otherwise.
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

// Sets of free-standing objects: values that belong to no document, built to be handed to other calls or put into
// a document, where they arrive as copies. Destroying a set ends the handles of its objects.
//
// ZDL_ObjSetCreateFromJson reads JSON: objects become dictionaries (their keys names), arrays arrays, numbers,
// booleans and null themselves. A string that begins with one "/" becomes a name ("/Type" is the name Type); one that
// begins with "//" the text string after the first "/"; any other string a text string.

ZDL_HANDLE(ObjSet);

/// A new empty set of free-standing objects.
ZDL_API ZDL_Exception ZDL_ObjSetCreate(ZDL_ObjSet* set);
/// Destroys the set and ends the handles of its objects.
ZDL_API ZDL_Exception ZDL_ObjSetDestroy(ZDL_ObjSet auto_dealloc_obj);

/// A new free-standing name.
ZDL_API ZDL_Exception ZDL_ObjSetCreateName(ZDL_ObjSet set, const char* name, ZDL_Obj* obj);
/// A new free-standing empty array.
ZDL_API ZDL_Exception ZDL_ObjSetCreateArray(ZDL_ObjSet set, ZDL_Obj* obj);
/// A new free-standing boolean.
ZDL_API ZDL_Exception ZDL_ObjSetCreateBool(ZDL_ObjSet set, bool value, ZDL_Obj* obj);
/// A new free-standing empty dictionary.
ZDL_API ZDL_Exception ZDL_ObjSetCreateDict(ZDL_ObjSet set, ZDL_Obj* obj);
/// A new free-standing null.
ZDL_API ZDL_Exception ZDL_ObjSetCreateNull(ZDL_ObjSet set, ZDL_Obj* obj);
/// A new free-standing number.
ZDL_API ZDL_Exception ZDL_ObjSetCreateNumber(ZDL_ObjSet set, double value, ZDL_Obj* obj);
/// A new free-standing text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_ObjSetCreateString(ZDL_ObjSet set, ZDL_UString value, ZDL_Obj* obj);
/// A new free-standing object read from the JSON text `json` as told above; text that is no JSON is refused.
ZDL_API ZDL_Exception ZDL_ObjSetCreateFromJson(ZDL_ObjSet set, ZDL_UString json, ZDL_Obj* obj);

// A document seen as a table of numbered objects: opening, state, objects by number, importing, saving, the
// document lock, linearization and new indirect objects. A PDFDoc handle is an SDFDoc handle.

/// Opens the document at `filepath`.
ZDL_API ZDL_Exception ZDL_SDFDocCreateFromFileUString(ZDL_UString filepath, ZDL_SDFDoc* doc);
/// Opens the document at `filepath`.
ZDL_API ZDL_Exception ZDL_SDFDocCreateFromFileString(const char* filepath, ZDL_SDFDoc* doc);
/// As ZDL_PDFDocCreateShallowCopy.
ZDL_API ZDL_Exception ZDL_SDFDocCreateShallowCopy(ZDL_SDFDoc source, ZDL_SDFDoc* result);
/// "%PDF-" and the version that the writer puts first in the file.
ZDL_API ZDL_Exception ZDL_SDFDocGetHeader(ZDL_SDFDoc doc, const char** header);
/// Reads the rest of the file into memory and closes it, so that it may be moved or deleted while the document
/// stays open.
ZDL_API ZDL_Exception ZDL_SDFDocReleaseFileHandles(ZDL_SDFDoc doc);
/// With `use_cache_flag`, the bytes of a document opened from memory move into a private, nameless file on disk,
/// from which they are read from then on, and their memory is freed; without it they come back into memory. A
/// document read from a path reads from it either way.
ZDL_API ZDL_Exception ZDL_SDFDocEnableDiskCaching(ZDL_SDFDoc doc, bool use_cache_flag);

/// Changed since it was opened or last saved.
ZDL_API ZDL_Exception ZDL_SDFDocIsModified(ZDL_SDFDoc doc, bool* result);
/// Its cross-reference table had to be rebuilt when it was read.
ZDL_API ZDL_Exception ZDL_SDFDocHasRepairedXRef(ZDL_SDFDoc doc, bool* result);
/// No revision can be appended to it: it was repaired, or it is new and was never saved.
ZDL_API ZDL_Exception ZDL_SDFDocIsFullSaveRequired(ZDL_SDFDoc doc, bool* result);

/// The trailer dictionary.
ZDL_API ZDL_Exception ZDL_SDFDocGetTrailer(ZDL_SDFDoc doc, ZDL_Obj* trailer);
/// Indirect object `obj_num`; a number outside the table is an error.
ZDL_API ZDL_Exception ZDL_SDFDocGetObj(ZDL_SDFDoc doc, uint32_t obj_num, ZDL_Obj* obj);
/// One above the highest object number.
ZDL_API ZDL_Exception ZDL_SDFDocXRefSize(ZDL_SDFDoc doc, uint32_t* size);
/// Clears the marks of all the document's objects (ZDL_ObjSetMark).
ZDL_API ZDL_Exception ZDL_SDFDocClearMarks(ZDL_SDFDoc doc);
/// Exchanges the values of two indirect objects, stream data included; references follow the numbers.
ZDL_API ZDL_Exception ZDL_SDFDocSwap(ZDL_SDFDoc doc, uint32_t obj_num1, uint32_t obj_num2);

/// Copies `obj`, of another document or free-standing, into `doc`, with every object it refers to, and gives the
/// copy; a direct object becomes a new indirect one. With `deep_copy` false, what an earlier import from the same
/// document copied is reused, so shared objects arrive once; with true, everything is copied anew. An object of
/// `doc` itself is given back as it is.
ZDL_API ZDL_Exception ZDL_SDFDocImportObj(ZDL_SDFDoc doc, ZDL_Obj obj, bool deep_copy, ZDL_Obj* result);
/// Imports the objects of `obj_list` together, so that what they share arrives once; references to the objects of
/// `exclude_list` become null. Gives the copy of the first object, or null for an empty list; the copies of the
/// others are given by ZDL_SDFDocImportObj without `deep_copy`.
ZDL_API ZDL_Exception ZDL_SDFDocImportObjsWithExcludeList(ZDL_SDFDoc doc, ZDL_ObjList obj_list,
                                                          ZDL_ObjList exclude_list, ZDL_Obj* result);

/// Saves as ZDL_PDFDocSave does (flags of ZDL_SaveOptions). `header` is null or empty for the document's own,
/// else "%PDF-" and a version such as "1.4"; an appended revision keeps the header of what it follows.
ZDL_API ZDL_Exception ZDL_SDFDocSave(ZDL_SDFDoc doc, ZDL_UString path, uint32_t flags, const char* header);
/// The bytes of the document saved as ZDL_SDFDocSave would write them.
ZDL_API ZDL_Exception ZDL_SDFDocSaveMemory(ZDL_SDFDoc doc, uint32_t flags, const char* header, ZDL_Bytes* result);
/// Writes the saved bytes into the output filter `stream`, which stays the caller's and open.
ZDL_API ZDL_Exception ZDL_SDFDocSaveStream(ZDL_SDFDoc doc, ZDL_Filter stream, uint32_t flags, const char* header);
/// The path it was opened from, empty when it came from memory or was made new.
ZDL_API ZDL_Exception ZDL_SDFDocGetFileName(ZDL_SDFDoc doc, ZDL_UString* name);

/// Whether the file is encrypted.
ZDL_API ZDL_Exception ZDL_SDFDocIsEncrypted(ZDL_SDFDoc doc, bool* result);
/// Tries `password` as user or owner password; a wrong one changes nothing.
ZDL_API ZDL_Exception ZDL_SDFDocInitStdSecurityHandlerUString(ZDL_SDFDoc doc, ZDL_UString password, bool* result);

/// Whether the file was written for viewing while it downloads, and its linearization dictionary and hint stream
/// (null when it was not).
ZDL_API ZDL_Exception ZDL_SDFDocIsLinearized(ZDL_SDFDoc doc, bool* result);
/// The linearization dictionary, or null when the file is not linearized.
ZDL_API ZDL_Exception ZDL_SDFDocGetLinearizationDict(ZDL_SDFDoc doc, ZDL_Obj* dict);
/// The hint stream of a linearized file, or null.
ZDL_API ZDL_Exception ZDL_SDFDocGetHintStream(ZDL_SDFDoc doc, ZDL_Obj* stream);

/// The document lock: one writer or many readers, both re-entrant; the writing thread may also take read locks.
/// A thread that holds only read locks is refused the write lock, and an unlock that matches no lock of this
/// thread is an error.
ZDL_API ZDL_Exception ZDL_SDFDocLock(ZDL_SDFDoc doc);
/// Releases the write lock.
ZDL_API ZDL_Exception ZDL_SDFDocUnlock(ZDL_SDFDoc doc);
/// Takes a read lock, waiting for it.
ZDL_API ZDL_Exception ZDL_SDFDocLockRead(ZDL_SDFDoc doc);
/// Releases a read lock.
ZDL_API ZDL_Exception ZDL_SDFDocUnlockRead(ZDL_SDFDoc doc);
/// Takes the write lock if it is free now; whether it was taken.
ZDL_API ZDL_Exception ZDL_SDFDocTryLock(ZDL_SDFDoc doc, bool* result);
/// Takes a read lock if one can be had now; whether it was taken.
ZDL_API ZDL_Exception ZDL_SDFDocTryLockRead(ZDL_SDFDoc doc, bool* result);

/// A new indirect name.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectName(ZDL_SDFDoc doc, const char* name, ZDL_Obj* obj);
/// A new indirect empty array.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectArray(ZDL_SDFDoc doc, ZDL_Obj* obj);
/// A new indirect boolean.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectBool(ZDL_SDFDoc doc, bool value, ZDL_Obj* obj);
/// A new indirect empty dictionary.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectDict(ZDL_SDFDoc doc, ZDL_Obj* obj);
/// A new indirect null.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectNull(ZDL_SDFDoc doc, ZDL_Obj* obj);
/// A new indirect number.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectNumber(ZDL_SDFDoc doc, double value, ZDL_Obj* obj);
/// A new indirect string of every byte of `buf_value`.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectString(ZDL_SDFDoc doc, ZDL_Bytes buf_value, ZDL_Obj* obj);
/// A new indirect text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStringFromUString(ZDL_SDFDoc doc, ZDL_UString str, ZDL_Obj* obj);
/// As ZDL_PDFDocCreateIndirectStream and ZDL_PDFDocCreateIndirectStreamFromFilter.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStream(ZDL_SDFDoc doc, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain,
                                                     ZDL_Obj* obj);
/// As ZDL_PDFDocCreateIndirectStreamFromFilter.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStreamFromFilter(ZDL_SDFDoc doc, ZDL_Filter data,
                                                               ZDL_Filter no_own_filter_chain, ZDL_Obj* obj);

/// Answers a query of the document's objects; the format is in docs/custom-queries.md. The answer, zero-terminated,
/// is lent until this thread's next call that lends text.
ZDL_API ZDL_Exception ZDL_SDFDocCustomQuery(ZDL_SDFDoc doc, const char* query, uint64_t query_size, const char** answer,
                                            uint64_t* answer_size);

// Name trees and number trees: sorted maps of a document, from byte-string keys or integer keys to objects, kept
// in a tree of dictionaries of any depth. Putting and erasing keep the keys in order and every node's /Limits right;
// a node that grows past 64 entries is split in two. A tree handle names the tree's root object.

ZDL_HANDLE(NameTree);
ZDL_HANDLE(NumberTree);

/// The tree `name` (such as "Dests" or "EmbeddedFiles") of the catalog's /Names dictionary, made empty if the
/// document has none.
ZDL_API ZDL_Exception ZDL_NameTreeCreate(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result);
/// The tree `name` of the catalog's /Names dictionary; when there is none, a tree that is not valid.
ZDL_API ZDL_Exception ZDL_NameTreeFind(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result);
/// The tree whose root is `name_tree`.
ZDL_API ZDL_Exception ZDL_NameTreeCreateFromObj(ZDL_Obj name_tree, ZDL_NameTree* result);
/// Another handle of the same tree.
ZDL_API ZDL_Exception ZDL_NameTreeCopy(ZDL_NameTree d, ZDL_NameTree* result);
/// Whether the tree exists and its root is a dictionary of a tree.
ZDL_API ZDL_Exception ZDL_NameTreeIsValid(ZDL_NameTree tree, bool* result);
/// The value of `key`, or null when the tree does not have it.
ZDL_API ZDL_Exception ZDL_NameTreeGetValue(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj* result);
/// Stores a reference to an indirect `value`, or a copy of a direct one, under `key`.
ZDL_API ZDL_Exception ZDL_NameTreePut(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj value);
/// Removes `key`; a key that the tree does not have changes nothing.
ZDL_API ZDL_Exception ZDL_NameTreeEraseKey(ZDL_NameTree tree, ZDL_RawString key);
/// An iterator over the tree's entries in key order, over all its levels, standing on `key`; past the end when the
/// tree does not have it. DictIteratorKey gives the key's string object, DictIteratorValue its value. It walks the
/// keys the tree had when it was made and passes over those erased since.
ZDL_API ZDL_Exception ZDL_NameTreeGetIterator(ZDL_NameTree tree, ZDL_RawString key, ZDL_DictIterator* result);
/// As ZDL_NameTreeGetIterator, standing on the first entry.
ZDL_API ZDL_Exception ZDL_NameTreeGetIteratorBegin(ZDL_NameTree tree, ZDL_DictIterator* result);
/// Removes the entry that `pos`, an iterator of this tree, stands on; `pos` then stands on the entry after it.
ZDL_API ZDL_Exception ZDL_NameTreeErase(ZDL_NameTree tree, ZDL_DictIterator pos);
/// The tree's root object, or null for a tree that does not exist.
ZDL_API ZDL_Exception ZDL_NameTreeGetSDFObj(ZDL_NameTree tree, ZDL_Obj* result);

/// The tree whose root is `number_tree`.
ZDL_API ZDL_Exception ZDL_NumberTreeCreate(ZDL_Obj number_tree, ZDL_NumberTree* result);
/// Another handle of the same tree.
ZDL_API ZDL_Exception ZDL_NumberTreeCopy(ZDL_NumberTree tree, ZDL_NumberTree* result);
/// Whether the tree exists and its root is a dictionary of a tree.
ZDL_API ZDL_Exception ZDL_NumberTreeIsValid(ZDL_NumberTree tree, bool* result);
/// The value of `key`, or null when the tree does not have it.
ZDL_API ZDL_Exception ZDL_NumberTreeGetValue(ZDL_NumberTree tree, int32_t key, ZDL_Obj* result);
/// Stores a reference to an indirect `value`, or a copy of a direct one, under `key`.
ZDL_API ZDL_Exception ZDL_NumberTreePut(ZDL_NumberTree tree, int32_t key, ZDL_Obj value);
/// Removes `key`; a key that the tree does not have changes nothing.
ZDL_API ZDL_Exception ZDL_NumberTreeEraseKey(ZDL_NumberTree tree, int32_t key);
/// As ZDL_NameTreeGetIterator, standing on `key`; DictIteratorKey gives the key's number object.
ZDL_API ZDL_Exception ZDL_NumberTreeGetIterator(ZDL_NumberTree tree, int32_t key, ZDL_DictIterator* result);
/// As ZDL_NumberTreeGetIterator, standing on the first entry.
ZDL_API ZDL_Exception ZDL_NumberTreeGetIteratorBegin(ZDL_NumberTree tree, ZDL_DictIterator* result);
/// Removes the entry that `pos`, an iterator of this tree, stands on; `pos` then stands on the entry after it.
ZDL_API ZDL_Exception ZDL_NumberTreeErase(ZDL_NumberTree tree, ZDL_DictIterator pos);
/// The tree's root object, or null for a tree that does not exist.
ZDL_API ZDL_Exception ZDL_NumberTreeGetSDFObj(ZDL_NumberTree tree, ZDL_Obj* result);

// The undo history of a document: snapshots of its objects, stream data, page tree and trailer included, and
// steps back and forth between them. The first snapshot is the document as it was opened; an edit after an undo
// ends what could have been redone. Handles of the document's objects stay good across every step.

ZDL_HANDLE(UndoManager);
ZDL_HANDLE(ResultSnapshot);
ZDL_HANDLE(DocSnapshot);

/// A handle of the document's one history; each call gives a new handle, which ZDL_UndoManagerDestroy ends.
ZDL_API ZDL_Exception ZDL_PDFDocGetUndoManager(ZDL_PDFDoc doc, ZDL_UndoManager* result);

/// Forgets the history: the present state becomes its only snapshot, which is given.
ZDL_API ZDL_Exception ZDL_UndoManagerDiscardAllSnapshots(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Restores the snapshot before the present one, dropping any edit made since the present one was taken. With
/// nothing to undo, the result is not ok and nothing changes.
ZDL_API ZDL_Exception ZDL_UndoManagerUndo(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
/// Whether there is a snapshot before the present one to go back to.
ZDL_API ZDL_Exception ZDL_UndoManagerCanUndo(ZDL_UndoManager self, bool* result);
/// The snapshot that an undo would restore, or null.
ZDL_API ZDL_Exception ZDL_UndoManagerGetNextUndoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Restores the snapshot after the present one, if an undo left one.
ZDL_API ZDL_Exception ZDL_UndoManagerRedo(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
/// Whether an undo left a snapshot after the present one.
ZDL_API ZDL_Exception ZDL_UndoManagerCanRedo(ZDL_UndoManager self, bool* result);
/// The snapshot that a redo would restore, or null.
ZDL_API ZDL_Exception ZDL_UndoManagerGetNextRedoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Records the edits made since the present snapshot as a new one; without edits it is a null transition.
ZDL_API ZDL_Exception ZDL_UndoManagerTakeSnapshot(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
/// Destroys this handle of the history; the history stays with the document.
ZDL_API ZDL_Exception ZDL_UndoManagerDestroy(ZDL_UndoManager auto_dealloc_obj);

/// The snapshot the step arrived at.
ZDL_API ZDL_Exception ZDL_ResultSnapshotCurrentState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot);
/// The snapshot the step left.
ZDL_API ZDL_Exception ZDL_ResultSnapshotPreviousState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot);
/// Whether the step was made.
ZDL_API ZDL_Exception ZDL_ResultSnapshotIsOk(ZDL_ResultSnapshot self, bool* result);
/// Whether the states before and after the step are the same.
ZDL_API ZDL_Exception ZDL_ResultSnapshotIsNullTransition(ZDL_ResultSnapshot self, bool* result);
/// Destroys the step's result.
ZDL_API ZDL_Exception ZDL_ResultSnapshotDestroy(ZDL_ResultSnapshot auto_dealloc_obj);

/// A digest of the state: equal states have equal hashes.
ZDL_API ZDL_Exception ZDL_DocSnapshotGetHash(ZDL_DocSnapshot self, uint32_t* hash);
/// Whether the snapshot is still in its document's history, so that undo or redo can reach it.
ZDL_API ZDL_Exception ZDL_DocSnapshotIsValid(ZDL_DocSnapshot self, bool* result);
/// Whether the two snapshots hold the same state.
ZDL_API ZDL_Exception ZDL_DocSnapshotEquals(ZDL_DocSnapshot self, ZDL_DocSnapshot snapshot, bool* result);
/// Destroys the snapshot handle; the history keeps its state.
ZDL_API ZDL_Exception ZDL_DocSnapshotDestroy(ZDL_DocSnapshot auto_dealloc_obj);
