// Saving for the viewer: "SaveDoc", "SaveDocAs", "SaveDocFromFixedElements" and "DocumentPreviewCacheGet".
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/arguments.h"
#include "corvan/annotations.h"
#include "corvan/conversion.h"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

constexpr uint32_t kKnownSaveFlags = ZDL_SaveOptions_Incremental | ZDL_SaveOptions_RemoveUnused |
                                     ZDL_SaveOptions_HexStrings | ZDL_SaveOptions_ObjectStreams |
                                     ZDL_SaveOptions_Linearized;

/// The save flags: missing gives 2 (leave out unused objects), null 0, a number its truncated low 32 bits. Flags
/// that the library does not know are refused here, before the save changes the document, and not by the write.
uint32_t SaveFlags(const WorkerDictionary& data) {
    const WorkerVar* flags = data.find("flags");
    if (flags == nullptr || flags->is_undefined()) return 2;
    if (flags->is_null()) return 0;
    const double number = RequireNumber(data, "flags");
    if (!std::isfinite(number)) ThrowArgumentError("flags", "a finite number");
    const auto value = uint32_t(int64_t(std::trunc(number)));
    if (value & ~kKnownSaveFlags) ThrowArgumentError("flags", "a set of the save options");
    return value;
}

constexpr const char* kOpenActionBackup = "__OpenActionBackup__";
constexpr std::string_view kPrintScript = "this.print()";

/// The action that makes a saved file print itself when it is opened. It is in the catalog only while the document
/// is written: meanwhile the document's own OpenAction waits under kOpenActionBackup, and it goes back afterwards,
/// whether the save worked or not.
class PrintOnOpen {
public:
    explicit PrintOnOpen(ZDL_PDFDoc doc) {
        ThrowOnError(ZDL_PDFDocGetRoot(doc, &m_catalog));
        if (m_catalog == nullptr) throw std::invalid_argument("The document has no catalog to hold a print action");
        // A backup left by some earlier writer would stand for an action that is no longer there.
        ThrowOnError(ZDL_ObjEraseFromKey(m_catalog, kOpenActionBackup));
        ThrowOnError(ZDL_ObjRename(m_catalog, "OpenAction", kOpenActionBackup, &m_had_action));
        try {
            ZDL_Obj action = nullptr, entry = nullptr;
            ThrowOnError(ZDL_ObjPutDict(m_catalog, "OpenAction", &action));
            ThrowOnError(ZDL_ObjPutName(action, "Type", "Action", &entry));
            ThrowOnError(ZDL_ObjPutName(action, "S", "JavaScript", &entry));
            ThrowOnError(ZDL_ObjPutString(action, "JS", {kPrintScript.data(), kPrintScript.size()}, &entry));
        } catch (...) {
            RestoreAfterFailure();
            throw;
        }
    }
    PrintOnOpen(const PrintOnOpen&) = delete;
    PrintOnOpen& operator=(const PrintOnOpen&) = delete;

    /// Puts the document's own OpenAction back, and leaves no backup entry.
    void Restore() {
        ThrowOnError(ZDL_ObjEraseFromKey(m_catalog, "OpenAction"));
        bool moved = false;
        if (m_had_action) ThrowOnError(ZDL_ObjRename(m_catalog, kOpenActionBackup, "OpenAction", &moved));
    }
    /// As Restore, on the road of another failure, which is the one to report.
    void RestoreAfterFailure() noexcept {
        try {
            Restore();
        } catch (...) {
        }
    }

private:
    ZDL_Obj m_catalog = nullptr;
    bool m_had_action = false;
};

/// Saves to memory into `reply`, or to `filePath` when there is one.
void Save(ZDL_PDFDoc doc, const WorkerDictionary& data, uint32_t flags, WorkerDictionary& reply) {
    if (data.get("filePath").is_undefined()) {
        ZDL_Bytes saved{};
        ThrowOnError(ZDL_PDFDocSaveMemoryBuffer(doc, flags, &saved));
        reply.set("fileData", Common::TakeLibraryBytes(saved));
    } else {
        ThrowOnError(ZDL_PDFDocSave(doc, RequireCString(data, "filePath").c_str(), flags));
    }
}

void SaveDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
             const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const uint32_t flags = SaveFlags(data);
    if (!data.get("filePath").is_undefined()) RequireCString(data, "filePath");
    MergeXFDFInto(worker, doc->GetHandle(), data.get("xfdfString"), data.get("apdocs"));
    RefreshAppearances(doc->GetHandle());
    AddWatermarks(worker, doc->GetHandle(), data.get("watermarks"));
    const WorkerVar print = data.get("printDocument");
    std::optional<PrintOnOpen> print_on_open;
    if (print.is_bool() && print.to_bool()) print_on_open.emplace(doc->GetHandle());
    WorkerDictionary reply;
    try {
        Save(doc->GetHandle(), data, flags, reply);
    } catch (...) {
        if (print_on_open) print_on_open->RestoreAfterFailure();
        throw;
    }
    if (print_on_open) print_on_open->Restore();
    if (flags & ZDL_SaveOptions_Linearized) worker.PostEvent(MakePagesRenamed(doc->GetHandle()), "pagesRenamed", *doc);
    worker.PostReply(reply, callbackId);
}

void SaveDocAs(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const std::string path = RequireCString(data, "filePath");
    if (data.get("xfdfString").is_string()) {
        MergeXFDFInto(worker, doc->GetHandle(), data.get("xfdfString"), data.get("apdocs"));
        RefreshAppearances(doc->GetHandle());
    }
    AddWatermarks(worker, doc->GetHandle(), data.get("watermarks"));
    ThrowOnError(ZDL_PDFDocSave(doc->GetHandle(), path.c_str(), 2));
    WorkerDictionary reply;
    reply.set("status", WorkerVar("OK"));
    worker.PostReply(reply, callbackId);
}

/// The save sequence on a new document of layout elements, which no command can reach: no print action, and no
/// "pagesRenamed" event, which could name no document of the viewer.
void SaveDocFromFixedElements(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                              const std::shared_ptr<PDFDoc>&, uint32_t) {
    if (!data.get("bytes").is_array_buffer())
        throw Common::Exception("doc_elements.is_array_buffer()", 317, "pdfworker",
                                "zandrel::PDFWorkerInstance::SaveDocFromFixedElements",
                                "SaveDocFromFixedElements: Invalid input type.");
    const WorkerArrayBuffer bytes = RequireArrayBuffer(data, "bytes");
    const uint32_t flags = SaveFlags(data);
    if (!data.get("filePath").is_undefined()) RequireCString(data, "filePath");
    Common::PDFDocOwner made;
    ThrowOnError(ZDL_PDFDocCreateFromLayoutEls({bytes.data(), bytes.size(), nullptr}, made.out()));
    MergeXFDFInto(worker, made.get(), data.get("xfdfString"), WorkerVar());
    RefreshAppearances(made.get());
    AddWatermarks(worker, made.get(), data.get("watermarks"));
    WorkerDictionary reply;
    Save(made.get(), data, flags, reply);
    worker.PostReply(reply, callbackId);
}

void DocumentPreviewCacheGet(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                             const std::shared_ptr<PDFDoc>&, uint32_t) {
    worker.PostErrorReply("InvalidCall", "GetDocumentPreviewCache command is not enabled.", callbackId);
}

}  // namespace

void RefreshAppearances(ZDL_PDFDoc doc) {
    const ZDL_RefreshOptions options{"{\"UseNonStandardRotation\": true}", 0};
    ThrowOnError(ZDL_PDFDocRefreshAnnotAppearances(doc, &options));
}

void RegisterSavingCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("SaveDoc", CommandMode::DocumentWrite, SaveDoc);
    worker.RegisterDocumentCommand("SaveDocAs", CommandMode::DocumentWrite, SaveDocAs);
    worker.RegisterDocumentCommand("SaveDocFromFixedElements", CommandMode::DocumentWrite, SaveDocFromFixedElements);
    worker.RegisterDocumentCommand("DocumentPreviewCacheGet", CommandMode::DocumentWrite, DocumentPreviewCacheGet);
}

}  // namespace zandrel
