#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/rendering.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocComparisons(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.appendTextDiffPage", ZDL_PDFDocAppendTextDiffPage, {"doc", "page1", "page2"});
    group.Add("PDFDoc.appendTextDiffDoc", ZDL_PDFDocAppendTextDiffDoc, {"doc", "doc1", "doc2", "options"});
    group.Add("pdfDocHighlightTextDiff", ZDL_PDFDocHighlightTextDiff, {"doc1", "doc2", "options"});
    group.Add("PDFDoc.addHighlights", ZDL_PDFDocAddHighlights, {"doc", "hilite"});
    group.Add("PDFDoc.generateThumbnails", ZDL_PDFDocGenerateThumbnails, {"doc", "size"});
    group.Add("PDFDoc.appendVisualDiff", ZDL_PDFDocAppendVisualDiff, {"doc", "p1", "p2", "opts"});
}

}  // namespace zandrel
