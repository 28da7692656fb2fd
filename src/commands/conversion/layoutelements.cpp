#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_LayoutElements(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfDocCreateFromLayoutEls", ZDL_PDFDocCreateFromLayoutEls, {"buf"});
}

}  // namespace zandrel
