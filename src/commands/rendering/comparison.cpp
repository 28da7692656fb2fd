/*
 * Binds two commands on a whole document: one generates its thumbnails at a given size, the other
 * appends a visual comparison to it.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/rendering.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocVisualComparisons(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.generateThumbnails", ZDL_PDFDocGenerateThumbnails, {"doc", "size"});
    group.Add("PDFDoc.appendVisualDiff", ZDL_PDFDocAppendVisualDiff, {"doc", "p1", "p2", "opts"});
}

}  // namespace zandrel
