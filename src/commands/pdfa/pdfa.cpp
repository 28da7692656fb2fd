/*
 * Binds the commands that check a document for PDF/A, report the errors found and save the result.
 * A check starts from a file or a buffer in the second function; the handle it yields goes under
 * `pdfac` to the error and save commands of the first.
 */
#include "corvan/pdfa.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFACompliance(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFACompliance.destroy", ZDL_PDFAComplianceDestroy, {"auto_dealloc_obj"});
    group.Add("PDFACompliance.getErrorCount", ZDL_PDFAComplianceGetErrorCount, {"pdfac"});
    group.Add("PDFACompliance.getError", ZDL_PDFAComplianceGetError, {"pdfac", "idx"});
    group.Add("PDFACompliance.getRefObjCount", ZDL_PDFAComplianceGetRefObjCount, {"pdfac", "id"});
    // Takes two selectors: `id` picks the error, as in getRefObjCount, and `err_idx` one of the
    // objects counted there.
    group.Add("PDFACompliance.getRefObj", ZDL_PDFAComplianceGetRefObj, {"pdfac", "id", "err_idx"});
    // Needs no check to have run, as an error's `id` is its only key.
    group.Add("pdfaComplianceGetPDFAErrorMessage", ZDL_PDFAComplianceGetPDFAErrorMessage, {"id"});
    group.Add("pdfaComplianceGetDeclaredConformance", ZDL_PDFAComplianceGetDeclaredConformance, {"doc"});
    group.Add("PDFACompliance.saveAsFromFileName", ZDL_PDFAComplianceSaveAsFromFileName,
              {"pdfac", "file_path", "linearized"});
    group.Add("PDFACompliance.saveAsFromBuffer", ZDL_PDFAComplianceSaveAsFromBuffer, {"pdfac", "linearized"});
}

void RegisterHandWrittenCommands_PDFACompliance(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfaComplianceCreateFromFile", ZDL_PDFAComplianceCreateFromFile,
              {"convert", "file_path", "password", "conform", "excep", "max_ref_objs", "first_stop"});
    // Takes the same seven keys as the file form, except that `buf` replaces `file_path`.
    group.Add("pdfaComplianceCreateFromBuffer", ZDL_PDFAComplianceCreateFromBuffer,
              {"convert", "buf", "password", "conform", "excep", "max_ref_objs", "first_stop"});
}

}  // namespace zandrel
