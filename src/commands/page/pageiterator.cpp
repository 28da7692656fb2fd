/*
 * Binds the one command that asks for a document's page iterator, given the document's handle and
 * a page number.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/page.h"

namespace zandrel {

void RegisterSharedCommandGroup_PageIterator(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getPageIterator", ZDL_PDFDocGetPageIterator, {"doc", "page_number"});
}

}  // namespace zandrel
