// One remote file while it downloads: the sparse cache of its blocks, the thread that fetches byte ranges into it
// and the thread that finds which pages have all they need.
//
// Fetching order: the blocks that a waiting read needs, then those that the pages asked for or shown need, then
// the rest of the file from its start. A background transfer gives way as soon as something more urgent comes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "corvan/download.h"
#include "runtime/http.hpp"

namespace corvan {
class Document;
}

namespace corvan::download {

/// Blocks of the cache; a background range request asks for a run of at most kRunBlocks of them.
inline constexpr size_t kBlockBytes = 64 * 1024;
inline constexpr size_t kRunBlocks = 4;

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(const ZDL_DownloaderCallbacks& table, uint64_t size);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    uint64_t Size() const { return m_size; }
    /// As engine::ByteSource::Read.
    int64_t Read(uint64_t offset, uint8_t* out, size_t size, std::string& why) noexcept;
    bool Complete() const;
    uint64_t FirstMissing(uint64_t first, uint64_t end) const;
    uint64_t Received() const;

    /// Starts fetching what reads wait for; the first read starts it too.
    void StartFetching();
    /// Starts the background and the page notices for `doc`, which has `pages` pages.
    void Initialize(ZDL_PDFDoc handle, std::weak_ptr<Document> doc, int pages);
    void Want(const std::vector<int32_t>& pages, bool visible, bool background);
    /// Ends both threads and every wait; no notice comes after it returns (unless called from a notice).
    void Stop();
    /// The linearization dictionary at the start of the file names the file's real length.
    bool LinearizationValid();

private:
    struct Run {
        size_t first = 0, count = 0;
        bool preemptible = false;
    };
    enum class Outcome { Done, Retry, Fatal };

    void FetchLoop();
    bool NextRun(std::unique_lock<std::mutex>& lock, Run& run);
    Outcome Fetch(const Run& run, std::string& error);
    void Fail(const std::string& message);

    enum class Check { Arrived, Missed, Gone };
    void CheckLoop();
    Check CheckOne(const std::weak_ptr<Document>& doc, int page, uint64_t& offset);
    /// The next page (1-based) to check, 0 for the outline, -1 for none now.
    int NextCheck(uint32_t current) const;
    bool Prioritised(int page, uint32_t current) const;
    /// Whether a page asked for, shown or current waits for its bytes: the background waits for it.
    bool PriorityPending() const;
    void Checked(int page);
    /// Asks for what the last check of a page that is now asked for, shown or current missed.
    void Prioritise(int page);
    void Missed(int page, uint64_t offset, uint32_t current);
    void Tell(const std::string& text);

    bool Has(size_t block) const { return m_present[block]; }
    size_t Blocks() const { return m_present.size(); }
    uint64_t BlockStart(size_t block) const { return uint64_t(block) * kBlockBytes; }
    size_t BlockLength(size_t block) const;
    void Store(size_t block, const uint8_t* bytes);

    const ZDL_DownloaderCallbacks m_table;
    std::string m_url;
    std::vector<http::Header> m_headers;
    const uint64_t m_size;
    http::Client m_client;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    std::vector<bool> m_present;
    size_t m_present_count = 0;
    uint64_t m_received = 0;
    std::deque<size_t> m_urgent;  // blocks that reads wait for
    std::deque<size_t> m_needed;  // blocks that pages asked for or shown need
    bool m_fetching = false, m_background = false, m_stopped = false;
    std::string m_failure;  // why the download ended for good, or empty
    std::thread m_fetcher, m_checker;

    // Pages, all guarded by m_mutex.
    ZDL_PDFDoc m_doc_handle = nullptr;
    std::weak_ptr<Document> m_doc;
    int m_pages = 0;
    std::vector<char> m_done;                 // by page number; entry 0 is the outline
    std::vector<int64_t> m_waiting_on;        // the block whose absence stopped the last check, or -1
    std::vector<int32_t> m_visible, m_asked;  // pages to check first, asked ones before shown ones
    uint32_t m_current = 1;                   // the page the viewer shows, as last asked
    bool m_complete_told = false, m_failure_told = false;
};

}  // namespace corvan::download
