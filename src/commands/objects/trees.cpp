#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_NameTree(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("nameTreeCreate", ZDL_NameTreeCreate, {"doc", "name"});
    group.Add("nameTreeFind", ZDL_NameTreeFind, {"doc", "name"});
    group.Add("nameTreeCreateFromObj", ZDL_NameTreeCreateFromObj, {"name_tree"});
    group.Add("NameTree.copy", ZDL_NameTreeCopy, {"d"});
    group.Add("NameTree.isValid", ZDL_NameTreeIsValid, {"tree"});
    group.Add("NameTree.getValue", ZDL_NameTreeGetValue, {"tree", "key"});
    group.Add("NameTree.put", ZDL_NameTreePut, {"tree", "key", "value"});
    group.Add("NameTree.eraseKey", ZDL_NameTreeEraseKey, {"tree", "key"});
    group.Add("NameTree.getIterator", ZDL_NameTreeGetIterator, {"tree", "key"});
    group.Add("NameTree.getIteratorBegin", ZDL_NameTreeGetIteratorBegin, {"tree"});
    group.Add("NameTree.erase", ZDL_NameTreeErase, {"tree", "pos"});
    group.Add("NameTree.getSDFObj", ZDL_NameTreeGetSDFObj, {"tree"});
}

void RegisterSharedCommandGroup_NumberTree(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("numberTreeCreate", ZDL_NumberTreeCreate, {"number_tree"});
    group.Add("NumberTree.copy", ZDL_NumberTreeCopy, {"tree"});
    group.Add("NumberTree.isValid", ZDL_NumberTreeIsValid, {"tree"});
    group.Add("NumberTree.getValue", ZDL_NumberTreeGetValue, {"tree", "key"});
    group.Add("NumberTree.put", ZDL_NumberTreePut, {"tree", "key", "value"});
    group.Add("NumberTree.eraseKey", ZDL_NumberTreeEraseKey, {"tree", "key"});
    group.Add("NumberTree.getIterator", ZDL_NumberTreeGetIterator, {"tree", "key"});
    group.Add("NumberTree.getIteratorBegin", ZDL_NumberTreeGetIteratorBegin, {"tree"});
    group.Add("NumberTree.erase", ZDL_NumberTreeErase, {"tree", "pos"});
    group.Add("NumberTree.getSDFObj", ZDL_NumberTreeGetSDFObj, {"tree"});
}

}  // namespace zandrel
