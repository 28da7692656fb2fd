#include "corvan/settings.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

void RegisterSharedCommandGroup_Settings(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanTerminateEx", ZDL_CorvanTerminateEx, {"termination_level"});
    group.Add("corvanSetDefaultFlateCompressionLevel", ZDL_CorvanSetDefaultFlateCompressionLevel, {"level"});
    group.Add("corvanSetViewerCache", ZDL_CorvanSetViewerCache, {"max_cache_size", "on_disk"});
    group.Add("corvanEnableJavaScript", ZDL_CorvanEnableJavaScript, {"enable"});
    group.Add("corvanIsJavaScriptEnabled", ZDL_CorvanIsJavaScriptEnabled);
    group.Add("corvanAddFontSubstFromName", ZDL_CorvanAddFontSubstFromName, {"fontname", "fontpath"});
    group.Add("corvanGetVersion", ZDL_CorvanGetVersion);
    group.Add("corvanSetLogLevel", ZDL_CorvanSetLogLevel, {"level"});
    group.Add("corvanGetSystemFontList", ZDL_CorvanGetSystemFontList);
    group.Add("corvanSetResourcesPath", ZDL_CorvanSetResourcesPath, {"path"});
    group.Add("corvanAddResourceSearchPath", ZDL_CorvanAddResourceSearchPath, {"path"});
    group.Add("corvanGetVersionString", ZDL_CorvanGetVersionString);
}

void RegisterHandWrittenCommand_corvanTerminate(PDFWorkerInstance& worker) {
    // The same call as "corvanTerminateEx", under its older name.
    CommandGroup(worker).Add("corvanTerminate", ZDL_CorvanTerminateEx, {"termination_level"});
}

}  // namespace zandrel
