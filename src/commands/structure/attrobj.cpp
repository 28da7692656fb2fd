/*
 * Registers creation, copying and two read commands for structure attribute objects.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_AttrObj(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("attrObjCreate", ZDL_AttrObjCreate, {"dict"});
    group.Add("AttrObj.copy", ZDL_AttrObjCopy, {"a"});
    // In PDF, an attribute object's owner names the application or standard that defines its
    // attributes, so it decides how they are read.
    group.Add("AttrObj.getOwner", ZDL_AttrObjGetOwner, {"obj"});
    group.Add("AttrObj.getSDFObj", ZDL_AttrObjGetSDFObj, {"obj"});
}

}  // namespace zandrel
