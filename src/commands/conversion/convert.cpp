#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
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
    /// A conversion of the file at `in_filename` to PDF, run step by step.
    /// Keys: `in_filename`: string, `options`: Obj handle or null. Reply: DocumentConversion handle.
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPath", StreamingWithPath);
    /// A conversion of the file at `in_filename` into the document, run step by step.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `in_filename`: string, `options`: Obj handle or null. Reply:
    /// DocumentConversion handle.
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPdfAndPath", StreamingWithPdfAndPath);
    /// A conversion of the bytes `in_stream` gives to PDF, run step by step.
    /// Keys: `in_stream`: Filter handle, `options`: Obj handle or null. Reply: DocumentConversion handle.
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithFilter", StreamingWithFilter);
    /// A conversion of the bytes `in_stream` gives into the document, run step by step.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `in_stream`: Filter handle, `options`: Obj handle or null.
    /// Reply: DocumentConversion handle.
    worker.RegisterLibraryCommand("convertStreamingPdfConversionWithPdfAndFilter", StreamingWithPdfAndFilter);
    /// Destroys the conversion.
    /// Keys: `auto_dealloc_obj`: DocumentConversion handle. Reply: nothing.
    worker.RegisterLibraryCommand("DocumentConversion.destroy", DestroyConversion);
    /// Renders the document's pages to a TIFF file and answers its bytes.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `options`: Obj handle or null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertToTiffBuffer", DocumentConversionToBuffer(ZDL_ConvertToTiff, "output_path"));
    /// Renders the pages of the file whose bytes `in_filename` holds to a TIFF file and answers its bytes.
    /// Keys: `in_filename`: ArrayBuffer, `in_filename_extension`: string, optional, `options`: Obj handle or null.
    /// Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertFileToTiffWithBuffer",
                                  FileConversionToBuffer(ZDL_ConvertFileToTiff, "in_filename", "output_path"));
    /// Appends to the document the pages of the plain text whose bytes `in_filename` holds.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `in_filename`: ArrayBuffer, `options`: Obj handle or null. Reply: nothing.
    worker.RegisterLibraryCommand("convertFromTextWithBuffer", ConvertFromTextWithBuffer);
    /// Converts the file whose bytes `in_filename` holds, of the kind its extension `in_filename_extension` (".txt",
    /// ...) tells, and appends its pages to the document.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `in_filename`: ArrayBuffer, `in_filename_extension`: string, optional.
    /// Reply: nothing.
    worker.RegisterLibraryCommand("convertToPdfWithBuffer", ConvertToPdfWithBuffer);
}

void RegisterSharedCommandGroup_OfficeConversion(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertOfficeToPdfWithPath", ZDL_ConvertOfficeToPdfWithPath, {"in_pdfdoc", "in_filename", "options"});
    group.Add("convertOfficeToPdfWithFilter", ZDL_ConvertOfficeToPdfWithFilter,
              {"in_pdfdoc", "no_own_in_stream", "options"});
    group.Add("convertFromEmf", ZDL_ConvertFromEmf, {"in_pdfdoc", "in_filename"});
    group.Add("convertFromCAD", ZDL_ConvertFromCAD, {"in_pdfdoc", "in_filename", "opts"});
    group.Add("convertFromDICOM", ZDL_ConvertFromDICOM, {"in_pdfdoc", "in_filename", "opts"});
}

void RegisterSharedCommandGroup_VectorExports(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertToXps", ZDL_ConvertToXps, {"in_pdfdoc", "output_filename", "options"});
    group.Add("convertFileToXps", ZDL_ConvertFileToXps, {"in_inputFilename", "in_outputFilename", "options"});
    group.Add("convertPageToEmf", ZDL_ConvertPageToEmf, {"in_page", "in_filename"});
    group.Add("convertDocToEmf", ZDL_ConvertDocToEmf, {"in_pdfdoc", "in_filename"});
    group.Add("convertFileToWord", ZDL_ConvertFileToWord, {"in_filename", "output_path", "options"});
    group.Add("convertToWord", ZDL_ConvertToWord, {"in_pdfdoc", "output_path", "options"});
    group.Add("convertFileToExcel", ZDL_ConvertFileToExcel, {"in_filename", "output_path", "options"});
    group.Add("convertToExcel", ZDL_ConvertToExcel, {"in_pdfdoc", "output_path", "options"});
    group.Add("convertFileToPowerPoint", ZDL_ConvertFileToPowerPoint, {"in_filename", "output_path", "options"});
    group.Add("convertToPowerPoint", ZDL_ConvertToPowerPoint, {"in_pdfdoc", "output_path", "options"});
}

void RegisterHandWrittenCommands_VectorExports(PDFWorkerInstance& worker) {
    /// Converts the document to an XPS file and answers its bytes.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `options`: Obj handle or null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertToXpsBuffer",
                                  DocumentConversionToBuffer(ZDL_ConvertToXps, "output_filename"));
    /// Converts the file whose bytes `in_inputFilename` holds to an XPS file and answers its bytes.
    /// Keys: `in_inputFilename`: ArrayBuffer, `in_inputFilename_extension`: string, optional, `options`: Obj handle
    /// or null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand(
        "convertFileToXpsWithBuffer",
        FileConversionToBuffer(ZDL_ConvertFileToXps, "in_inputFilename", "in_outputFilename"));
}

}  // namespace zandrel
