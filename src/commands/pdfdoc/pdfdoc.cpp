/*
 * Binds the commands for a document as a whole: opening, unlocking with a password, saving,
 * locking and closing. A create command yields the handle that the others take under `doc`, up to
 * PDFDoc.destroy, which ends its use.
 */
#include "corvan/pdfdoc.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfDocCreate", ZDL_PDFDocCreate);
    group.Add("pdfDocCreateFromBuffer", ZDL_PDFDocCreateFromBuffer, {"buf"});
    // Both path forms use the key `filepath`, without the underscore that `file_path` has in the
    // PDF/A commands.
    group.Add("pdfDocCreateFromUFilePath", ZDL_PDFDocCreateFromUFilePath, {"filepath"});
    group.Add("pdfDocCreateFromFilePath", ZDL_PDFDocCreateFromFilePath, {"filepath"});
    group.Add("pdfDocCreateFromFilter", ZDL_PDFDocCreateFromFilter, {"no_own_stream"});
    group.Add("PDFDoc.createShallowCopy", ZDL_PDFDocCreateShallowCopy, {"source"});
    group.Add("PDFDoc.destroy", ZDL_PDFDocDestroy, {"auto_dealloc_obj"});
    group.Add("PDFDoc.isEncrypted", ZDL_PDFDocIsEncrypted, {"doc"});
    // The password commands differ in type and key: text goes under `password`, raw bytes under
    // `password_buf`.
    group.Add("PDFDoc.initStdSecurityHandlerUString", ZDL_PDFDocInitStdSecurityHandlerUString, {"doc", "password"});
    group.Add("PDFDoc.initStdSecurityHandlerBuffer", ZDL_PDFDocInitStdSecurityHandlerBuffer, {"doc", "password_buf"});
    group.Add("PDFDoc.isModified", ZDL_PDFDocIsModified, {"doc"});
    group.Add("PDFDoc.hasRepairedXRef", ZDL_PDFDocHasRepairedXRef, {"doc"});
    group.Add("PDFDoc.isLinearized", ZDL_PDFDocIsLinearized, {"doc"});
    group.Add("PDFDoc.save", ZDL_PDFDocSave, {"doc", "path", "flags"});
    // The memory form drops `path` and keeps `flags`; the viewer-optimized pair below does the
    // same with `opts`.
    group.Add("PDFDoc.saveMemoryBuffer", ZDL_PDFDocSaveMemoryBuffer, {"doc", "flags"});
    group.Add("PDFDoc.saveStream", ZDL_PDFDocSaveStream, {"doc", "stream", "flags"});
    group.Add("PDFDoc.saveViewerOptimized", ZDL_PDFDocSaveViewerOptimized, {"doc", "path", "opts"});
    group.Add("PDFDoc.saveViewerOptimizedBuffer", ZDL_PDFDocSaveViewerOptimizedBuffer, {"doc", "opts"});
    group.Add("PDFDoc.getPageCount", ZDL_PDFDocGetPageCount, {"doc"});
    group.Add("PDFDoc.getPage", ZDL_PDFDocGetPage, {"doc", "page_number"});
    group.Add("PDFDoc.getTriggerAction", ZDL_PDFDocGetTriggerAction, {"doc", "trigger"});
    group.Add("PDFDoc.getSDFDoc", ZDL_PDFDocGetSDFDoc, {"doc"});
    // Taking and releasing are separate commands, so the caller has to send the matching unlock
    // itself, also when a command in between has failed. A lock goes with unlock, a lockRead with
    // unlockRead.
    group.Add("PDFDoc.lock", ZDL_PDFDocLock, {"doc"});
    group.Add("PDFDoc.unlock", ZDL_PDFDocUnlock, {"doc"});
    group.Add("PDFDoc.lockRead", ZDL_PDFDocLockRead, {"doc"});
    group.Add("PDFDoc.unlockRead", ZDL_PDFDocUnlockRead, {"doc"});
    // The try and timed forms can end without the lock, so an unlock belongs only after one that
    // obtained it.
    group.Add("PDFDoc.tryLock", ZDL_PDFDocTryLock, {"doc"});
    group.Add("PDFDoc.tryLockRead", ZDL_PDFDocTryLockRead, {"doc"});
    // The wait is given in milliseconds: 1500 stands for one and a half seconds.
    group.Add("PDFDoc.timedLock", ZDL_PDFDocTimedLock, {"doc", "milliseconds"});
    group.Add("PDFDoc.timedLockRead", ZDL_PDFDocTimedLockRead, {"doc", "milliseconds"});
}

}  // namespace zandrel
