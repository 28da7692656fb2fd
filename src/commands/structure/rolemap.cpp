/*
 * Registers the role map commands; a role map translates a document's own structure types into
 * other, usually standard, ones.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_RoleMap(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("roleMapCreate", ZDL_RoleMapCreate, {"dict"});
    group.Add("RoleMap.copy", ZDL_RoleMapCopy, {"p"});
    group.Add("RoleMap.isValid", ZDL_RoleMapIsValid, {"map"});
    // The only entry here with two arguments: the type to look up goes with the map.
    group.Add("RoleMap.getDirectMap", ZDL_RoleMapGetDirectMap, {"map", "type"});
    group.Add("RoleMap.getSDFObj", ZDL_RoleMapGetSDFObj, {"map"});
}

}  // namespace zandrel
