#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocNavigation(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.jsContextInitialize", ZDL_PDFDocJSContextInitialize, {"doc"});
    group.Add("PDFDoc.getOpenAction", ZDL_PDFDocGetOpenAction, {"doc"});
    group.Add("PDFDoc.setOpenAction", ZDL_PDFDocSetOpenAction, {"doc", "action"});
    group.Add("PDFDoc.getFirstBookmark", ZDL_PDFDocGetFirstBookmark, {"doc"});
    group.Add("PDFDoc.addRootBookmark", ZDL_PDFDocAddRootBookmark, {"doc", "root_bookmark"});
    group.Add("PDFDoc.addFileAttachment", ZDL_PDFDocAddFileAttachment, {"doc", "file_key", "embedded_file"});
}

}  // namespace zandrel
