#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/document.h"
#include "corvan/objects.h"
#include "corvan/settings.h"

namespace zandrel {

void RegisterSharedCommandGroup_corvanGetVersion(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanGetVersion", ZDL_CorvanGetVersion);
}

void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfDocCreate", ZDL_PDFDocCreate);
    group.Add("pdfDocCreateFromBuffer", ZDL_PDFDocCreateFromBuffer, {"buf"});
    group.Add("pdfDocCreateFromFilePath", ZDL_PDFDocCreateFromFilePath, {"filepath"});
    group.Add("PDFDoc.destroy", ZDL_PDFDocDestroy, {"auto_dealloc_obj"});
    group.Add("PDFDoc.isEncrypted", ZDL_PDFDocIsEncrypted, {"doc"});
    group.Add("PDFDoc.initStdSecurityHandlerUString", ZDL_PDFDocInitStdSecurityHandlerUString, {"doc", "password"});
    group.Add("PDFDoc.save", ZDL_PDFDocSave, {"doc", "path", "flags"});
    group.Add("PDFDoc.saveMemoryBuffer", ZDL_PDFDocSaveMemoryBuffer, {"doc", "flags"});
    group.Add("PDFDoc.getPageCount", ZDL_PDFDocGetPageCount, {"doc"});
    group.Add("PDFDoc.getPage", ZDL_PDFDocGetPage, {"doc", "page_number"});
    group.Add("PDFDoc.getTrailer", ZDL_PDFDocGetTrailer, {"doc"});
    group.Add("PDFDoc.getRoot", ZDL_PDFDocGetRoot, {"doc"});
    group.Add("PDFDoc.createIndirectName", ZDL_PDFDocCreateIndirectName, {"doc", "name"});
    group.Add("PDFDoc.createIndirectArray", ZDL_PDFDocCreateIndirectArray, {"doc"});
    group.Add("PDFDoc.createIndirectBool", ZDL_PDFDocCreateIndirectBool, {"doc", "value"});
    group.Add("PDFDoc.createIndirectDict", ZDL_PDFDocCreateIndirectDict, {"doc"});
    group.Add("PDFDoc.createIndirectNull", ZDL_PDFDocCreateIndirectNull, {"doc"});
    group.Add("PDFDoc.createIndirectNumber", ZDL_PDFDocCreateIndirectNumber, {"doc", "value"});
    group.Add("PDFDoc.createIndirectStringFromUString", ZDL_PDFDocCreateIndirectStringFromUString, {"doc", "str"});
    group.Add("PDFDoc.lock", ZDL_PDFDocLock, {"doc"});
    group.Add("PDFDoc.unlock", ZDL_PDFDocUnlock, {"doc"});
    group.Add("PDFDoc.lockRead", ZDL_PDFDocLockRead, {"doc"});
    group.Add("PDFDoc.unlockRead", ZDL_PDFDocUnlockRead, {"doc"});
}

}  // namespace zandrel
