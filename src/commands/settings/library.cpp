#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/settings.h"

namespace zandrel {

void RegisterSharedCommandGroup_Settings(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanTerminateEx", ZDL_CorvanTerminateEx, {"termination_level"});
    group.Add("corvanGetVersion", ZDL_CorvanGetVersion);
    group.Add("corvanGetVersionString", ZDL_CorvanGetVersionString);
}

void RegisterHandWrittenCommand_corvanTerminate(PDFWorkerInstance& worker) {
    // The same call as "corvanTerminateEx", under its older name.
    CommandGroup(worker).Add("corvanTerminate", ZDL_CorvanTerminateEx, {"termination_level"});
}

}  // namespace zandrel
