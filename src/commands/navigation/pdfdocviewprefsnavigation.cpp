#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocViewPrefsNavigation(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDocViewPrefs.setInitialPage", ZDL_PDFDocViewPrefsSetInitialPage, {"p", "dest"});
}

}  // namespace zandrel
