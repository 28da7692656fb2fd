#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_SDFDoc(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("sdfDocCreateFromFileUString", ZDL_SDFDocCreateFromFileUString, {"filepath"});
    group.Add("sdfDocCreateFromFileString", ZDL_SDFDocCreateFromFileString, {"filepath"});
    group.Add("SDFDoc.createShallowCopy", ZDL_SDFDocCreateShallowCopy, {"source"});
    group.Add("SDFDoc.releaseFileHandles", ZDL_SDFDocReleaseFileHandles, {"doc"});
    group.Add("SDFDoc.enableDiskCaching", ZDL_SDFDocEnableDiskCaching, {"doc", "use_cache_flag"});
    group.Add("SDFDoc.isModified", ZDL_SDFDocIsModified, {"doc"});
    group.Add("SDFDoc.hasRepairedXRef", ZDL_SDFDocHasRepairedXRef, {"doc"});
    group.Add("SDFDoc.isFullSaveRequired", ZDL_SDFDocIsFullSaveRequired, {"doc"});
    group.Add("SDFDoc.getTrailer", ZDL_SDFDocGetTrailer, {"doc"});
    group.Add("SDFDoc.getObj", ZDL_SDFDocGetObj, {"doc", "obj_num"});
    group.Add("SDFDoc.importObj", ZDL_SDFDocImportObj, {"doc", "obj", "deep_copy"});
    group.Add("SDFDoc.importObjsWithExcludeList", ZDL_SDFDocImportObjsWithExcludeList,
              {"doc", "obj_list", "exclude_list"});
    group.Add("SDFDoc.xRefSize", ZDL_SDFDocXRefSize, {"doc"});
    group.Add("SDFDoc.clearMarks", ZDL_SDFDocClearMarks, {"doc"});
    group.Add("SDFDoc.swap", ZDL_SDFDocSwap, {"doc", "obj_num1", "obj_num2"});
    group.Add("SDFDoc.save", ZDL_SDFDocSave, {"doc", "path", "flags", "header"});
    group.Add("SDFDoc.saveMemory", ZDL_SDFDocSaveMemory, {"doc", "flags", "header"});
    group.Add("SDFDoc.saveStream", ZDL_SDFDocSaveStream, {"doc", "stream", "flags", "header"});
    group.Add("SDFDoc.getHeader", ZDL_SDFDocGetHeader, {"doc"});
    group.Add("SDFDoc.getFileName", ZDL_SDFDocGetFileName, {"doc"});

    group.Add("SDFDoc.isEncrypted", ZDL_SDFDocIsEncrypted, {"doc"});
    group.Add("SDFDoc.initStdSecurityHandlerUString", ZDL_SDFDocInitStdSecurityHandlerUString, {"doc", "password"});
    group.Add("SDFDoc.isLinearized", ZDL_SDFDocIsLinearized, {"doc"});
    group.Add("SDFDoc.getLinearizationDict", ZDL_SDFDocGetLinearizationDict, {"doc"});
    group.Add("SDFDoc.getHintStream", ZDL_SDFDocGetHintStream, {"doc"});
    group.Add("SDFDoc.lock", ZDL_SDFDocLock, {"doc"});
    group.Add("SDFDoc.unlock", ZDL_SDFDocUnlock, {"doc"});
    group.Add("SDFDoc.lockRead", ZDL_SDFDocLockRead, {"doc"});
    group.Add("SDFDoc.unlockRead", ZDL_SDFDocUnlockRead, {"doc"});
    group.Add("SDFDoc.tryLock", ZDL_SDFDocTryLock, {"doc"});
    group.Add("SDFDoc.tryLockRead", ZDL_SDFDocTryLockRead, {"doc"});
    group.Add("SDFDoc.createIndirectName", ZDL_SDFDocCreateIndirectName, {"doc", "name"});
    group.Add("SDFDoc.createIndirectArray", ZDL_SDFDocCreateIndirectArray, {"doc"});
    group.Add("SDFDoc.createIndirectBool", ZDL_SDFDocCreateIndirectBool, {"doc", "value"});
    group.Add("SDFDoc.createIndirectDict", ZDL_SDFDocCreateIndirectDict, {"doc"});
    group.Add("SDFDoc.createIndirectNull", ZDL_SDFDocCreateIndirectNull, {"doc"});
    group.Add("SDFDoc.createIndirectNumber", ZDL_SDFDocCreateIndirectNumber, {"doc", "value"});
    group.Add("SDFDoc.createIndirectString", ZDL_SDFDocCreateIndirectString, {"doc", "buf_value"});
    group.Add("SDFDoc.createIndirectStringFromUString", ZDL_SDFDocCreateIndirectStringFromUString, {"doc", "str"});
    group.Add("SDFDoc.createIndirectStreamFromFilter", ZDL_SDFDocCreateIndirectStreamFromFilter,
              {"doc", "data", "no_own_filter_chain"});
    group.Add("SDFDoc.createIndirectStream", ZDL_SDFDocCreateIndirectStream,
              {"doc", "data_buf", "no_own_filter_chain"});
}

void RegisterHandWrittenCommand_SDFDocApplyCustomQuery(PDFWorkerInstance& worker) {
    /// Answers a query of the document's objects (docs/custom-queries.md), as text up to its first zero byte.
    /// Keys: `doc`: SDFDoc handle, `query`: string. Reply: string.
    worker.RegisterLibraryCommand("SDFDoc.applyCustomQuery", [](PDFWorkerInstance& worker, const WorkerDictionary& data,
                                                                const WorkerVar& callbackId) {
        const auto doc = reinterpret_cast<ZDL_SDFDoc>(uintptr_t(RequireHandle(data, "doc")));
        const std::string query = RequireString(data, "query");
        const char* answer = nullptr;
        uint64_t size = 0;
        Common::ThrowOnError(ZDL_SDFDocCustomQuery(doc, query.data(), query.size(), &answer, &size));
        // The answer goes up to its zero byte; the length the library gives is not used.
        worker.PostReply(WorkerVar(answer ? answer : ""), callbackId);
    });
}

}  // namespace zandrel
