// The viewer commands of open documents and the registration of the viewer commands.
#include <cstdint>
#include <stdexcept>

#include "core/handles.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

/// "BeginOperation" and "FinishOperation": they only reply, in the order of the library queue.
void ReplyOnly(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId) {
    worker.PostReply(WorkerVar(), callbackId);
}

/// "GetPDFDoc": the handle string of the library document of the docId.
void GetPDFDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const std::shared_ptr<PDFDoc> doc = worker.GetDocReference(data.get("docId"));
    const ZDL_PDFDoc handle = doc->GetHandle();
    worker.PostReply(WorkerVar(ToHexString(reinterpret_cast<uintptr_t>(handle))), callbackId);
}

/// "DeleteDocument": answers the document's waiting messages "Cancelled", waits until no other worker uses it,
/// closes it and replies {}.
void DeleteDocument(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                    const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    worker.m_documentQueue.PurgeDocument(doc->key(), worker);
    worker.EndDownload(*doc);
    worker.CloseDocument(doc);
    // A page that a notice recorded while the document was closing.
    worker.m_pagesDownloaded.Remove(*doc);
    worker.PostReply(WorkerDictionary(), callbackId);
}

}  // namespace

void PDFWorkerInstance::RegisterExtraCommands() {
    // "GetLayers", "SetColorManagement", "SetCustomFontURL", "LoadAnnotations", "GetAnnotationAppearances",
    // "ConvertPageToAnnotAppearance", "GetMetadata", "LoadBookmarks", "LoadText" (mode 1), in this order; those not
    // built yet are left out.
    RegisterLayersCommand(*this);
    RegisterSettingCommands(*this);
    RegisterAnnotationExportCommand(*this);
    RegisterAppearanceCommands(*this);
    RegisterMetadataCommand(*this);
    RegisterBookmarkCommand(*this);
    RegisterTextCommand(*this);
}

void PDFWorkerInstance::RegisterViewerCommands() {
    // The viewer commands proper; those not built yet are left out.
    RegisterRenderingCommands(*this);
    RegisterLibraryCommand("GetPDFDoc", GetPDFDoc);
    RegisterLayersContextCommand(*this);
    RegisterLibraryCommand("BeginOperation", ReplyOnly);
    RegisterLibraryCommand("FinishOperation", ReplyOnly);
    RegisterOpeningCommands(*this);
    RegisterRemoteCommands(*this);
    RegisterSavingCommands(*this);
    RegisterPrintingCommand(*this);
    RegisterXFDFCommands(*this);
    RegisterPageOperationCommands(*this);
    RegisterDocumentCommand("DeleteDocument", CommandMode::DocumentDelete, DeleteDocument);
    RegisterInitialisationCommands(*this);
}

}  // namespace zandrel
