/*
 * Registers the logical-structure commands of tagged PDF on a worker through three functions, each
 * with its own short-lived CommandGroup. One covers structure elements, one the tree root with its
 * maps and attribute objects, and one content items. At run time a caller typically goes from a
 * document to its tree, down through the elements by index, and ends at content items that point
 * into page content. None of the functions calls another, and a worker receives the families whose
 * functions are run on it.
 */
#include "corvan/structure.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

// Both create commands lack a receiver: one wraps a given dictionary, the other takes a document
// and a structure type.
void RegisterSharedCommandGroup_SElement(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("sElementCreate", ZDL_SElementCreate, {"dict"});
    group.Add("sElementCreateFromPDFDoc", ZDL_SElementCreateFromPDFDoc, {"doc", "struct_type"});
    // The one registration in these three functions made with AddRecordsOnly. The argument labels
    // have the same form as those of STree.insert, which uses plain Add, so the labels do not show
    // the difference.
    group.AddRecordsOnly("SElement.insert", ZDL_SElementInsert, {"e", "kid", "insert_before"});
    group.Add("SElement.createContentItem", ZDL_SElementCreateContentItem, {"e", "doc", "page", "insert_before"});
    group.Add("SElement.isValid", ZDL_SElementIsValid, {"e"});
    group.Add("SElement.getType", ZDL_SElementGetType, {"e"});
    group.Add("SElement.getNumKids", ZDL_SElementGetNumKids, {"e"});
    // Callers loop over getNumKids, test a position here, then fetch it with getAsContentItem or
    // getAsStructElem using that same index.
    group.Add("SElement.isContentItem", ZDL_SElementIsContentItem, {"e", "index"});
    group.Add("SElement.getAsContentItem", ZDL_SElementGetAsContentItem, {"e", "index"});
    group.Add("SElement.getAsStructElem", ZDL_SElementGetAsStructElem, {"e", "index"});
    group.Add("SElement.getParent", ZDL_SElementGetParent, {"e"});
    group.Add("SElement.getStructTreeRoot", ZDL_SElementGetStructTreeRoot, {"e"});
    group.Add("SElement.hasTitle", ZDL_SElementHasTitle, {"e"});
    group.Add("SElement.getTitle", ZDL_SElementGetTitle, {"e"});
    group.Add("SElement.getID", ZDL_SElementGetID, {"e"});
    group.Add("SElement.hasActualText", ZDL_SElementHasActualText, {"e"});
    group.Add("SElement.getActualText", ZDL_SElementGetActualText, {"e"});
    group.Add("SElement.hasAlt", ZDL_SElementHasAlt, {"e"});
    group.Add("SElement.getAlt", ZDL_SElementGetAlt, {"e"});
    group.Add("SElement.getSDFObj", ZDL_SElementGetSDFObj, {"e"});
}

// Wider than its name: besides the tree it registers document queries, role maps, class maps and
// attribute objects. Dropping this call for a worker therefore removes all of those commands too.
void RegisterSharedCommandGroup_STree(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("sTreeCreate", ZDL_STreeCreate, {"struct_dict"});
    group.Add("sTreeCreateFromPDFDoc", ZDL_STreeCreateFromPDFDoc, {"doc"});
    group.Add("STree.insert", ZDL_STreeInsert, {"tree", "kid", "insert_before"});
    group.Add("STree.copy", ZDL_STreeCopy, {"c"});
    group.Add("STree.isValid", ZDL_STreeIsValid, {"tree"});
    group.Add("STree.getNumKids", ZDL_STreeGetNumKids, {"tree"});
    group.Add("STree.getKid", ZDL_STreeGetKid, {"tree", "index"});
    group.Add("STree.getRoleMap", ZDL_STreeGetRoleMap, {"tree"});
    group.Add("STree.getClassMap", ZDL_STreeGetClassMap, {"tree"});
    group.Add("STree.getSDFObj", ZDL_STreeGetSDFObj, {"tree"});
    // These two have PDFDoc as receiver and are the way into the tree from an open document. An
    // untagged PDF is common, which makes isTagged a useful first question.
    group.Add("PDFDoc.getStructTree", ZDL_PDFDocGetStructTree, {"doc"});
    group.Add("PDFDoc.isTagged", ZDL_PDFDocIsTagged, {"doc"});
    group.Add("roleMapCreate", ZDL_RoleMapCreate, {"dict"});
    group.Add("RoleMap.copy", ZDL_RoleMapCopy, {"p"});
    group.Add("RoleMap.isValid", ZDL_RoleMapIsValid, {"map"});
    // Looks up one structure type, so following a chain of mappings takes repeated calls. If A
    // maps to B and B to C, the direct mapping of A is B.
    group.Add("RoleMap.getDirectMap", ZDL_RoleMapGetDirectMap, {"map", "type"});
    group.Add("RoleMap.getSDFObj", ZDL_RoleMapGetSDFObj, {"map"});
    group.Add("classMapCreate", ZDL_ClassMapCreate, {"dict"});
    group.Add("ClassMap.copy", ZDL_ClassMapCopy, {"p"});
    group.Add("ClassMap.isValid", ZDL_ClassMapIsValid, {"map"});
    group.Add("ClassMap.getSDFObj", ZDL_ClassMapGetSDFObj, {"map"});
    group.Add("attrObjCreate", ZDL_AttrObjCreate, {"dict"});
    group.Add("AttrObj.copy", ZDL_AttrObjCopy, {"a"});
    group.Add("AttrObj.getOwner", ZDL_AttrObjGetOwner, {"obj"});
    group.Add("AttrObj.getSDFObj", ZDL_AttrObjGetSDFObj, {"obj"});
}

// Also registers one command on Element, so page elements depend on this function for their link
// to the structure tree.
void RegisterSharedCommandGroup_ContentItem(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ContentItem.copy", ZDL_ContentItemCopy, {"c"});
    group.Add("ContentItem.getType", ZDL_ContentItemGetType, {"item"});
    group.Add("ContentItem.getParent", ZDL_ContentItemGetParent, {"item"});
    group.Add("ContentItem.getPage", ZDL_ContentItemGetPage, {"item"});
    group.Add("ContentItem.getSDFObj", ZDL_ContentItemGetSDFObj, {"item"});
    // An identifier such as 3 can occur in several content streams of one document, so it
    // identifies content only together with the stream, available through getContainingStm, or the
    // page.
    group.Add("ContentItem.getMCID", ZDL_ContentItemGetMCID, {"item"});
    group.Add("ContentItem.getContainingStm", ZDL_ContentItemGetContainingStm, {"item"});
    group.Add("ContentItem.getStmOwner", ZDL_ContentItemGetStmOwner, {"item"});
    group.Add("ContentItem.getRefObj", ZDL_ContentItemGetRefObj, {"item"});
    group.Add("Element.getParentStructElement", ZDL_ElementGetParentStructElement, {"e"});
}

}  // namespace zandrel
