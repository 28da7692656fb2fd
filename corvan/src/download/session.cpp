#include "download/session.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>

#include "engine/byte_source.hpp"
#include "open_document/document.hpp"
#include "runtime/errors.hpp"

namespace corvan::download {

namespace {

using namespace std::chrono_literals;

/// A broken server is given up within 15 seconds: three tries, each silent for at most 4 seconds.
constexpr int kTries = 3;
constexpr std::chrono::milliseconds kRetryPauses[] = {250ms, 1000ms};
constexpr long kStallMs = 4000;
constexpr long kRunMs = 120000;

/// The first and last byte and the total of "bytes first-last/total"; the total is 0 when it is "*".
bool ParseContentRange(const std::string& header, uint64_t& first, uint64_t& last, uint64_t& total) {
    static const std::regex pattern(R"(^bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)", std::regex::icase);
    std::smatch match;
    if (!std::regex_match(header, match, pattern)) return false;
    first = std::stoull(match[1].str());
    last = std::stoull(match[2].str());
    total = match[3].str() == "*" ? 0 : std::stoull(match[3].str());
    return first <= last;
}

bool Retriable(long status) {
    return status == 408 || status == 429 || status >= 500;
}

}  // namespace

Session::Session(const ZDL_DownloaderCallbacks& table, uint64_t size)
    : m_table(table), m_size(size), m_client(table.source->with_credentials) {
    const ZDL_RemoteDocument& source = *table.source;
    if (source.url == nullptr) throw Error("The downloader needs an address");
    m_url = source.url;
    if (!http::IsWebAddress(m_url)) {
        throw Error("Only http and https addresses can be downloaded, not \"" + m_url + "\"");
    }
    if (source.header_count > 0 && source.headers == nullptr) throw Error("The headers are null");
    for (size_t i = 0; i < source.header_count; ++i) {
        const ZDL_HttpHeader& header = source.headers[i];
        if (header.name == nullptr || header.value == nullptr) throw Error("A header has no name or no value");
        http::CheckHeader(header.name, header.value);
        m_headers.push_back({header.name, header.value});
    }
    const size_t blocks = size_t((size + kBlockBytes - 1) / kBlockBytes);
    m_blocks.resize(blocks);
    m_present.assign(blocks, false);
}

Session::~Session() {
    Stop();
}

size_t Session::BlockLength(size_t block) const {
    return size_t(std::min<uint64_t>(kBlockBytes, m_size - BlockStart(block)));
}

bool Session::Complete() const {
    std::lock_guard lock(m_mutex);
    return m_present_count == Blocks();
}

uint64_t Session::FirstMissing(uint64_t first, uint64_t end) const {
    std::lock_guard lock(m_mutex);
    end = std::min(end, m_size);
    for (uint64_t at = first; at < end; at = BlockStart(size_t(at / kBlockBytes) + 1)) {
        if (!Has(size_t(at / kBlockBytes))) return at;
    }
    return end;
}

uint64_t Session::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void Session::Store(size_t block, const uint8_t* bytes) {
    if (Has(block)) return;
    const size_t length = BlockLength(block);
    m_blocks[block].reset(new uint8_t[length]);
    std::memcpy(m_blocks[block].get(), bytes, length);
    m_present[block] = true;
    ++m_present_count;
    m_received += length;
    m_changed.notify_all();
}

int64_t Session::Read(uint64_t offset, uint8_t* out, size_t size, std::string& why) noexcept {
    try {
        if (offset >= m_size || size == 0) return 0;
        const size_t block = size_t(offset / kBlockBytes);
        std::unique_lock lock(m_mutex);
        if (!Has(block)) {
            if (!m_failure.empty() || m_stopped || engine::NoWaitScope::Active()) {
                why = !m_failure.empty() ? m_failure
                      : m_stopped        ? "The download was stopped"
                                         : "Byte " + std::to_string(offset) + " has not been downloaded yet";
                return -1;
            }
            if (std::find(m_urgent.begin(), m_urgent.end(), block) == m_urgent.end()) m_urgent.push_back(block);
            if (!m_fetching) {
                lock.unlock();
                StartFetching();
                lock.lock();
            }
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return Has(block) || m_stopped || !m_failure.empty(); });
            if (!Has(block)) {
                why = !m_failure.empty() ? m_failure : "The download was stopped";
                return -1;
            }
        }
        const uint64_t within = offset - BlockStart(block);
        const size_t count = std::min<uint64_t>(size, BlockLength(block) - within);
        std::memcpy(out, m_blocks[block].get() + within, count);
        return int64_t(count);
    } catch (const std::exception& error) {
        why = error.what();
        return -1;
    }
}

