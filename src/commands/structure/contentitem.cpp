/*
 * Registers read commands and a copy for content items, the leaves that link a structure tree to
 * page content. There is no create command; new items come from SElement.createContentItem.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/structure.h"

namespace zandrel {

void RegisterSharedCommandGroup_ContentItem(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ContentItem.copy", ZDL_ContentItemCopy, {"c"});
    group.Add("ContentItem.getType", ZDL_ContentItemGetType, {"item"});
    group.Add("ContentItem.getParent", ZDL_ContentItemGetParent, {"item"});
    group.Add("ContentItem.getPage", ZDL_ContentItemGetPage, {"item"});
    group.Add("ContentItem.getSDFObj", ZDL_ContentItemGetSDFObj, {"item"});
    // A marked-content identifier is unique only within its content stream, so it has to be read
    // together with the page or containing stream.
    group.Add("ContentItem.getMCID", ZDL_ContentItemGetMCID, {"item"});
    group.Add("ContentItem.getContainingStm", ZDL_ContentItemGetContainingStm, {"item"});
    group.Add("ContentItem.getStmOwner", ZDL_ContentItemGetStmOwner, {"item"});
    group.Add("ContentItem.getRefObj", ZDL_ContentItemGetRefObj, {"item"});
}

}  // namespace zandrel
