#include "corvan/page.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Page.isValid", ZDL_PageIsValid, {"page"});
    group.Add("Page.getCropBox", ZDL_PageGetCropBox, {"page"});
    group.Add("Page.getMediaBox", ZDL_PageGetMediaBox, {"page"});
    group.Add("Page.getRotation", ZDL_PageGetRotation, {"page"});
    group.Add("Page.getDefaultMatrix", ZDL_PageGetDefaultMatrix, {"page", "flip_y", "box_type", "angle"});
    group.Add("Page.getSDFObj", ZDL_PageGetSDFObj, {"page"});
}

}  // namespace zandrel
