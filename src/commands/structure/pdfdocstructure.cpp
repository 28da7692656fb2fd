/*
 * Registers the two document-level structure queries, one fetching the structure tree and the
 * other asking whether the document is tagged.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocStructure(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getStructTree", ZDL_PDFDocGetStructTree, {"doc"});
    group.Add("PDFDoc.isTagged", ZDL_PDFDocIsTagged, {"doc"});
}

}  // namespace zandrel
