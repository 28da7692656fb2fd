/*
 * Binds the commands that build a set of pages, which the insertPageSet and movePageSet commands
 * of PDFDoc accept as `source_page_set`.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/pdfdoc.h"

namespace zandrel {

void RegisterSharedCommandGroup_PageSet(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    // No key list, as the call takes no arguments; addPage and addRange fill the set afterwards.
    group.Add("pageSetCreate", ZDL_PageSetCreate);
    group.Add("pageSetCreateSinglePage", ZDL_PageSetCreateSinglePage, {"one_page"});
    group.Add("pageSetCreateRange", ZDL_PageSetCreateRange, {"range_start", "range_end"});
    group.Add("pageSetCreateFilteredRange", ZDL_PageSetCreateFilteredRange, {"range_start", "range_end", "filter"});
    group.Add("PageSet.destroy", ZDL_PageSetDestroy, {"auto_dealloc_obj"});
    group.Add("PageSet.addPage", ZDL_PageSetAddPage, {"page_set", "one_page"});
    // Always names a `filter`, so it matches pageSetCreateFilteredRange and not the plain
    // pageSetCreateRange.
    group.Add("PageSet.addRange", ZDL_PageSetAddRange, {"page_set", "range_start", "range_end", "filter"});
}

}  // namespace zandrel
