#include "viewer/pdfworker.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/arguments.h"
#include "core/handles.h"
#include "core/librarycommand.h"
#include "node.js/packaging/headers/common/exception.h"

namespace zandrel {

namespace command_detail {

void Register(PDFWorkerInstance& worker, const std::string& name, LibraryCommand command) {
    worker.RegisterLibraryCommand(name, std::move(command));
}

void Reply(PDFWorkerInstance& worker, const WorkerVar& result, const WorkerVar& callbackId) {
    worker.PostReply(result, callbackId);
}

}  // namespace command_detail

namespace {

// Trivially destructible: document workers may still use it while the process exits.
std::atomic<uint64_t> g_nextDocumentKey{1};

constexpr char kPdfWorkerFile[] = "pdfworker";
constexpr char kGetDocReference[] = "zandrel::PDFWorkerInstance::GetDocReference";

[[noreturn]] void ThrowDocumentNotFound() {
    throw Common::Exception("count", 1560, kPdfWorkerFile, kGetDocReference,
                            "GetDocReference: Document id could not be found");
}

void DocumentWorkerThread(PDFWorkerInstance* worker, uint32_t index) {
    for (;;) worker->ProcessDocumentCommand(index);
}

void LibraryWorkerThread(PDFWorkerInstance* worker) {
    for (;;) worker->ProcessLibraryCommand(kLibraryWorker);
}

}  // namespace

PDFWorkerInstance::PDFWorkerInstance() {
    std::thread(&PagesDownloadedBatch::TimerThread, &m_pagesDownloaded).detach();
    for (uint32_t i = 0; i < kDocumentWorkers; ++i) {
        m_cancelFlags[i] = false;
        m_busyFlags[i] = false;
        std::thread(DocumentWorkerThread, this, i).detach();
    }
    RegisterCommands();
    m_cancelFlags[kLibraryWorker] = false;
    m_busyFlags[kLibraryWorker] = false;
    std::thread(LibraryWorkerThread, this).detach();
}

void PDFWorkerInstance::RegisterCommands() {
    RegisterSharedCommands();
    RegisterHandWrittenCommands();
    RegisterExtraCommands();
    RegisterViewerCommands();
}

void PDFWorkerInstance::RegisterDocumentCommand(const std::string& name, CommandMode mode, DocumentCommand command) {
    if (mode != CommandMode::DocumentRead && mode != CommandMode::DocumentWrite &&
        mode != CommandMode::DocumentDelete) {
        throw std::logic_error("RegisterDocumentCommand: \"" + name + "\" needs mode 1, 2 or 4");
    }
    m_documentCommands[name] = std::move(command);
    m_commandModes[name] = mode;
}

void PDFWorkerInstance::RegisterImmediateCommand(const std::string& name, ImmediateCommand command) {
    m_immediateCommands[name] = std::move(command);
    m_commandModes[name] = CommandMode::Immediate;
}

void PDFWorkerInstance::RegisterLibraryCommand(const std::string& name, LibraryCommand command) {
    m_libraryCommands[name] = std::move(command);
    m_commandModes[name] = CommandMode::Library;
}

const DocumentCommand* PDFWorkerInstance::FindDocumentCommand(const std::string& name) const {
    const auto found = m_documentCommands.find(name);
    return found == m_documentCommands.end() ? nullptr : &found->second;
}

std::optional<CommandMode> PDFWorkerInstance::FindCommandMode(std::string_view name) const {
    const auto found = m_commandModes.find(name);
    if (found == m_commandModes.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<PDFDoc> PDFWorkerInstance::AddDocument(ZDL_PDFDoc handle) {
    const uint64_t key = g_nextDocumentKey.fetch_add(1);
    std::lock_guard lock(m_documentsMutex);
    auto& shared = m_libraryDocuments[handle];
    std::shared_ptr<LibraryDocument> library = shared.lock();
    if (!library) {
        library = std::make_shared<LibraryDocument>(handle);
        shared = library;
    }
    auto doc = std::make_shared<PDFDoc>(key, std::move(library));
    m_documents.emplace(key, doc);
    return doc;
}

std::shared_ptr<PDFDoc> PDFWorkerInstance::GetDocReference(const WorkerVar& docId) {
    if (!docId.is_string()) ThrowArgumentError("docId", kKindHandle);
    if (!IsHexString(docId.string_view())) {
        throw Common::Exception("false", 1569, kPdfWorkerFile, kGetDocReference,
                                "GetDocReference: Invalid data type with which to get a document reference.");
    }
    const std::optional<uint64_t> key = ParseDocId(docId.string_view());
    if (key) {
        std::lock_guard lock(m_documentsMutex);
        const auto found = m_documents.find(*key);
        if (found != m_documents.end()) return found->second;
    }
    ThrowDocumentNotFound();
}

void PDFWorkerInstance::CloseDocument(const std::shared_ptr<PDFDoc>& doc) {
    {
        std::lock_guard lock(m_documentsMutex);
        // Exactly one deletion succeeds; the others find the document gone.
        if (!doc->MarkDeleted()) ThrowDocumentNotFound();
        m_documents.erase(doc->key());
    }
    // A command that found the document before it left the table may still run on another thread (it came after
    // the purge, or runs on the library worker): let it finish before the library document goes. Such commands
    // never wait for this one, so the wait ends.
    while (doc.use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Dropping a copy is an acquire-release change of the same count, so everything the last other holder did
    // happens before what follows.
    std::shared_ptr<PDFDoc>(doc).reset();
    const ZDL_PDFDoc handle = doc->GetHandle();
    doc->ReleaseLibrary();
    std::lock_guard lock(m_documentsMutex);
    const auto found = m_libraryDocuments.find(handle);
    if (found != m_libraryDocuments.end() && found->second.expired()) m_libraryDocuments.erase(found);
}

size_t PDFWorkerInstance::DocumentCount() const {
    std::lock_guard lock(m_documentsMutex);
    return m_documents.size();
}

void PDFWorkerInstance::PostEvent(const WorkerVar& payload, std::string_view type, const PDFDoc& doc) {
    WorkerDictionary inner;
    inner.set("type", WorkerVar(type));
    inner.set("docId", WorkerVar(doc.id()));
    inner.set("data", payload);
    WorkerDictionary message;
    message.set("action", "event");
    message.set("data", inner);
    PostMessageEvent(message);
}

void PDFWorkerInstance::PostCurrentException(const WorkerVar& callbackId) {
    std::string text;
    try {
        throw;
    } catch (const Common::Exception& error) {
        text = error.GetFullMessage();
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
        text = "Unknown exception";
    }
    PostErrorReply("InvalidPDF", text, callbackId);
}

}  // namespace zandrel
