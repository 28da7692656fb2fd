#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/filters.h"

namespace zandrel {

void RegisterSharedCommandGroup_FilterIterator(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Filter.createInputIterator", ZDL_FilterCreateInputIterator, {"filter"});
}

}  // namespace zandrel
