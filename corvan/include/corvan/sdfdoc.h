// A document seen as a table of numbered objects: opening, state, objects by number, importing, saving, the
// document lock, linearization and new indirect objects. A PDFDoc handle is an SDFDoc handle.
#pragma once

#include "corvan/core.h"
#include "corvan/document.h"

/// Opens the document at `filepath`.
ZDL_API ZDL_Exception ZDL_SDFDocCreateFromFileUString(ZDL_UString filepath, ZDL_SDFDoc* doc);
ZDL_API ZDL_Exception ZDL_SDFDocCreateFromFileString(const char* filepath, ZDL_SDFDoc* doc);
/// As ZDL_PDFDocCreateShallowCopy.
ZDL_API ZDL_Exception ZDL_SDFDocCreateShallowCopy(ZDL_SDFDoc source, ZDL_SDFDoc* result);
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
ZDL_API ZDL_Exception ZDL_SDFDocSaveMemory(ZDL_SDFDoc doc, uint32_t flags, const char* header, ZDL_Bytes* result);
/// Writes the saved bytes into the output filter `stream`, which stays the caller's and open.
ZDL_API ZDL_Exception ZDL_SDFDocSaveStream(ZDL_SDFDoc doc, ZDL_Filter stream, uint32_t flags, const char* header);
/// The path it was opened from, empty when it came from memory or was made new.
ZDL_API ZDL_Exception ZDL_SDFDocGetFileName(ZDL_SDFDoc doc, ZDL_UString* name);

ZDL_API ZDL_Exception ZDL_SDFDocIsEncrypted(ZDL_SDFDoc doc, bool* result);
/// Tries `password` as user or owner password; a wrong one changes nothing.
ZDL_API ZDL_Exception ZDL_SDFDocInitStdSecurityHandlerUString(ZDL_SDFDoc doc, ZDL_UString password, bool* result);

/// Whether the file was written for viewing while it downloads, and its linearization dictionary and hint stream
/// (null when it was not).
ZDL_API ZDL_Exception ZDL_SDFDocIsLinearized(ZDL_SDFDoc doc, bool* result);
ZDL_API ZDL_Exception ZDL_SDFDocGetLinearizationDict(ZDL_SDFDoc doc, ZDL_Obj* dict);
ZDL_API ZDL_Exception ZDL_SDFDocGetHintStream(ZDL_SDFDoc doc, ZDL_Obj* stream);

/// The document lock: one writer or many readers, both re-entrant; the writing thread may also take read locks.
/// A thread that holds only read locks is refused the write lock, and an unlock that matches no lock of this
/// thread is an error.
ZDL_API ZDL_Exception ZDL_SDFDocLock(ZDL_SDFDoc doc);
ZDL_API ZDL_Exception ZDL_SDFDocUnlock(ZDL_SDFDoc doc);
ZDL_API ZDL_Exception ZDL_SDFDocLockRead(ZDL_SDFDoc doc);
ZDL_API ZDL_Exception ZDL_SDFDocUnlockRead(ZDL_SDFDoc doc);
ZDL_API ZDL_Exception ZDL_SDFDocTryLock(ZDL_SDFDoc doc, bool* result);
ZDL_API ZDL_Exception ZDL_SDFDocTryLockRead(ZDL_SDFDoc doc, bool* result);

/// New indirect objects.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectName(ZDL_SDFDoc doc, const char* name, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectArray(ZDL_SDFDoc doc, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectBool(ZDL_SDFDoc doc, bool value, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectDict(ZDL_SDFDoc doc, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectNull(ZDL_SDFDoc doc, ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectNumber(ZDL_SDFDoc doc, double value, ZDL_Obj* obj);
/// Every byte of `buf_value`.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectString(ZDL_SDFDoc doc, ZDL_Bytes buf_value, ZDL_Obj* obj);
/// A text string: PDFDocEncoding where it can, UTF-16BE otherwise.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStringFromUString(ZDL_SDFDoc doc, ZDL_UString str, ZDL_Obj* obj);
/// As ZDL_PDFDocCreateIndirectStream and ZDL_PDFDocCreateIndirectStreamFromFilter.
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStream(ZDL_SDFDoc doc, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain,
                                                     ZDL_Obj* obj);
ZDL_API ZDL_Exception ZDL_SDFDocCreateIndirectStreamFromFilter(ZDL_SDFDoc doc, ZDL_Filter data,
                                                               ZDL_Filter no_own_filter_chain, ZDL_Obj* obj);

/// Answers a query of the document's objects; the format is in docs/custom-queries.md. The answer, zero-terminated,
/// is lent until this thread's next call that lends text.
ZDL_API ZDL_Exception ZDL_SDFDocCustomQuery(ZDL_SDFDoc doc, const char* query, uint64_t query_size, const char** answer,
                                            uint64_t* answer_size);
