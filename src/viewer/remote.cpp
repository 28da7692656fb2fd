// Remote documents: the download state, the downloader's notices, the page requests that wait for their page, the
// renders set aside until it arrives, and the batch of arrived pages that the timer thread posts.
#include <chrono>
#include <cmath>
#include <thread>

#include "core/arguments.h"
#include "core/handles.h"
#include "corvan/filters.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/remote.h"
#include "viewer/viewercommands.h"

namespace zandrel {

using Common::ThrowOnError;

namespace {

constexpr char kInvalidPage[] = "Invalid page number passed to PDFDoc.RequirePage: ";

PDFWorkerInstance& WorkerOf(void* user) {
    return *static_cast<PDFWorkerInstance*>(user);
}

// The library calls these on its own threads; nothing may escape them.
template <class Body>
void Notice(void* user, Body&& body) noexcept {
    try {
        body(WorkerOf(user));
    } catch (const std::exception& error) {
        try {
            WorkerOf(user).ConsoleError(std::string("A download notice failed: ") + error.what());
        } catch (...) {
            // Nowhere is left to tell of it.
        }
    } catch (...) {
        // Not an exception of ours: nothing can be said of it.
    }
}

void PageDownloadedNotice(ZDL_PDFDoc doc, uint32_t page, void*, void* user) {
    Notice(user, [&](PDFWorkerInstance& worker) { worker.OnPageDownloaded(doc, page); });
}
void BookmarksNotice(ZDL_PDFDoc doc, void* user) {
    Notice(user, [&](PDFWorkerInstance& worker) { worker.OnBookmarksUpdated(doc); });
}
void ErrorNotice(ZDL_PDFDoc doc, void* user) {
    Notice(user, [&](PDFWorkerInstance& worker) { worker.OnDownloadError(doc); });
}
void CompleteNotice(ZDL_PDFDoc doc, void* user) {
    Notice(user, [&](PDFWorkerInstance& worker) { worker.OnDocumentComplete(doc); });
}
void TextNotice(void*, const char* text, void* user) {
    Notice(user, [&](PDFWorkerInstance& worker) { worker.ConsoleError(text ? text : ""); });
}
uint32_t CurrentPageQuery(ZDL_PDFDoc doc, void* user) {
    uint32_t page = 1;
    Notice(user, [&](PDFWorkerInstance& worker) { page = worker.CurrentPage(doc); });
    return page;
}
void Nothing() {}

WorkerDictionary PageError(const std::string& type, const std::string& message, const DocDownloadState& state) {
    WorkerDictionary error;
    error.set("type", WorkerVar(type));
    error.set("message", WorkerVar(message));
    if (const auto doc = state.document.lock()) error.set("docId", WorkerVar(doc->id()));
    return error;
}

std::string NotDownloaded(int64_t page) {
    return "Page " + std::to_string(page) + " could not be downloaded";
}

/// Answers every request still waiting on the state, with `error` or, when it is null, an empty dictionary.
void AnswerWaiting(PDFWorkerInstance& worker, DocDownloadState& state, const char* errorType) {
    for (auto& [page, callbackIds] : state.pendingPageRequests) {
        for (const WorkerVar& callbackId : callbackIds) {
            if (errorType == nullptr) {
                worker.PostReply(WorkerDictionary(), callbackId);
            } else if (std::string_view(errorType) == kCancelledType) {
                worker.PostErrorReply(kCancelledType, kCancelledMessage, callbackId);
            } else {
                worker.PostErrorReply(PageError(errorType, NotDownloaded(page), state), callbackId);
            }
        }
    }
    state.pendingPageRequests.clear();
}

/// The page numbers of a hint's `visiblePages` (0-based indices), as 1-based numbers.
std::vector<int32_t> VisiblePages(const WorkerDictionary& hint) {
    const WorkerVar value = hint.get("visiblePages");
    if (!value.is_array()) ThrowArgumentError("hint.visiblePages", kKindArray);
    const WorkerArray pages(value);
    std::vector<int32_t> numbers;
    for (uint32_t i = 0; i < pages.size(); ++i) {
        const WorkerVar page = pages.get(i);
        if (!page.is_number() && !page.is_nullish()) ThrowArgumentError("hint.visiblePages", "an array of numbers");
        numbers.push_back(int32_t(std::trunc(page.to_number() + 1)));
    }
    return numbers;
}

/// A library document named by a handle string, for the library-mode command.
ZDL_PDFDoc LibraryDocOf(const WorkerDictionary& data) {
    const WorkerVar docId = data.get("docId");
    if (!docId.is_string()) ThrowArgumentError("docId", kKindHandle);
    return reinterpret_cast<ZDL_PDFDoc>(uintptr_t(HexStringToHandle(docId.string_view())));
}

void RequireDocument(const std::shared_ptr<PDFDoc>& doc) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
}

void DownloaderHint(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                    const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const WorkerVar value = data.get("hint");
    if (!value.is_dictionary()) ThrowArgumentError("hint", kKindDictionary);
    const WorkerDictionary hint(value);
    const ZDL_PDFDoc handle = doc->GetHandle();
    if (hint.HasKey("currentPage")) {
        const int32_t current = RequireInt(hint, "currentPage");
        std::lock_guard lock(worker.m_downloadStateMutex);
        if (const auto state = worker.FindDownloadState(handle)) state->currentPage = uint32_t(current);
    }
    if (hint.HasKey("visiblePages")) {
        std::vector<int32_t> pages = VisiblePages(hint);
        {
            std::lock_guard lock(worker.m_downloadStateMutex);
            if (const auto state = worker.FindDownloadState(handle)) {
                for (const auto& [page, waiting] : state->pendingPageRequests) pages.push_back(int32_t(page));
            }
        }
        ThrowOnError(ZDL_PDFDocDownloadPages(handle, pages.data(), uint32_t(pages.size()), true, false));
    }
    worker.PostReply(WorkerDictionary(), callbackId);
}

void RequirePageCommand(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                        const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    worker.RequirePage(doc->GetHandle(), data.get("pageNum"), callbackId);
}

void IsLinearized(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                  const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    ZDL_Downloader downloader = nullptr;
    {
        std::lock_guard lock(worker.m_downloadStateMutex);
        if (const auto state = worker.FindDownloadState(doc->GetHandle())) downloader = state->downloader;
    }
    bool linearized = false;
    if (downloader) ThrowOnError(ZDL_DownloaderIsLinearizationValid(downloader, &linearized));
    worker.PostReply(WorkerVar(linearized), callbackId);
}

}  // namespace

