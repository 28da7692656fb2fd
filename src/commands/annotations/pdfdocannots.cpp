#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocAnnots(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.flattenAnnotations", ZDL_PDFDocFlattenAnnotations, {"doc", "forms_only"});
    group.Add("PDFDoc.flattenAnnotationsAdvanced", ZDL_PDFDocFlattenAnnotationsAdvanced, {"doc", "flags"});
}

}  // namespace zandrel
