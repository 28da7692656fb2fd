#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/settings.h"

namespace zandrel {

void RegisterSharedCommandGroup_FontSettings(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanAddFontSubstFromName", ZDL_CorvanAddFontSubstFromName, {"fontname", "fontpath"});
    group.Add("corvanGetSystemFontList", ZDL_CorvanGetSystemFontList);
    group.Add("corvanSetResourcesPath", ZDL_CorvanSetResourcesPath, {"path"});
    group.Add("corvanAddResourceSearchPath", ZDL_CorvanAddResourceSearchPath, {"path"});
}

}  // namespace zandrel