void Session::StartFetching() {
    std::lock_guard lock(m_mutex);
    if (m_fetching || m_stopped) return;
    m_fetching = true;
    m_fetcher = std::thread([self = shared_from_this()] { self->FetchLoop(); });
}

void Session::Initialize(ZDL_PDFDoc handle, std::weak_ptr<Document> doc, int pages) {
    StartFetching();
    std::lock_guard lock(m_mutex);
    if (m_doc_handle || m_stopped) return;
    m_doc_handle = handle;
    m_doc = std::move(doc);
    m_pages = std::max(pages, 0);
    m_done.assign(size_t(m_pages) + 1, 0);
    m_waiting_on.assign(size_t(m_pages) + 1, -1);
    m_background = true;
    m_changed.notify_all();
    m_checker = std::thread([self = shared_from_this()] { self->CheckLoop(); });
}

void Session::Want(const std::vector<int32_t>& pages, bool visible, bool background) {
    std::lock_guard lock(m_mutex);
    if (background) return;  // the background reaches every page in its turn
    std::vector<int32_t>& list = visible ? m_visible : m_asked;
    if (visible) list.clear();
    for (const int32_t page : pages) {
        if (page < 1 || page > m_pages) continue;
        if (std::find(list.begin(), list.end(), page) == list.end()) list.push_back(page);
        Prioritise(page);
    }
    m_changed.notify_all();
}

void Session::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }
    m_client.Stop();
    // Two stops may meet (the caller's, and that of the last holder of a document going away): one of them ends
    // the threads. If the other is on the checker thread, it is inside this call, so no notice can follow.
    std::thread fetcher, checker;
    {
        std::lock_guard lock(m_mutex);
        fetcher = std::move(m_fetcher);
        checker = std::move(m_checker);
    }
    for (std::thread* thread : {&fetcher, &checker}) {
        if (!thread->joinable()) continue;
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
}

bool Session::LinearizationValid() {
    uint8_t head[1024];
    std::string why;
    size_t got = 0;
    while (got < sizeof head) {
        const int64_t read = Read(got, head + got, sizeof head - got, why);
        if (read < 0) throw Error(why);
        if (read == 0) break;
        got += size_t(read);
    }
    // ISO 32000-1, F.2: the first object is the linearization dictionary, whose /L is the file's length.
    static const std::regex dictionary(R"(^%PDF-\d\.\d[\s\S]*?\d+\s+\d+\s+obj\s*<<([\s\S]*?)>>)");
    std::cmatch match;
    const char* text = reinterpret_cast<const char*>(head);
    if (!std::regex_search(text, text + got, match, dictionary)) return false;
    const std::string entries = match[1].str();
    static const std::regex linearized(R"(/Linearized\s+[1-9])");
    static const std::regex length(R"(/L\s+(\d+))");
    std::smatch found;
    if (!std::regex_search(entries, linearized) || !std::regex_search(entries, found, length)) return false;
    return std::stoull(found[1].str()) == m_size;
}

void Session::Fail(const std::string& message) {
    std::lock_guard lock(m_mutex);
    if (m_failure.empty()) m_failure = message;
    m_changed.notify_all();
}

bool Session::NextRun(std::unique_lock<std::mutex>& lock, Run& run) {
    for (;;) {
        if (m_stopped || !m_failure.empty() || m_present_count == Blocks()) return false;
        run = {};
        bool found = false;
        for (std::deque<size_t>* queue : {&m_urgent, &m_needed}) {
            while (!queue->empty() && Has(queue->front())) queue->pop_front();
            if (queue->empty()) continue;
            run.first = queue->front();
            found = true;
            break;
        }
        if (!found && m_background && !PriorityPending()) {
            run.first = size_t(std::find(m_present.begin(), m_present.end(), false) - m_present.begin());
            run.preemptible = true;
            found = true;
        }
        if (found) {
            // What waits is asked for alone, so that it comes first; the background asks for longer runs.
            const size_t longest = run.preemptible ? kRunBlocks : 1;
            while (run.count < longest && run.first + run.count < Blocks() && !Has(run.first + run.count)) {
                ++run.count;
            }
            return true;
        }
        m_changed.wait(lock);
    }
}

