// What the worker keeps of a remote document while it downloads, and the batch of its pages that arrived.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvan/download.h"
#include "workervar/workervar.h"

namespace zandrel {

class PDFDoc;
class PDFWorkerInstance;

/// One remote document. The library reads the address, the headers and the credentials flag through the base,
/// which points into this state's own copies.
struct DocDownloadState : ZDL_RemoteDocument {
    DocDownloadState(std::string address, std::vector<std::pair<std::string, std::string>> headerList,
                     bool credentials);
    DocDownloadState(const DocDownloadState&) = delete;
    DocDownloadState& operator=(const DocDownloadState&) = delete;

    /// Entry n is 1 once page n has arrived; page count + 1 entries once the document can be read, empty before.
    std::vector<uint8_t> pageFlags;
    /// The callbackIds of the page requests that wait for each page, oldest first.
    std::map<uint32_t, std::vector<WorkerVar>> pendingPageRequests;
    bool downloadError = false;
    bool documentComplete = false;
    bool bookmarksUpdated = false;
    uint32_t currentPage = 1;
    const std::string urlText;
    const std::vector<std::pair<std::string, std::string>> customHeaders;
    bool closing = false;
    ZDL_Downloader downloader = nullptr;
    /// The open document that events name; it does not keep the document open.
    std::weak_ptr<PDFDoc> document;
    /// The callback table given to the downloader.
    ZDL_DownloaderCallbacks table{};

    /// Whether page `number` (1-based) has arrived.
    bool HasPage(int64_t number) const {
        return number >= 1 && uint64_t(number) < pageFlags.size() && pageFlags[size_t(number)] != 0;
    }

private:
    std::vector<ZDL_HttpHeader> m_headerViews;
};

/// The pages that arrived since the last "pagesDownloaded" of each document; the timer thread posts them.
class PagesDownloadedBatch {
public:
    explicit PagesDownloadedBatch(PDFWorkerInstance& worker) : m_worker(worker) {}

    void Add(const std::shared_ptr<PDFDoc>& doc, int32_t page);
    void Remove(const PDFDoc& doc);
    /// Posts one event for each document recorded, and forgets them.
    void Flush();
    /// Waits for a page, 100 ms more, flushes; for ever.
    [[noreturn]] void TimerThread();

private:
    struct Pages {
        std::weak_ptr<PDFDoc> doc;
        std::set<int32_t> numbers;
    };
    using PagesDownloadedMap = std::map<const PDFDoc*, Pages>;

    std::condition_variable m_recorded;
    std::mutex m_mutex;
    PagesDownloadedMap m_pages;
    PDFWorkerInstance& m_worker;
};

}  // namespace zandrel