DocDownloadState::DocDownloadState(std::string address, std::vector<std::pair<std::string, std::string>> headerList,
                                   bool credentials)
    : ZDL_RemoteDocument{}, urlText(std::move(address)), customHeaders(std::move(headerList)) {
    for (const auto& [name, value] : customHeaders) m_headerViews.push_back({name.c_str(), value.c_str()});
    url = urlText.c_str();
    headers = m_headerViews.data();
    header_count = m_headerViews.size();
    with_credentials = credentials;
}

void PagesDownloadedBatch::Add(const std::shared_ptr<PDFDoc>& doc, int32_t page) {
    {
        std::lock_guard lock(m_mutex);
        Pages& pages = m_pages[doc.get()];
        pages.doc = doc;
        pages.numbers.insert(page);
    }
    m_recorded.notify_one();
}

void PagesDownloadedBatch::Remove(const PDFDoc& doc) {
    std::lock_guard lock(m_mutex);
    m_pages.erase(&doc);
}

void PagesDownloadedBatch::Flush() {
    // Taken out first: a document lock may be long in coming (a save waiting for bytes), and pages that arrive
    // meanwhile must not wait for it.
    PagesDownloadedMap taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_pages);
    }
    for (auto& [key, pages] : taken) {
        try {
            const std::shared_ptr<PDFDoc> doc = pages.doc.lock();
            if (!doc || doc->IsDeleted() || !doc->GetHandle()) continue;
            {
                std::lock_guard lock(m_worker.m_downloadStateMutex);
                if (!m_worker.FindDownloadState(doc->GetHandle())) continue;
            }
            WorkerDictionary payload;
            DocLockGuard guard(doc, false);
            AddPageDimensionsOfPages(doc->GetHandle(), payload, pages.numbers);
            guard.Unlock();
            m_worker.PostEvent(payload, "pagesDownloaded", *doc);
        } catch (const std::exception& error) {
            m_worker.ConsoleError(std::string("Telling the downloaded pages failed: ") + error.what());
        } catch (...) {
            m_worker.ConsoleError("Telling the downloaded pages failed");
        }
    }
}

