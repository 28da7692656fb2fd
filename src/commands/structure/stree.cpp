/*
 * Registers the commands for the structure tree root: creating it, adding and counting children,
 * and reaching the role map and class map.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_STree(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    // Starts from an existing dictionary, whereas sTreeCreateFromPDFDoc takes the document itself.
    group.Add("sTreeCreate", ZDL_STreeCreate, {"struct_dict"});
    group.Add("sTreeCreateFromPDFDoc", ZDL_STreeCreateFromPDFDoc, {"doc"});
    group.Add("STree.insert", ZDL_STreeInsert, {"tree", "kid", "insert_before"});
    group.Add("STree.copy", ZDL_STreeCopy, {"c"});
    group.Add("STree.isValid", ZDL_STreeIsValid, {"tree"});
    group.Add("STree.getNumKids", ZDL_STreeGetNumKids, {"tree"});
    // Takes an index, to be used with the count from getNumKids.
    group.Add("STree.getKid", ZDL_STreeGetKid, {"tree", "index"});
    group.Add("STree.getRoleMap", ZDL_STreeGetRoleMap, {"tree"});
    group.Add("STree.getClassMap", ZDL_STreeGetClassMap, {"tree"});
    group.Add("STree.getSDFObj", ZDL_STreeGetSDFObj, {"tree"});
}

}  // namespace zandrel
