/*
 * Registers the commands that compare text between pages or documents and add highlights.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocTextComparisons(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    // The page form takes no options, unlike the document form below, whose doc is separate from
    // the compared doc1 and doc2.
    group.Add("PDFDoc.appendTextDiffPage", ZDL_PDFDocAppendTextDiffPage, {"doc", "page1", "page2"});
    group.Add("PDFDoc.appendTextDiffDoc", ZDL_PDFDocAppendTextDiffDoc, {"doc", "doc1", "doc2", "options"});
    // Named without a "PDFDoc." receiver, since it works on two documents and neither is labelled
    // doc.
    group.Add("pdfDocHighlightTextDiff", ZDL_PDFDocHighlightTextDiff, {"doc1", "doc2", "options"});
    group.Add("PDFDoc.addHighlights", ZDL_PDFDocAddHighlights, {"doc", "hilite"});
}

}  // namespace zandrel
