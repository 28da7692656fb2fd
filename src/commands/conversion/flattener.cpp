#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_Flattener(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("flattenerCreate", ZDL_FlattenerCreate);
    group.Add("Flattener.destroy", ZDL_FlattenerDestroy, {"auto_dealloc_obj"});
    group.Add("Flattener.setDPI", ZDL_FlattenerSetDPI, {"flattener", "dpi"});
    group.Add("Flattener.setThreshold", ZDL_FlattenerSetThreshold, {"flattener", "threshold"});
    group.Add("Flattener.setMaximumImagePixels", ZDL_FlattenerSetMaximumImagePixels, {"flattener", "max_pixels"});
    group.Add("Flattener.setPreferJPG", ZDL_FlattenerSetPreferJPG, {"flattener", "jpg"});
    group.Add("Flattener.setJPGQuality", ZDL_FlattenerSetJPGQuality, {"flattener", "quality"});
    group.Add("Flattener.setPathHinting", ZDL_FlattenerSetPathHinting, {"flattener", "hinting"});
    group.Add("Flattener.process", ZDL_FlattenerProcess, {"flattener", "doc", "mode"});
    group.Add("Flattener.processPage", ZDL_FlattenerProcessPage, {"flattener", "page", "mode"});
}

}  // namespace zandrel
