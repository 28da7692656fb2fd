/*
 * Registers the commands for structure elements, the inner nodes of a tagged PDF's structure tree.
 * They cover creation, adding children, walking up or down the tree, and reading text properties.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_SElement(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("sElementCreate", ZDL_SElementCreate, {"dict"});
    group.Add("sElementCreateFromPDFDoc", ZDL_SElementCreateFromPDFDoc, {"doc", "struct_type"});
    // Goes through AddRecordsOnly, while the rest of the group uses Add. Keep that difference when
    // copying or reordering entries.
    group.AddRecordsOnly("SElement.insert", ZDL_SElementInsert, {"e", "kid", "insert_before"});
    group.Add("SElement.createContentItem", ZDL_SElementCreateContentItem, {"e", "doc", "page", "insert_before"});
    group.Add("SElement.isValid", ZDL_SElementIsValid, {"e"});
    group.Add("SElement.getType", ZDL_SElementGetType, {"e"});
    group.Add("SElement.getNumKids", ZDL_SElementGetNumKids, {"e"});
    // A child can be a content item or another structure element. This test takes the same e and
    // index as the two getters below, so a caller can pick the right one.
    group.Add("SElement.isContentItem", ZDL_SElementIsContentItem, {"e", "index"});
    group.Add("SElement.getAsContentItem", ZDL_SElementGetAsContentItem, {"e", "index"});
    group.Add("SElement.getAsStructElem", ZDL_SElementGetAsStructElem, {"e", "index"});
    group.Add("SElement.getParent", ZDL_SElementGetParent, {"e"});
    group.Add("SElement.getStructTreeRoot", ZDL_SElementGetStructTreeRoot, {"e"});
    // Title, actual text and alternate text are optional, so each has a test beside its getter.
    group.Add("SElement.hasTitle", ZDL_SElementHasTitle, {"e"});
    group.Add("SElement.getTitle", ZDL_SElementGetTitle, {"e"});
    group.Add("SElement.getID", ZDL_SElementGetID, {"e"});
    group.Add("SElement.hasActualText", ZDL_SElementHasActualText, {"e"});
    group.Add("SElement.getActualText", ZDL_SElementGetActualText, {"e"});
    group.Add("SElement.hasAlt", ZDL_SElementHasAlt, {"e"});
    group.Add("SElement.getAlt", ZDL_SElementGetAlt, {"e"});
    group.Add("SElement.getSDFObj", ZDL_SElementGetSDFObj, {"e"});
}

}  // namespace zandrel
