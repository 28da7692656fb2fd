// PDFWorkerInstance: the single worker of the process. It owns the queues, the
// command tables, the worker threads and every open document, and routes each incoming message to where its
// command runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/commands.h"
#include "core/messagequeue.h"
#include "core/workerinstance.h"
#include "corvan/pdfdoc.h"
#include "viewer/document.h"
#include "viewer/downloadstate.h"
#include "viewer/progressiverender.h"

namespace zandrel {

class PDFWorkerInstance : public WorkerInstance {
public:
    /// Builds the queues and tables, starts document workers 0 and 1, registers every command, then starts the
    /// library worker. The threads are detached; the instance is never destroyed while the process lives.
    PDFWorkerInstance();
    ~PDFWorkerInstance() override = default;

    /// Routes one message (JavaScript thread).
    void HandleMessage(const WorkerVar& message) override;

    // Registration: a later registration of a name replaces the earlier one, in its table and in the
    // mode table. Registering a document command with a mode other than 1, 2 or 4 throws std::logic_error.
    void RegisterDocumentCommand(const std::string& name, CommandMode mode, DocumentCommand command);
    void RegisterImmediateCommand(const std::string& name, ImmediateCommand command);
    void RegisterLibraryCommand(const std::string& name, LibraryCommand command);
    /// The callable of a registered document command, or null ("GetCanvasPartial" reuses "GetCanvas"'s).
    const DocumentCommand* FindDocumentCommand(const std::string& name) const;
    /// The mode of a registered name.
    std::optional<CommandMode> FindCommandMode(std::string_view name) const;

    // Open documents.
    /// Makes the library document an open document with a new docId, and gives it. The instance owns the library
    /// document from now on (shared with any other open document that holds the same handle).
    std::shared_ptr<PDFDoc> AddDocument(ZDL_PDFDoc handle);
    /// The open document that the docId names. Hold it only while a command runs: "DeleteDocument" waits until
    /// every other holder has let go before it destroys the library document.
    /// Not a string: an argument error; not all hexadecimal digits, or no such open document: a failed check.
    std::shared_ptr<PDFDoc> GetDocReference(const WorkerVar& docId);
    /// Closes an open document (the body of "DeleteDocument" after the purge): takes it out of the table, waits
    /// until no other thread holds it, and destroys its library document unless another open document shares it.
    /// Throws the "could not be found" exception for the callers that find it already deleted.
    void CloseDocument(const std::shared_ptr<PDFDoc>& doc);
    /// The number of open documents.
    size_t DocumentCount() const;

    /// {action: "event", data: {type, docId, data: payload}}.
    void PostEvent(const WorkerVar& payload, std::string_view type, const PDFDoc& doc);
    /// Answers the exception being handled (call it inside a catch block) with {type: "InvalidPDF", message}: the
    /// library's full message, another standard exception's text, or "Unknown exception".
    void PostCurrentException(const WorkerVar& callbackId);

    // The worker passes.
    void ProcessDocumentCommand(uint32_t workerIndex);
    void ProcessLibraryCommand(uint32_t workerIndex);
    void RunLibraryCommand(const WorkerDictionary& message, const WorkerVar& callbackId);
    /// Whether a document message can run now: false for a render of a remote page that has not arrived. A render
    /// that can never run (its page is out of range, or failed to download) throws.
    bool IsCommandReady(ZDL_PDFDoc doc, const std::string& action, const WorkerDictionary& data);
    /// Sets a message aside on the deferred list, unless its page arrived meanwhile; it comes back when a page of its
    /// document arrives, or the download ends.
    void ParkUntilReady(ZDL_PDFDoc doc, const std::string& action, const WorkerDictionary& data,
                        const WorkerVar& message);

    // Remote documents (viewer/remote.cpp).
    /// The state of a remote document, none when closing; the caller holds m_downloadStateMutex.
    std::shared_ptr<DocDownloadState> FindDownloadState(ZDL_PDFDoc doc) const;
    void OnPageDownloaded(ZDL_PDFDoc doc, uint32_t page);
    /// The bookmarks, error and document-complete notices.
    void OnBookmarksUpdated(ZDL_PDFDoc doc);
    void OnDownloadError(ZDL_PDFDoc doc);
    void OnDocumentComplete(ZDL_PDFDoc doc);
    uint32_t CurrentPage(ZDL_PDFDoc doc);
    /// The body of "RequirePage" and "PDFDoc.RequirePage".
    void RequirePage(ZDL_PDFDoc doc, const WorkerVar& pageNum, const WorkerVar& callbackId);
    /// The download's part of "DeleteDocument": no notice names the document any more, its downloader is stopped
    /// and its waiting page requests are answered "Cancelled".
    void EndDownload(const PDFDoc& doc);

    // Registration roots, called once by the constructor in this order.
    void RegisterCommands();
    void RegisterSharedCommands();
    void RegisterHandWrittenCommands();
    void RegisterExtraCommands();
    void RegisterViewerCommands();

    CommandTable<DocumentCommand> m_documentCommands;
    CommandTable<ImmediateCommand> m_immediateCommands;
    CommandTable<LibraryCommand> m_libraryCommands;
    CommandTable<CommandMode> m_commandModes;

    /// Asks worker i to abandon its message; cleared when it takes one. The renderer polls it.
    std::atomic<bool> m_cancelFlags[kWorkerCount] = {};
    /// Whether worker i is running a message; changed under its queue's mutex.
    std::atomic<bool> m_busyFlags[kWorkerCount] = {};
    /// The render each document worker is drawing, or null; guarded by m_progressiveMutex.
    ProgressiveRender* m_progressiveRenders[kDocumentWorkers] = {};
    /// The callbackId of the render each document worker finished last; guarded by m_progressiveMutex.
    double m_progressiveFinished[kDocumentWorkers] = {};
    /// The resource bytes given to "LoadRes".
    std::vector<uint8_t> m_resourceData;
    std::mutex m_progressiveMutex;
    /// Held by a document worker from taking a message until it holds the document lock.
    std::mutex m_workerMutex;
    MessageQueue m_documentQueue{m_cancelFlags, m_busyFlags};
    MessageQueue m_libraryQueue{m_cancelFlags, m_busyFlags};

    mutable std::mutex m_documentsMutex;
    /// The open documents by the number of their docId.
    std::unordered_map<uint64_t, std::shared_ptr<PDFDoc>> m_documents;
    /// The library documents of open documents, by handle, so that opening one twice shares it.
    std::unordered_map<ZDL_PDFDoc, std::weak_ptr<LibraryDocument>> m_libraryDocuments;

    mutable std::mutex m_downloadStateMutex;
    /// Remote documents by their library documents.
    std::unordered_map<ZDL_PDFDoc, std::shared_ptr<DocDownloadState>> m_downloadStates;
    PagesDownloadedBatch m_pagesDownloaded{*this};

private:
    /// Puts the document's parked messages back in the queue; the caller holds m_downloadStateMutex.
    void RequeueParked(const DocDownloadState& state);
    void StartThreads();
};

}  // namespace zandrel
