#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocFDF(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.fdfExtract", ZDL_PDFDocFDFExtract, {"doc", "flag"});
    group.Add("PDFDoc.fdfExtractPageSet", ZDL_PDFDocFDFExtractPageSet, {"doc", "pages_to_extract", "flag"});
    group.Add("PDFDoc.fdfMerge", ZDL_PDFDocFDFMerge, {"doc", "fdf_doc"});
    group.Add("PDFDoc.fdfUpdate", ZDL_PDFDocFDFUpdate, {"doc", "fdf_doc"});
    group.Add("PDFDoc.mergeXFDF", ZDL_PDFDocMergeXFDF, {"doc", "stream", "options"});
    group.Add("PDFDoc.mergeXFDFString", ZDL_PDFDocMergeXFDFString, {"doc", "xfdf", "options"});
}

}  // namespace zandrel
