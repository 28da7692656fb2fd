#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/layers.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocLayers(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.hasOC", ZDL_PDFDocHasOC, {"doc"});
    group.Add("PDFDoc.getOCGs", ZDL_PDFDocGetOCGs, {"doc"});
    group.Add("PDFDoc.getOCGConfig", ZDL_PDFDocGetOCGConfig, {"doc"});
}

}  // namespace zandrel
