#include "corvan/conversion.h"
#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_Convert(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertFromXps", ZDL_ConvertFromXps, {"in_pdfdoc", "in_filename"});
    group.Add("convertFromXpsMem", ZDL_ConvertFromXpsMem, {"in_pdfdoc", "buf"});
    group.Add("convertFromText", ZDL_ConvertFromText, {"in_pdfdoc", "in_filename", "options"});
    group.Add("convertPageToSvg", ZDL_ConvertPageToSvg, {"in_page", "output_filename"});
    group.Add("convertPageToSvgWithOptions", ZDL_ConvertPageToSvgWithOptions,
              {"in_page", "output_filename", "options"});
    group.Add("convertDocToSvg", ZDL_ConvertDocToSvg, {"in_pdfdoc", "in_filename"});
    group.Add("convertDocToSvgWithOptions", ZDL_ConvertDocToSvgWithOptions, {"in_pdfdoc", "in_filename", "options"});
    group.Add("convertToPdf", ZDL_ConvertToPdf, {"in_pdfdoc", "in_filename"});
    group.Add("convertFromTiff", ZDL_ConvertFromTiff, {"in_pdfdoc", "in_data"});
    group.Add("convertFileToTiff", ZDL_ConvertFileToTiff, {"in_filename", "output_path", "options"});
    group.Add("convertToTiff", ZDL_ConvertToTiff, {"in_pdfdoc", "output_path", "options"});
}

void RegisterSharedCommandGroup_DocumentConversion(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("DocumentConversion.tryConvert", ZDL_DocumentConversionTryConvert, {"self"});
    group.Add("DocumentConversion.convert", ZDL_DocumentConversionConvert, {"self"});
    group.Add("DocumentConversion.convertNextPage", ZDL_DocumentConversionConvertNextPage, {"self"});
    group.Add("DocumentConversion.getDoc", ZDL_DocumentConversionGetDoc, {"self"});
    group.Add("DocumentConversion.getConversionStatus", ZDL_DocumentConversionGetConversionStatus, {"self"});
    group.Add("DocumentConversion.cancelConversion", ZDL_DocumentConversionCancelConversion, {"self"});
    group.Add("DocumentConversion.isCancelled", ZDL_DocumentConversionIsCancelled, {"self"});
    group.Add("DocumentConversion.hasProgressTracking", ZDL_DocumentConversionHasProgressTracking, {"self"});
    group.Add("DocumentConversion.getProgress", ZDL_DocumentConversionGetProgress, {"self"});
    group.Add("DocumentConversion.getProgressLabel", ZDL_DocumentConversionGetProgressLabel, {"self"});
    group.Add("DocumentConversion.getNumConvertedPages", ZDL_DocumentConversionGetNumConvertedPages, {"self"});
    group.Add("DocumentConversion.getErrorString", ZDL_DocumentConversionGetErrorString, {"self"});
    group.Add("DocumentConversion.getNumWarnings", ZDL_DocumentConversionGetNumWarnings, {"self"});
    group.Add("DocumentConversion.getWarningString", ZDL_DocumentConversionGetWarningString, {"self", "index"});
}

namespace {

/// The input goes to the library as a file of the command's own folder.
void ConvertFromTextWithBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
    {
        // The folder is gone before the reply is.
        TemporaryFolder folder;
        const Common::UString input = Common::UString::FromUtf8(folder.WriteInput(data, "in_filename"));
        const auto options = HandleArgument<ZDL_Obj>(data, "options");
        Common::ThrowOnError(ZDL_ConvertFromText(doc, input.get(), options));
    }
    worker.PostReply(WorkerVar(), callbackId);
}

void ConvertToPdfWithBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
    {
        TemporaryFolder folder;
        const Common::UString input = Common::UString::FromUtf8(folder.WriteInput(data, "in_filename"));
        Common::ThrowOnError(ZDL_ConvertToPdf(doc, input.get()));
    }
    worker.PostReply(WorkerVar(), callbackId);
}

void PostConversion(PDFWorkerInstance& worker, ZDL_DocumentConversion conversion, const WorkerVar& callbackId) {
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(conversion)))), callbackId);
}

void StreamingWithPath(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const Common::UString path = Common::UString::FromUtf8(RequireString(data, "in_filename"));
    ZDL_DocumentConversion conversion = nullptr;
    Common::ThrowOnError(
        ZDL_ConvertStreamingPdfConversionWithPath(path.get(), HandleArgument<ZDL_Obj>(data, "options"), &conversion));
    PostConversion(worker, conversion, callbackId);
}

/// The library is given the address of the command's own copy of the document handle.
void StreamingWithPdfAndPath(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    ZDL_PDFDoc doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
    const Common::UString path = Common::UString::FromUtf8(RequireString(data, "in_filename"));
    ZDL_DocumentConversion conversion = nullptr;
    Common::ThrowOnError(ZDL_ConvertStreamingPdfConversionWithPdfAndPath(
        &doc, path.get(), HandleArgument<ZDL_Obj>(data, "options"), &conversion));
    PostConversion(worker, conversion, callbackId);
}

void StreamingWithFilter(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto filter = HandleArgument<ZDL_Filter>(data, "in_stream");
    ZDL_DocumentConversion conversion = nullptr;
    Common::ThrowOnError(
        ZDL_ConvertStreamingPdfConversionWithFilter(filter, HandleArgument<ZDL_Obj>(data, "options"), &conversion));
    PostConversion(worker, conversion, callbackId);
}

void StreamingWithPdfAndFilter(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    ZDL_PDFDoc doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
    const auto filter = HandleArgument<ZDL_Filter>(data, "in_stream");
    ZDL_DocumentConversion conversion = nullptr;
    Common::ThrowOnError(ZDL_ConvertStreamingPdfConversionWithPdfAndFilter(
        &doc, filter, HandleArgument<ZDL_Obj>(data, "options"), &conversion));
    PostConversion(worker, conversion, callbackId);
}

void DestroyConversion(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    ZDL_DocumentConversion conversion = HandleArgument<ZDL_DocumentConversion>(data, "auto_dealloc_obj");
    Common::ThrowOnError(ZDL_DocumentConversionDestroy(&conversion));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Convert(PDFWorkerInstance& worker) {
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPath", StreamingWithPath);
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPdfAndPath", StreamingWithPdfAndPath);
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithFilter", StreamingWithFilter);
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPdfAndFilter", StreamingWithPdfAndFilter);
    worker.RegisterLibraryCommand("DocumentConversion.destroy", DestroyConversion);
    worker.RegisterLibraryCommand("convertToTiffBuffer", DocumentConversionToBuffer(ZDL_ConvertToTiff, "output_path"));
    worker.RegisterLibraryCommand("convertFileToTiffWithBuffer",
                                  FileConversionToBuffer(ZDL_ConvertFileToTiff, "in_filename", "output_path"));
    worker.RegisterLibraryCommand("convertFromTextWithBuffer", ConvertFromTextWithBuffer);
    worker.RegisterLibraryCommand("convertToPdfWithBuffer", ConvertToPdfWithBuffer);
}

}  // namespace zandrel