void Session::FetchLoop() {
    std::unique_lock lock(m_mutex);
    int failures = 0;
    for (;;) {
        Run run;
        if (!NextRun(lock, run)) break;
        const uint64_t before = m_received;
        lock.unlock();
        std::string error;
        Outcome outcome = Outcome::Fatal;
        try {
            outcome = Fetch(run, error);
        } catch (const http::Interrupted&) {
            lock.lock();
            break;
        } catch (const std::exception& failure) {
            outcome = Outcome::Retry;
            error = failure.what();
        }
        lock.lock();
        if (m_stopped) break;
        if (m_received > before) failures = 0;
        if (outcome == Outcome::Done) continue;
        if (outcome == Outcome::Retry && ++failures < kTries) {
            m_changed.wait_for(lock, kRetryPauses[failures - 1], [&] { return m_stopped; });
            continue;
        }
        if (m_failure.empty()) m_failure = "Downloading \"" + m_url + "\" failed: " + error;
        m_changed.notify_all();
        break;
    }
}

Session::Outcome Session::Fetch(const Run& run, std::string& error) {
    const uint64_t begin = BlockStart(run.first);
    const uint64_t end = std::min<uint64_t>(m_size, BlockStart(run.first + run.count));
    std::vector<uint8_t> staging;
    uint64_t position = begin;  // of staging's first byte
    bool checked = false, whole = false;
    Outcome outcome = Outcome::Done;

    http::Request request;
    request.url = m_url;
    request.headers = m_headers;
    request.range = std::make_pair(begin, end - 1);
    request.total_ms = kRunMs;
    request.stall_ms = kStallMs;
    request.connect_ms = kStallMs;
    request.on_data = [&](const http::Response& head, std::string_view chunk) {
        if (!checked) {
            checked = true;
            uint64_t first = 0, last = 0, total = 0;
            if (head.status == 206) {
                if (!ParseContentRange(head.content_range, first, last, total) || first != begin) {
                    error = "the server answered another range than the one asked for";
                    outcome = Outcome::Fatal;
                    return false;
                }
                if (total != 0 && total != m_size) {
                    error = "the file has " + std::to_string(total) + " bytes, not the " + std::to_string(m_size) +
                            " given";
                    outcome = Outcome::Fatal;
                    return false;
                }
            } else if (head.status == 200) {
                // The server ignores ranges and sends the whole file: it is taken from its first byte.
                whole = true;
                position = 0;
            } else {
                error = "the server answered " + std::to_string(head.status);
                outcome = Retriable(head.status) ? Outcome::Retry : Outcome::Fatal;
                return false;
            }
        }
        if (position + staging.size() + chunk.size() > m_size) {
            error = "the server sent more than the file's " + std::to_string(m_size) + " bytes";
            outcome = Outcome::Fatal;
            return false;
        }
        staging.insert(staging.end(), chunk.begin(), chunk.end());
        std::lock_guard lock(m_mutex);
        size_t used = 0;
        for (;;) {
            const size_t block = size_t((position + used) / kBlockBytes);
            const size_t length = BlockLength(block);
            if (staging.size() - used < length) break;
            Store(block, staging.data() + used);
            used += length;
        }
        staging.erase(staging.begin(), staging.begin() + ptrdiff_t(used));
        position += used;
        if (m_stopped) return false;
        // Something more urgent came: what arrived is kept, and the rest is asked for again later.
        if (run.preemptible && !whole) {
            const auto waiting = [&](const std::deque<size_t>& queue) {
                return std::any_of(queue.begin(), queue.end(), [&](size_t b) { return !Has(b); });
            };
            if (waiting(m_urgent) || waiting(m_needed)) return false;
        }
        return true;
    };
    const http::Response response = m_client.Fetch(request);
    if (outcome != Outcome::Done) return outcome;
    if (!checked) {
        if (response.status == 206 || response.status == 200) {
            error = "the server sent no bytes";
            return Outcome::Retry;
        }
        error = "the server answered " + std::to_string(response.status);
        return Retriable(response.status) ? Outcome::Retry : Outcome::Fatal;
    }
    return Outcome::Done;
}

void Session::Tell(const std::string& text) {
    if (m_table.text) m_table.text(nullptr, text.c_str(), m_table.user);
}

bool Session::PriorityPending() const {
    const auto pending = [&](int64_t page) { return page >= 1 && page <= m_pages && !m_done[size_t(page)]; };
    return pending(m_current) || std::any_of(m_asked.begin(), m_asked.end(), pending) ||
           std::any_of(m_visible.begin(), m_visible.end(), pending);
}

bool Session::Prioritised(int page, uint32_t current) const {
    return std::find(m_asked.begin(), m_asked.end(), page) != m_asked.end() ||
           std::find(m_visible.begin(), m_visible.end(), page) != m_visible.end() || uint32_t(page) == current;
}

