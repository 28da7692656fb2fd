/*
 * Registers the single command that leads from a page element back to the structure element that
 * holds it.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_ElementStructure(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Element.getParentStructElement", ZDL_ElementGetParentStructElement, {"e"});
}

}  // namespace zandrel
