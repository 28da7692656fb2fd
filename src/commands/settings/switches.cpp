#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/settings.h"

namespace zandrel {

void RegisterSharedCommandGroup_Switches(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanSetDefaultFlateCompressionLevel", ZDL_CorvanSetDefaultFlateCompressionLevel, {"level"});
    group.Add("corvanSetViewerCache", ZDL_CorvanSetViewerCache, {"max_cache_size", "on_disk"});
    group.Add("corvanEnableJavaScript", ZDL_CorvanEnableJavaScript, {"enable"});
    group.Add("corvanIsJavaScriptEnabled", ZDL_CorvanIsJavaScriptEnabled);
    group.Add("corvanSetLogLevel", ZDL_CorvanSetLogLevel, {"level"});
}

}  // namespace zandrel
