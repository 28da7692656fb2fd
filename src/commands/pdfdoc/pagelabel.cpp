/*
 * Binds the commands for page labels, the numbering shown for a run of pages. A label is made on
 * its own by a create command, then given to the document with PDFDoc.setPageLabel, which ties it
 * to a page number.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/pdfdoc.h"

namespace zandrel {

void RegisterSharedCommandGroup_PageLabel(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pageLabelCreate", ZDL_PageLabelCreate, {"doc", "style", "prefix", "start_at"});
    // Here the page range is passed in, whereas pageLabelCreate takes a style, prefix and start
    // but no range.
    group.Add("pageLabelCreateFromObj", ZDL_PageLabelCreateFromObj, {"l", "first_page", "last_page"});
    group.Add("PageLabel.compare", ZDL_PageLabelCompare, {"l", "d"});
    group.Add("PageLabel.isValid", ZDL_PageLabelIsValid, {"l"});
    group.Add("PageLabel.getLabelTitle", ZDL_PageLabelGetLabelTitle, {"l", "page_num"});
    group.Add("PageLabel.setStyle", ZDL_PageLabelSetStyle, {"l", "style"});
    group.Add("PageLabel.getStyle", ZDL_PageLabelGetStyle, {"l"});
    group.Add("PageLabel.getPrefix", ZDL_PageLabelGetPrefix, {"l"});
    group.Add("PageLabel.setPrefix", ZDL_PageLabelSetPrefix, {"l", "prefix"});
    group.Add("PageLabel.getStart", ZDL_PageLabelGetStart, {"l"});
    // The key is `start_at`, as in pageLabelCreate, although the command speaks of Start.
    group.Add("PageLabel.setStart", ZDL_PageLabelSetStart, {"l", "start_at"});
    group.Add("PageLabel.getFirstPageNum", ZDL_PageLabelGetFirstPageNum, {"l"});
    group.Add("PageLabel.getLastPageNum", ZDL_PageLabelGetLastPageNum, {"l"});
    group.Add("PageLabel.getSDFObj", ZDL_PageLabelGetSDFObj, {"l"});

    // The document's side of its labels.
    group.Add("PDFDoc.getPageLabel", ZDL_PDFDocGetPageLabel, {"doc", "page_num"});
    // The only one of the document's three label commands that takes a `label` handle; the others
    // need just the page number.
    group.Add("PDFDoc.setPageLabel", ZDL_PDFDocSetPageLabel, {"doc", "page_num", "label"});
    group.Add("PDFDoc.removePageLabel", ZDL_PDFDocRemovePageLabel, {"doc", "page_num"});
}

}  // namespace zandrel