void PagesDownloadedBatch::TimerThread() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_recorded.wait(lock, [&] { return !m_pages.empty(); });
        }
        std::this_thread::sleep_until(std::chrono::system_clock::now() + std::chrono::milliseconds(100));
        Flush();
    }
}

std::shared_ptr<DocDownloadState> PDFWorkerInstance::FindDownloadState(ZDL_PDFDoc doc) const {
    const auto found = m_downloadStates.find(doc);
    if (found == m_downloadStates.end() || found->second->closing) return nullptr;
    return found->second;
}

void PDFWorkerInstance::RequeueParked(const DocDownloadState& state) {
    if (const auto doc = state.document.lock()) m_documentQueue.RequeueDeferred(doc->key());
}

void PDFWorkerInstance::OnPageDownloaded(ZDL_PDFDoc doc, uint32_t page) {
    std::shared_ptr<PDFDoc> document;
    {
        std::lock_guard lock(m_downloadStateMutex);
        const auto state = FindDownloadState(doc);
        if (!state || page >= state->pageFlags.size()) return;
        state->pageFlags[page] = 1;
        if (const auto waiting = state->pendingPageRequests.find(page); waiting != state->pendingPageRequests.end()) {
            for (const WorkerVar& callbackId : waiting->second) PostReply(WorkerDictionary(), callbackId);
            state->pendingPageRequests.erase(waiting);
        }
        RequeueParked(*state);
        document = state->document.lock();
    }
    if (document) m_pagesDownloaded.Add(document, int32_t(page));
}

void PDFWorkerInstance::OnBookmarksUpdated(ZDL_PDFDoc doc) {
    std::lock_guard lock(m_downloadStateMutex);
    const auto state = FindDownloadState(doc);
    if (!state) return;
    state->bookmarksUpdated = true;
    if (const auto document = state->document.lock()) PostEvent(WorkerDictionary(), "bookmarksUpdated", *document);
}

void PDFWorkerInstance::OnDownloadError(ZDL_PDFDoc doc) {
    std::lock_guard lock(m_downloadStateMutex);
    const auto state = FindDownloadState(doc);
    if (!state) return;
    state->downloadError = true;
    // The pages that arrived stay usable; those that wait for one that never comes fail now.
    AnswerWaiting(*this, *state, "InvalidPDF");
    RequeueParked(*state);
}

void PDFWorkerInstance::OnDocumentComplete(ZDL_PDFDoc doc) {
    std::lock_guard lock(m_downloadStateMutex);
    const auto state = FindDownloadState(doc);
    if (!state) return;
    state->documentComplete = true;
    AnswerWaiting(*this, *state, nullptr);
    RequeueParked(*state);
    if (const auto document = state->document.lock()) PostEvent(WorkerDictionary(), "documentComplete", *document);
}

uint32_t PDFWorkerInstance::CurrentPage(ZDL_PDFDoc doc) {
    std::lock_guard lock(m_downloadStateMutex);
    const auto state = FindDownloadState(doc);
    return state ? state->currentPage : 1;
}

