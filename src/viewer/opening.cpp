// Opening documents for the viewer: "NewDoc" and "UpdatePassword".
#include <algorithm>
#include <cctype>

#include "core/arguments.h"
#include "core/handles.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

/// "pdf" for a PDF; anything else names an image format. One leading dot is dropped and letters are lowered.
std::string NormalisedExtension(const WorkerDictionary& data) {
    std::string extension = OptionalString(data, "extension").value_or("pdf");
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

/// The library document of a PDF from a buffer or a path.
Common::PDFDocOwner CreateDoc(const WorkerDictionary& data) {
    const WorkerVar value = data.get("value");
    if (value.is_dictionary()) throw std::invalid_argument("Remote documents cannot be opened yet");
    if (!value.is_array_buffer() && !value.is_string()) {
        ZANDREL_CHECK(false, "zandrel::PDFWorkerInstance::CreateDoc",
                      "CreateDoc: Invalid data type with which to create a document.");
    }
    if (NormalisedExtension(data) != "pdf") throw std::invalid_argument("Images cannot be opened as documents yet");
    if (!data.get("customHandlerId").is_nullish()) {
        throw std::invalid_argument("Custom security handlers are not available yet");
    }
    Common::PDFDocOwner doc;
    if (value.is_array_buffer()) {
        const WorkerArrayBuffer bytes(value);
        ThrowOnError(ZDL_PDFDocCreateFromBuffer({bytes.data(), bytes.size(), nullptr}, doc.out()));
    } else {
        ThrowOnError(ZDL_PDFDocCreateFromFilePath(RequireCString(data, "value").c_str(), doc.out()));
    }
    return doc;
}

/// Answers the page dimensions of every page and the docId.
void ReplyOpened(PDFWorkerInstance& worker, const std::shared_ptr<PDFDoc>& doc, const WorkerVar& callbackId) {
    WorkerDictionary reply;
    {
        DocLockGuard lock(doc, false);
        int32_t count = 0;
        ThrowOnError(ZDL_PDFDocGetPageCount(doc->GetHandle(), &count));
        AddPageDimensions(doc->GetHandle(), reply, count);
    }
    reply.set("docId", WorkerVar(doc->id()));
    worker.PostReply(reply, callbackId);
}

void NewDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
            const std::shared_ptr<PDFDoc>&, uint32_t) {
    const WorkerVar type = data.get("type");
    if (type.is_string() && type.string_view() == "id") {
        const WorkerVar value = data.get("value");
        ZANDREL_CHECK(value.is_string() && IsHexString(value.string_view()), "zandrel::PDFWorkerInstance::OpenFile",
                      "value cannot be found in OpenFile.");
        const auto handle = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(HexStringToHandle(value.string_view())));
        bool encrypted = false;
        ThrowOnError(ZDL_PDFDocIsEncrypted(handle, &encrypted));  // refuses a handle that is no document
        return ReplyOpened(worker, worker.AddDocument(handle), callbackId);
    }
    Common::PDFDocOwner created = CreateDoc(data);
    const std::shared_ptr<PDFDoc> doc = worker.AddDocument(created.release());
    bool readable = false;
    ThrowOnError(ZDL_PDFDocInitSecurityHandler(doc->GetHandle(), nullptr, &readable));
    if (!readable) {
        // The document stays open, for "UpdatePassword".
        WorkerDictionary error;
        error.set("type", WorkerVar("NeedsPassword"));
        error.set("message", WorkerVar("This document requires a password"));
        error.set("docId", WorkerVar(doc->id()));
        return worker.PostErrorReply(error, callbackId);
    }
    ReplyOpened(worker, doc, callbackId);
}

void UpdatePassword(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                    const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const Common::UString password = Common::UString::FromUtf8(RequireString(data, "password"));
    bool right = false;
    ThrowOnError(ZDL_PDFDocInitStdSecurityHandlerUString(doc->GetHandle(), password.get(), &right));
    WorkerDictionary reply;
    if (right) {
        DocLockGuard lock(doc, false);  // inside this thread's write lock
        int32_t count = 0;
        ThrowOnError(ZDL_PDFDocGetPageCount(doc->GetHandle(), &count));
        AddPageDimensions(doc->GetHandle(), reply, count);
    }
    reply.set("success", WorkerVar(right));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterOpeningCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("NewDoc", CommandMode::DocumentWrite, NewDoc);
    worker.RegisterDocumentCommand("UpdatePassword", CommandMode::DocumentWrite, UpdatePassword);
}

}  // namespace zandrel