int Session::NextCheck(uint32_t current) const {
    const auto ready = [&](int page) {
        if (page < 0 || page > m_pages || m_done[size_t(page)]) return false;
        const int64_t block = m_waiting_on[size_t(page)];
        return block < 0 || Has(size_t(block));
    };
    for (const std::vector<int32_t>* list : {&m_asked, &m_visible}) {
        for (const int32_t page : *list) {
            if (ready(page)) return page;
        }
    }
    if (ready(int(current))) return int(current);
    for (int page = 1; page <= m_pages; ++page) {
        if (ready(page)) return page;
    }
    // The outline once every page is there.
    if (std::all_of(m_done.begin() + 1, m_done.end(), [](char done) { return done != 0; }) && ready(0)) return 0;
    return -1;
}

void Session::Missed(int page, uint64_t offset, uint32_t current) {
    const size_t block = size_t(std::min<uint64_t>(offset, m_size - 1) / kBlockBytes);
    m_waiting_on[size_t(page)] = int64_t(block);
    if (Has(block) || !Prioritised(page, current)) return;
    if (std::find(m_needed.begin(), m_needed.end(), block) == m_needed.end()) m_needed.push_back(block);
    m_changed.notify_all();
}

void Session::Prioritise(int page) {
    if (size_t(page) >= m_waiting_on.size() || m_done[size_t(page)]) return;
    // What stopped its last check is asked for ahead of the background.
    const int64_t block = m_waiting_on[size_t(page)];
    if (block >= 0 && !Has(size_t(block)) &&
        std::find(m_needed.begin(), m_needed.end(), size_t(block)) == m_needed.end()) {
        m_needed.push_back(size_t(block));
    }
}

void Session::Checked(int page) {
    m_done[size_t(page)] = 1;
    const auto forget = [page](std::vector<int32_t>& list) { std::erase(list, page); };
    forget(m_asked);
    forget(m_visible);
}

Session::Check Session::CheckOne(const std::weak_ptr<Document>& weak, int page, uint64_t& offset) {
    // The document goes before this returns, so that if this was its last holder it is not destroyed under the lock.
    const std::shared_ptr<Document> doc = weak.lock();
    if (!doc) return Check::Gone;
    try {
        engine::NoWaitScope no_wait;
        if (page == 0)
            doc->File().LoadOutlineClosure();
        else
            doc->File().LoadPageClosure(page - 1);
        return Check::Arrived;
    } catch (const engine::BytesMissing&) {
        return engine::NoWaitScope::Missed(offset) ? Check::Missed : Check::Arrived;
    } catch (const std::exception&) {
        // A page that cannot be read is announced all the same: drawing it tells what is wrong.
        return engine::NoWaitScope::Missed(offset) ? Check::Missed : Check::Arrived;
    }
}

void Session::CheckLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopped) return;
        const ZDL_PDFDoc handle = m_doc_handle;
        lock.unlock();
        const uint32_t current = m_table.current_page ? m_table.current_page(handle, m_table.user) : 1;
        lock.lock();
        if (m_stopped) return;
        if (current != m_current) {
            m_current = current;
            if (current >= 1 && int64_t(current) <= m_pages) Prioritise(int(current));
            m_changed.notify_all();
        }
        const int page = NextCheck(current);
        if (page < 0) {
            const bool all_done = std::all_of(m_done.begin(), m_done.end(), [](char done) { return done != 0; });
            if (all_done && m_present_count == Blocks() && !m_complete_told) {
                m_complete_told = true;
                lock.unlock();
                if (m_table.document_complete) m_table.document_complete(handle, m_table.user);
                lock.lock();
                continue;
            }
            if (!m_failure.empty() && !m_failure_told) {
                m_failure_told = true;
                const std::string failure = m_failure;
                lock.unlock();
                Tell(failure);
                if (m_table.download_error) m_table.download_error(handle, m_table.user);
                lock.lock();
                continue;
            }
            if (m_complete_told || m_failure_told) return;
            m_changed.wait_for(lock, 500ms);
            continue;
        }
        const std::weak_ptr<Document> doc = m_doc;
        lock.unlock();
        uint64_t offset = 0;
        const Check check = CheckOne(doc, page, offset);
        if (check == Check::Gone) return;
        const bool missed = check == Check::Missed;
        const bool arrived = check == Check::Arrived;
        lock.lock();
        if (m_stopped) return;
        if (missed) {
            Missed(page, offset, current);
            continue;
        }
        if (!arrived) continue;
        Checked(page);
        m_changed.notify_all();  // the background may go on
        lock.unlock();
        if (page == 0) {
            if (m_table.bookmarks_updated) m_table.bookmarks_updated(handle, m_table.user);
        } else if (m_table.page_downloaded) {
            m_table.page_downloaded(handle, uint32_t(page), nullptr, m_table.user);
        }
        lock.lock();
    }
}

}  // namespace corvan::download
