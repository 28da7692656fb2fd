#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_AddOnModules(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("cadModuleIsModuleAvailable", ZDL_CADModuleIsModuleAvailable);
    group.Add("vornexModuleIsModuleAvailable", ZDL_VornexModuleIsModuleAvailable);
    group.Add("sorvikModuleIsModuleAvailable", ZDL_SorvikModuleIsModuleAvailable);
    group.Add("tarnwellModuleIsModuleAvailable", ZDL_TarnwellModuleIsModuleAvailable);
    group.Add("lumiskModuleIsModuleAvailable", ZDL_LumiskModuleIsModuleAvailable);
}

}  // namespace zandrel