void PDFWorkerInstance::RequirePage(ZDL_PDFDoc doc, const WorkerVar& pageNum, const WorkerVar& callbackId) {
    if (!pageNum.is_number() && !pageNum.is_nullish()) ThrowArgumentError("pageNum", kKindNumber);
    const int32_t page = pageNum.to_int();
    ThrowOnError(ZDL_PDFDocDownloadPages(doc, &page, 1, false, false));
    std::lock_guard lock(m_downloadStateMutex);
    const auto state = FindDownloadState(doc);
    if (!state) return PostReply(WorkerDictionary(), callbackId);
    // Page 0 and pages past the end never arrive: they are refused, also once the download is complete.
    if (page < 1 || uint32_t(page) >= state->pageFlags.size()) {
        return PostErrorReply(PageError("ArgumentsError", kInvalidPage + std::to_string(page), *state), callbackId);
    }
    if (state->documentComplete || state->HasPage(page)) return PostReply(WorkerDictionary(), callbackId);
    if (state->downloadError) {
        return PostErrorReply(PageError("InvalidPDF", NotDownloaded(page), *state), callbackId);
    }
    state->pendingPageRequests[uint32_t(page)].push_back(callbackId);
}

/// Whether the state lets the render of `data`'s page run; throws for one that never can. The caller holds
/// m_downloadStateMutex.
static bool RenderReady(const DocDownloadState* state, const WorkerDictionary& data) {
    if (!state || state->documentComplete) return true;
    const WorkerVar index = data.get("pageIndex");
    const int64_t page = int64_t(index.is_nullish() ? 0 : index.to_int()) + 1;
    if (state->HasPage(page)) return true;
    // Without flags the document still needs its password: the render waits for it.
    if (!state->pageFlags.empty() && (page < 1 || uint64_t(page) >= state->pageFlags.size())) {
        throw std::runtime_error("Page does not exist");
    }
    if (state->downloadError) throw std::runtime_error(NotDownloaded(page));
    return false;
}

static bool IsRender(const std::string& action) {
    return action == "GetCanvas" || action == "GetCanvasPartial";
}

bool PDFWorkerInstance::IsCommandReady(ZDL_PDFDoc doc, const std::string& action, const WorkerDictionary& data) {
    if (!IsRender(action)) return true;
    std::lock_guard lock(m_downloadStateMutex);
    return RenderReady(FindDownloadState(doc).get(), data);
}

void PDFWorkerInstance::ParkUntilReady(ZDL_PDFDoc doc, const std::string& action, const WorkerDictionary& data,
                                       const WorkerVar& message) {
    // Under the state's mutex, so that a page arriving between the test and the parking still brings it back.
    std::lock_guard lock(m_downloadStateMutex);
    bool ready = true;
    try {
        ready = !IsRender(action) || RenderReady(FindDownloadState(doc).get(), data);
    } catch (...) {
        ready = true;  // it runs into its error again, and is answered
    }
    if (ready)
        m_documentQueue.Enqueue(message);
    else
        m_documentQueue.Park(message);
}

void PDFWorkerInstance::EndDownload(const PDFDoc& doc) {
    ZDL_Downloader downloader = nullptr;
    {
        std::lock_guard lock(m_downloadStateMutex);
        const auto state = FindDownloadState(doc.GetHandle());
        if (state) {
            state->closing = true;
            downloader = state->downloader;
            AnswerWaiting(*this, *state, kCancelledType);
        }
    }
    m_pagesDownloaded.Remove(doc);
    if (!downloader) return;
    ThrowOnError(ZDL_DownloaderStop(downloader));
    std::lock_guard lock(m_downloadStateMutex);
    m_downloadStates.erase(doc.GetHandle());
}

