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

namespace {

template <class Handle>
Handle HandleArgument(const WorkerDictionary& data, std::string_view key) {
    return reinterpret_cast<Handle>(uintptr_t(RequireHandle(data, key)));
}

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

void ConvertToTiffBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
    const auto options = HandleArgument<ZDL_Obj>(data, "options");
    WorkerArrayBuffer bytes;
    {
        TemporaryFolder folder;
        const Common::UString output = Common::UString::FromUtf8(folder.PathOf("output_path"));
        Common::ThrowOnError(ZDL_ConvertToTiff(doc, output.get(), options));
        bytes = folder.ReadOutput("output_path");
    }
    worker.PostReply(bytes, callbackId);
}

void ConvertFileToTiffWithBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    WorkerArrayBuffer bytes;
    {
        TemporaryFolder folder;
        const Common::UString input = Common::UString::FromUtf8(folder.WriteInput(data, "in_filename"));
        const Common::UString output = Common::UString::FromUtf8(folder.PathOf("output_path"));
        const auto options = HandleArgument<ZDL_Obj>(data, "options");
        Common::ThrowOnError(ZDL_ConvertFileToTiff(input.get(), output.get(), options));
        bytes = folder.ReadOutput("output_path");
    }
    worker.PostReply(bytes, callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Convert(PDFWorkerInstance& worker) {
    worker.RegisterLibraryCommand("convertToTiffBuffer", ConvertToTiffBuffer);
    worker.RegisterLibraryCommand("convertFileToTiffWithBuffer", ConvertFileToTiffWithBuffer);
    worker.RegisterLibraryCommand("convertFromTextWithBuffer", ConvertFromTextWithBuffer);
    worker.RegisterLibraryCommand("convertToPdfWithBuffer", ConvertToPdfWithBuffer);
}

}  // namespace zandrel
