#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_PageForm(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Page.flattenField", ZDL_PageFlattenField, {"page", "field_to_flatten"});
}

}  // namespace zandrel