std::shared_ptr<PDFDoc> OpenRemoteDocument(PDFWorkerInstance& worker, const WorkerDictionary& data, bool& readable) {
    const WorkerDictionary value(data.get("value"));
    const std::string url = RequireString(value, "url");
    const WorkerVar sizeValue = value.get("size");
    if (!sizeValue.is_number() && !sizeValue.is_nullish()) ThrowArgumentError("value.size", kKindNumber);
    const double size = sizeValue.is_nullish() ? 0 : sizeValue.to_number();
    const uint64_t file_size = std::isfinite(size) && size >= 1 ? uint64_t(size) : 0;
    ZANDREL_CHECK(file_size > 0, "zandrel::PDFWorkerInstance::CreateDoc",
                  "Downloader cannot be used with file size of zero.");
    std::vector<std::pair<std::string, std::string>> headers;
    if (!value.get("customHeaders").is_nullish()) {
        const WorkerVar given = value.get("customHeaders");
        if (!given.is_dictionary()) ThrowArgumentError("value.customHeaders", kKindDictionary);
        const WorkerDictionary custom(given);
        const WorkerArray keys = custom.GetKeys();
        for (uint32_t i = 0; i < keys.size(); ++i) {
            const std::string name = keys.get(i).to_string();
            const WorkerVar header = custom.get(name);
            if (!header.is_string()) ThrowArgumentError("value.customHeaders." + name, kKindString);
            headers.emplace_back(name, std::string(header.string_view()));
        }
    }
    const bool credentials = RequireBool(value, "withCredentials");
    auto state = std::make_shared<DocDownloadState>(url, std::move(headers), credentials);
    state->table = {Nothing, state.get(),    PageDownloadedNotice, BookmarksNotice,  ErrorNotice,
                    Nothing, CompleteNotice, TextNotice,           CurrentPageQuery, &worker};

    Common::UString empty = Common::UString::FromUtf8("");
    ThrowOnError(ZDL_DownloaderCreate(&state->table, file_size, empty.get(), &state->downloader));
    Common::PDFDocOwner created;
    if (const ZDL_Exception failed = ZDL_PDFDocCreateFromFilter(state->downloader, created.out())) {
        ZDL_FilterDestroy(state->downloader);
        ThrowOnError(failed);
    }
    try {
        ThrowOnError(ZDL_PDFDocInitSecurityHandler(created.get(), nullptr, &readable));
        if (readable) {
            int32_t count = 0;
            ThrowOnError(ZDL_PDFDocGetPageCount(created.get(), &count));
            state->pageFlags.assign(size_t(std::max(count, 0)) + 1, 0);
        }
    } catch (...) {
        ZDL_DownloaderStop(state->downloader);
        throw;
    }
    const ZDL_PDFDoc handle = created.get();
    const std::shared_ptr<PDFDoc> doc = worker.AddDocument(created.release());
    state->document = doc;
    {
        // Stored before the downloader starts, so that its first notices find it.
        std::lock_guard lock(worker.m_downloadStateMutex);
        worker.m_downloadStates[handle] = state;
    }
    if (readable) ThrowOnError(ZDL_PDFDocDownloaderInitialize(handle, state->downloader));
    return doc;
}

void StartRemoteAfterPassword(PDFWorkerInstance& worker, ZDL_PDFDoc doc) {
    ZDL_Downloader downloader = nullptr;
    {
        std::lock_guard lock(worker.m_downloadStateMutex);
        const auto state = worker.FindDownloadState(doc);
        if (!state) return;
        int32_t count = 0;
        ThrowOnError(ZDL_PDFDocGetPageCount(doc, &count));
        state->pageFlags.resize(size_t(std::max(count, 0)) + 1, 0);
        downloader = state->downloader;
    }
    ThrowOnError(ZDL_PDFDocDownloaderInitialize(doc, downloader));
}

bool AddRemotePageDimensions(PDFWorkerInstance& worker, ZDL_PDFDoc doc, WorkerDictionary& target, int32_t count) {
    std::vector<uint8_t> flags;
    {
        std::lock_guard lock(worker.m_downloadStateMutex);
        const auto state = worker.FindDownloadState(doc);
        if (!state || state->documentComplete) return false;
        flags = state->pageFlags;
    }
    AddDownloadingPageDimensions(doc, target, count, flags);
    return true;
}

void RegisterRemoteCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("DownloaderHint", CommandMode::DocumentRead, DownloaderHint);
    worker.RegisterDocumentCommand("RequirePage", CommandMode::DocumentRead, RequirePageCommand);
    worker.RegisterLibraryCommand(
        "PDFDoc.RequirePage", [](PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
            worker.RequirePage(LibraryDocOf(data), data.get("pageNum"), callbackId);
        });
    worker.RegisterDocumentCommand("IsLinearized", CommandMode::DocumentRead, IsLinearized);
}

}  // namespace zandrel
