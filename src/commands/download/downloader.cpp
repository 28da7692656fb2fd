#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/download.h"

namespace zandrel {

void RegisterSharedCommandGroup_Download(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getDownloadedByteCount", ZDL_PDFDocGetDownloadedByteCount, {"doc"});
    group.Add("PDFDoc.getTotalRemoteByteCount", ZDL_PDFDocGetTotalRemoteByteCount, {"doc"});
}

}  // namespace zandrel
