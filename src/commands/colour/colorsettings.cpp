#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"

namespace zandrel {

void RegisterSharedCommandGroup_ColorSettings(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("corvanSetColorManagement", ZDL_CorvanSetColorManagement, {"t"});
    group.Add("corvanSetDefaultDeviceRGBProfile", ZDL_CorvanSetDefaultDeviceRGBProfile, {"icc_filename"});
    group.Add("corvanSetDefaultDeviceCMYKProfileFromFilter", ZDL_CorvanSetDefaultDeviceCMYKProfileFromFilter,
              {"stream"});
    group.Add("corvanSetDefaultDeviceRGBProfileFromFilter", ZDL_CorvanSetDefaultDeviceRGBProfileFromFilter, {"stream"});
}

}  // namespace zandrel
