// Documents: opening, passwords, pages and the document lock.
#pragma once

#include "corvan/core.h"

/// A new document without pages.
ZDL_API ZDL_Exception ZDL_PDFDocCreate(ZDL_PDFDoc* result);
/// Opens a document from a copy of the bytes.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromBuffer(ZDL_Bytes buf, ZDL_PDFDoc* result);
/// Opens the document at `filepath`, UTF-8.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromFilePath(const char* filepath, ZDL_PDFDoc* result);
/// Opens the document at `filepath`.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_PDFDoc* result);
/// Opens a document from the rest of what the input filter `no_own_stream` gives. The call takes the filter and
/// destroys it once the document is open; when it fails, the filter stays the caller's, where it stood if it can
/// seek.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromFilter(ZDL_Filter no_own_stream, ZDL_PDFDoc* result);
/// A new document of the same objects that shares nothing with `source`: made from the bytes that a full save of
/// `source` would write, with its unsaved changes, and opened with the password that opened `source`. `source`
/// stays as it was, its changes still unsaved.
ZDL_API ZDL_Exception ZDL_PDFDocCreateShallowCopy(ZDL_PDFDoc source, ZDL_PDFDoc* result);
/// Closes a document and ends every handle inside it. Calls in progress keep it alive until they return.
ZDL_API ZDL_Exception ZDL_PDFDocDestroy(ZDL_PDFDoc doc);

/// Tries the empty password; `result` says whether the document can now be read. `custom_data` must be null.
ZDL_API ZDL_Exception ZDL_PDFDocInitSecurityHandler(ZDL_PDFDoc doc, void* custom_data, bool* result);
/// Tries `password` as user or owner password; a wrong one changes nothing.
ZDL_API ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerUString(ZDL_PDFDoc doc, ZDL_UString password, bool* result);
/// Tries the bytes of `password_buf` as user or owner password; a zero byte in it is an error.
ZDL_API ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerBuffer(ZDL_PDFDoc doc, ZDL_Bytes password_buf, bool* result);
/// Whether the file is encrypted.
ZDL_API ZDL_Exception ZDL_PDFDocIsEncrypted(ZDL_PDFDoc doc, bool* result);

/// Whether anything changed since the document was opened or last saved.
ZDL_API ZDL_Exception ZDL_PDFDocIsModified(ZDL_PDFDoc doc, bool* result);
/// Whether the file's cross-reference table was damaged and had to be rebuilt.
ZDL_API ZDL_Exception ZDL_PDFDocHasRepairedXRef(ZDL_PDFDoc doc, bool* result);
/// Whether the file was opened linearized.
ZDL_API ZDL_Exception ZDL_PDFDocIsLinearized(ZDL_PDFDoc doc, bool* result);
/// "%PDF-" and the version that the writer puts first in the file.
ZDL_API ZDL_Exception ZDL_SDFDocGetHeader(ZDL_SDFDoc doc, const char** header);
/// The document seen as a table of objects: the same handle.
ZDL_API ZDL_Exception ZDL_PDFDocGetSDFDoc(ZDL_PDFDoc doc, ZDL_SDFDoc* sdfdoc);

/// The document's trigger events of ISO 32000, in its order: the keys of the catalog's /AA.
ZDL_ENUM(ZDL_PDFDocEventType){ZDL_PDFDocEventType_WillClose, ZDL_PDFDocEventType_WillSave, ZDL_PDFDocEventType_DidSave,
                              ZDL_PDFDocEventType_WillPrint, ZDL_PDFDocEventType_DidPrint};
/// The action that the event triggers, or null when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetTriggerAction(ZDL_PDFDoc doc, ZDL_PDFDocEventType trigger, ZDL_Obj* obj);

ZDL_API ZDL_Exception ZDL_PDFDocGetPageCount(ZDL_PDFDoc doc, int32_t* result);
/// The page of that 1-based number, or the null handle when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetPage(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Page* result);

/// The document lock: one writer or many readers. The writing thread may also take read locks.
ZDL_API ZDL_Exception ZDL_PDFDocLock(ZDL_PDFDoc doc);
ZDL_API ZDL_Exception ZDL_PDFDocUnlock(ZDL_PDFDoc doc);
ZDL_API ZDL_Exception ZDL_PDFDocLockRead(ZDL_PDFDoc doc);
ZDL_API ZDL_Exception ZDL_PDFDocUnlockRead(ZDL_PDFDoc doc);
/// Take the lock only if that can be done at once.
ZDL_API ZDL_Exception ZDL_PDFDocTryLock(ZDL_PDFDoc doc, bool* result);
ZDL_API ZDL_Exception ZDL_PDFDocTryLockRead(ZDL_PDFDoc doc, bool* result);
/// Take the lock, waiting no longer than `milliseconds` (0: not at all, below 0: an error); false when it was not
/// taken. They refuse what Lock and LockRead refuse.
ZDL_API ZDL_Exception ZDL_PDFDocTimedLock(ZDL_PDFDoc doc, int32_t milliseconds, bool* result);
ZDL_API ZDL_Exception ZDL_PDFDocTimedLockRead(ZDL_PDFDoc doc, int32_t milliseconds, bool* result);

/// How a document is saved; flags combine.
ZDL_ENUM(ZDL_SaveOptions){
    ZDL_SaveOptions_Full = 0,
    /// Appends a revision to the bytes last opened or saved, which stay as they were.
    ZDL_SaveOptions_Incremental = 1 << 0,
    /// Leaves out the objects that nothing refers to.
    ZDL_SaveOptions_RemoveUnused = 1 << 1,
    /// Writes strings in hexadecimal; not with object streams or linearization, whose writer chooses for itself.
    ZDL_SaveOptions_HexStrings = 1 << 2,
    /// Packs objects into object streams, with a cross-reference stream.
    ZDL_SaveOptions_ObjectStreams = 1 << 3,
    /// Arranges the file for viewing while it downloads.
    ZDL_SaveOptions_Linearized = 1 << 4,
};

/// Saves to `path` through a new file and a rename, so that a failure leaves the old file whole. The open
/// document does not change; saving over the file it came from works.
ZDL_API ZDL_Exception ZDL_PDFDocSave(ZDL_PDFDoc doc, const char* path, uint32_t flags);
/// The saved bytes.
ZDL_API ZDL_Exception ZDL_PDFDocSaveMemoryBuffer(ZDL_PDFDoc doc, uint32_t flags, ZDL_Bytes* result);
/// Writes the saved bytes into the output filter `stream`, which stays the caller's and open.
ZDL_API ZDL_Exception ZDL_PDFDocSaveStream(ZDL_PDFDoc doc, ZDL_Filter stream, uint32_t flags);
/// Saves the document linearized, for viewing while it downloads, without unused objects, as a full save (never an
/// appended revision). `opts` is an options dictionary, or null for the defaults: /ObjectStreams (bool, true) packs
/// objects into object streams.
ZDL_API ZDL_Exception ZDL_PDFDocSaveViewerOptimized(ZDL_PDFDoc doc, ZDL_UString path, ZDL_Obj opts);
/// The same, into memory.
ZDL_API ZDL_Exception ZDL_PDFDocSaveViewerOptimizedBuffer(ZDL_PDFDoc doc, ZDL_Obj opts, ZDL_Bytes* result);
