#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_ViewChangeCollection(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("viewChangeCollectionCreate", ZDL_ViewChangeCollectionCreate);
    group.Add("ViewChangeCollection.destroy", ZDL_ViewChangeCollectionDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
