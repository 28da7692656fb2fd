/*
 * Registers the commands for the class map of a tagged PDF, which ties class names to attribute
 * objects.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_ClassMap(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("classMapCreate", ZDL_ClassMapCreate, {"dict"});
    // The label here is p, not map as in the two entries below.
    group.Add("ClassMap.copy", ZDL_ClassMapCopy, {"p"});
    group.Add("ClassMap.isValid", ZDL_ClassMapIsValid, {"map"});
    group.Add("ClassMap.getSDFObj", ZDL_ClassMapGetSDFObj, {"map"});
}

}  // namespace zandrel
