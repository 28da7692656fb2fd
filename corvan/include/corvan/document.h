// Documents: opening, passwords, pages and the document lock.
#pragma once

#include "corvan/core.h"

/// A new document without pages.
ZDL_API ZDL_Exception ZDL_PDFDocCreate(ZDL_PDFDoc* result);
/// Opens a document from a copy of the bytes.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromBuffer(ZDL_Bytes buf, ZDL_PDFDoc* result);
/// Opens the document at `filepath`, UTF-8.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromFilePath(const char* filepath, ZDL_PDFDoc* result);
/// Closes a document and ends every handle inside it. Calls in progress keep it alive until they return.
ZDL_API ZDL_Exception ZDL_PDFDocDestroy(ZDL_PDFDoc doc);

/// Tries the empty password; `result` says whether the document can now be read. `custom_data` must be null.
ZDL_API ZDL_Exception ZDL_PDFDocInitSecurityHandler(ZDL_PDFDoc doc, void* custom_data, bool* result);
/// Tries `password` as user or owner password; a wrong one changes nothing.
ZDL_API ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerUString(ZDL_PDFDoc doc, ZDL_UString password, bool* result);
/// Whether the file is encrypted.
ZDL_API ZDL_Exception ZDL_PDFDocIsEncrypted(ZDL_PDFDoc doc, bool* result);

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
