// Saving for the viewer: "SaveDoc", "SaveDocAs" and "DocumentPreviewCacheGet".
#include <cmath>
#include <stdexcept>

#include "core/arguments.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

constexpr uint32_t kLinearized = 16;

/// The save flags: missing gives 2 (leave out unused objects), null 0, a number its truncated low 32 bits.
uint32_t SaveFlags(const WorkerDictionary& data) {
    const WorkerVar* flags = data.find("flags");
    if (flags == nullptr || flags->is_undefined()) return 2;
    if (flags->is_null()) return 0;
    const double number = RequireNumber(data, "flags");
    if (!std::isfinite(number)) ThrowArgumentError("flags", "a finite number");
    return uint32_t(int64_t(std::trunc(number)));
}

/// What the saving steps need from later work; until then asking for it is an error, not a silent skip.
void RefuseUnbuilt(const WorkerDictionary& data) {
    if (!data.get("xfdfString").is_nullish())
        throw std::invalid_argument("Merging XFDF while saving is not available yet");
    if (!data.get("watermarks").is_nullish()) throw std::invalid_argument("Watermarks are not available yet");
    const WorkerVar print = data.get("printDocument");
    if (print.is_bool() && print.to_bool()) throw std::invalid_argument("Print-on-open saving is not available yet");
}

void SaveDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
             const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    RefuseUnbuilt(data);
    const uint32_t flags = SaveFlags(data);
    WorkerDictionary reply;
    if (data.get("filePath").is_undefined()) {
        ZDL_Bytes saved{};
        ThrowOnError(ZDL_PDFDocSaveMemoryBuffer(doc->GetHandle(), flags, &saved));
        const WorkerArrayBuffer bytes(saved.items, saved.count);
        Common::IgnoreError(ZDL_VectorDestroy(saved.storage));
        reply.set("fileData", bytes);
    } else {
        ThrowOnError(ZDL_PDFDocSave(doc->GetHandle(), RequireCString(data, "filePath").c_str(), flags));
    }
    if (flags & kLinearized) worker.PostEvent(MakePagesRenamed(doc->GetHandle()), "pagesRenamed", *doc);
    worker.PostReply(reply, callbackId);
}

void SaveDocAs(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    if (data.get("xfdfString").is_string())
        throw std::invalid_argument("Merging XFDF while saving is not available yet");
    if (!data.get("watermarks").is_nullish()) throw std::invalid_argument("Watermarks are not available yet");
    ThrowOnError(ZDL_PDFDocSave(doc->GetHandle(), RequireCString(data, "filePath").c_str(), 2));
    WorkerDictionary reply;
    reply.set("status", WorkerVar("OK"));
    worker.PostReply(reply, callbackId);
}

void DocumentPreviewCacheGet(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                             const std::shared_ptr<PDFDoc>&, uint32_t) {
    worker.PostErrorReply("InvalidCall", "GetDocumentPreviewCache command is not enabled.", callbackId);
}

}  // namespace

void RegisterSavingCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("SaveDoc", CommandMode::DocumentWrite, SaveDoc);
    worker.RegisterDocumentCommand("SaveDocAs", CommandMode::DocumentWrite, SaveDocAs);
    worker.RegisterDocumentCommand("DocumentPreviewCacheGet", CommandMode::DocumentWrite, DocumentPreviewCacheGet);
}

}  // namespace zandrel
