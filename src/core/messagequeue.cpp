/*
 * Passes messages between threads in arrival order, and lets them be cancelled, parked or purged
 * while workers run. A worker takes one with TakeNext, which waits in BeginPass and fills the
 * worker's slot, and finishes with EndPass, which empties the slot and wakes waiting purges. Both
 * lists and the slots change under one mutex, and cancellation finds a running message by matching
 * a document key or callback id against the slots of busy workers.
 */
#include "core/messagequeue.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/handles.h"
#include "core/workerinstance.h"

namespace zandrel {

namespace {

constexpr std::string_view kDeleteDocument = "DeleteDocument";

// How long a worker that ran out of messages watches for the next one before it sleeps. A sleeping worker costs the
// poster a wake-up call and itself the time to be scheduled again, which for a caller awaiting each reply is most of
// a round trip; the caller's next message usually comes within this time.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

bool IsDeleteDocument(const WorkerVar& message) {
    if (!message.is_dictionary()) return false;
    const WorkerVar* action = WorkerDictionary(message).find("action");
    return action != nullptr && action->is_string() && action->string_view() == kDeleteDocument;
}

}  // namespace

std::optional<uint64_t> MessageDocKey(const WorkerVar& message) {
    if (!message.is_dictionary()) return std::nullopt;
    const WorkerVar* data = WorkerDictionary(message).find("data");
    if (data == nullptr || !data->is_dictionary()) return std::nullopt;
    const WorkerVar* docId = WorkerDictionary(*data).find("docId");
    if (docId == nullptr || !docId->is_string()) return std::nullopt;
    return ParseDocId(docId->string_view());
}

bool MessageHasDocId(uint64_t docKey, const WorkerVar& message) {
    // An empty optional equals no number, so a message that names no document never matches, not
    // even for key 0.
    return MessageDocKey(message) == docKey;
}

double CallbackIdNumber(const WorkerVar& callbackId) {
    if (callbackId.is_number()) return callbackId.to_number();
    if (callbackId.is_nullish()) return 0.0;
    // NaN is unequal to everything, itself included, so a callbackId of another type, such as a
    // string, can never be matched by a cancellation.
    return NAN;
}

bool MessageHasCallbackId(const WorkerVar& message, double callbackId) {
    if (!message.is_dictionary()) return false;
    return CallbackIdNumber(WorkerDictionary(message).get("callbackId")) == callbackId;
}

MessageQueue::MessageQueue(std::atomic<bool>* cancelFlags, std::atomic<bool>* busyFlags)
    : m_cancel(cancelFlags), m_busy(busyFlags) {
    for (auto& slot : m_current) slot = m_idle;
}

void MessageQueue::PushPending(const WorkerVar& message) {
    m_pending.push_back(message);
    // The release pairs with the acquire in WaitForWork, which watches this counter because the
    // deque itself may not be read without the mutex.
    m_arrivals.fetch_add(1, std::memory_order_release);
}

bool MessageQueue::Enqueue(const WorkerVar& message) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        PushPending(message);
    }
    m_workAvailable.notify_one();
    return wasEmpty;
}

// The caller holds the mutex, so a slot and its busy flag belong to the same pass while they are
// compared.
void MessageQueue::CancelRunning(uint64_t docKey, bool skipDeletes) {
    if (m_busy == nullptr || m_cancel == nullptr) return;
    for (uint32_t i = 0; i < kDocumentWorkers; ++i) {
        if (m_busy[i] && MessageHasDocId(docKey, m_current[i]) && !(skipDeletes && IsDeleteDocument(m_current[i]))) {
            // A message that its asker withdrew already stays withdrawn.
            if (!m_cancel[i]) m_cancelledByDeletion[i] = true;
            m_cancel[i] = true;
        }
    }
}

void MessageQueue::EnqueueDelete(std::optional<uint64_t> docKey, std::string_view action, const WorkerVar& message) {
    {
        // One hold covers both steps, so no worker can take the deletion or start another message
        // before the flags are set.
        std::lock_guard lock(m_mutex);
        if (action == kDeleteDocument && docKey) CancelRunning(*docKey, false);
        PushPending(message);
    }
    m_workAvailable.notify_one();
}

void MessageQueue::WaitForWork(std::unique_lock<std::mutex>& lock) {
    // Read while the mutex is still held and pending is empty, so a message pushed at any moment
    // after the unlock changes the counter and is noticed.
    const uint64_t seen = m_arrivals.load(std::memory_order_relaxed);
    lock.unlock();
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < until) {
        // The clock is read once per 64 looks at the counter, which keeps the watching itself
        // cheap.
        for (int i = 0; i < 64 && !arrived; ++i) {
            CpuRelax();
            arrived = m_arrivals.load(std::memory_order_acquire) != seen;
        }
    }
    // Pending is checked again under the mutex before sleeping; a message pushed after that check
    // finds this worker already waiting, so its notification is not lost.
    lock.lock();
    // Another worker may have taken what arrived; then this one sleeps after all.
    if (m_pending.empty()) m_workAvailable.wait(lock);
}

std::unique_lock<std::mutex> MessageQueue::BeginPass(uint32_t worker) {
    std::unique_lock lock(m_mutex);
    // A loop, because WaitForWork may return with nothing to take, after a spurious wake-up or
    // when another worker was faster.
    while (m_pending.empty()) {
        if (m_busy != nullptr) m_busy[worker] = false;
        WaitForWork(lock);
    }
    if (m_busy != nullptr) m_busy[worker] = true;
    // Cleared in the same hold that starts the pass, so a cancellation meant for the previous
    // message does not strike the next one.
    if (m_cancel != nullptr) m_cancel[worker] = false;
    m_cancelledByDeletion[worker] = false;
    return lock;
}

WorkerVar MessageQueue::TakeNext(uint32_t worker) {
    const std::unique_lock lock = BeginPass(worker);
    // The lock from BeginPass is still held, so others see the busy flag and the new message
    // together, never the flag with an old slot.
    m_current[worker] = std::move(m_pending.front());
    m_pending.pop_front();
    return m_current[worker];
}

std::deque<WorkerVar> MessageQueue::TakeBatch(uint32_t worker) {
    const std::unique_lock lock = BeginPass(worker);
    std::deque<WorkerVar> taken;
    taken.swap(m_pending);
    return taken;
}

void MessageQueue::EndPass(uint32_t worker) {
    {
        std::lock_guard lock(m_mutex);
        if (m_busy != nullptr) m_busy[worker] = false;
        // The slot is not read while the worker is idle; emptying it frees a large message at once.
        m_current[worker] = m_idle;
    }
    // Wakes all, since several purges may wait for different documents and each must test its own
    // condition.
    m_workerIdle.notify_all();
}

std::optional<WorkerVar> MessageQueue::PopFront() {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) return std::nullopt;
    WorkerVar message = std::move(m_pending.front());
    m_pending.pop_front();
    return message;
}

std::deque<WorkerVar> MessageQueue::TakeAll() {
    std::deque<WorkerVar> taken;
    std::lock_guard lock(m_mutex);
    taken.swap(m_pending);
    return taken;
}

void MessageQueue::PutBack(const std::deque<WorkerVar>::iterator& first, const std::deque<WorkerVar>::iterator& last) {
    if (first == last) return;
    std::lock_guard lock(m_mutex);
    // Inserting at the front keeps the age order: 1 and 2 put back before a newer 3 give 1, 2, 3.
    m_pending.insert(m_pending.begin(), std::make_move_iterator(first), std::make_move_iterator(last));
}

size_t MessageQueue::Count() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void MessageQueue::Park(const WorkerVar& message) {
    std::lock_guard lock(m_mutex);
    m_deferred.push_back(message);
}

void MessageQueue::RequeueDeferred(uint64_t docKey) {
    std::lock_guard lock(m_mutex);
    bool moved = false;
    for (auto it = m_deferred.begin(); it != m_deferred.end();) {
        if (MessageHasDocId(docKey, *it)) {
            // Copied to pending before the erase destroys it. With A1, B1, A2 deferred, requeuing
            // A appends A1 and then A2 and leaves B1 parked.
            PushPending(*it);
            it = m_deferred.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    if (moved) m_workAvailable.notify_all();
}

// At most one message is affected, and a running one goes first. The deletion mark stays unset,
// which is how CancelledByDeletion tells the two causes apart.
void MessageQueue::CancelByCallbackId(double callbackId) {
    std::lock_guard lock(m_mutex);
    if (m_busy != nullptr && m_cancel != nullptr) {
        for (uint32_t i = 0; i < kDocumentWorkers; ++i) {
            if (m_busy[i] && MessageHasCallbackId(m_current[i], callbackId)) {
                m_cancel[i] = true;
                return;
            }
        }
    }
    for (auto* list : {&m_pending, &m_deferred}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (MessageHasCallbackId(*it, callbackId)) {
                list->erase(it);
                return;
            }
        }
    }
}

// The caller holds the queue's mutex, which is not recursive, so PostErrorReply must not come back
// to this queue. The reply is posted before the erase because the callbackId is read from the
// message.
void MessageQueue::CancelQueuedForDocument(uint64_t docKey, std::deque<WorkerVar>& list, WorkerInstance& instance) {
    for (auto it = list.begin(); it != list.end();) {
        if (!MessageHasDocId(docKey, *it)) {
            ++it;
            continue;
        }
        instance.PostErrorReply(kCancelledType, kCancelledMessage, WorkerDictionary(*it).get("callbackId"));
        it = list.erase(it);
    }
}

void MessageQueue::PurgeDocument(uint64_t docKey, WorkerInstance& instance) {
    std::unique_lock lock(m_mutex);
    CancelQueuedForDocument(docKey, m_pending, instance);
    CancelQueuedForDocument(docKey, m_deferred, instance);
    // By now the waiting messages are gone, so a worker freed by this cancellation finds none of
    // them to start. Running deletions are spared.
    CancelRunning(docKey, true);
    // The wait releases the mutex, which EndPass needs to clear a slot. A DeleteDocument does not
    // count as running, or a purge made from within that command would wait for its own end.
    m_workerIdle.wait(lock, [&] { return IsDocumentIdleLocked(docKey); });
}

bool MessageQueue::IsDocumentIdleLocked(uint64_t docKey) const {
    // Without busy flags no worker is tracked, so there is nothing to wait for.
    if (m_busy == nullptr) return true;
    for (uint32_t i = 0; i < kDocumentWorkers; ++i) {
        if (m_busy[i] && MessageHasDocId(docKey, m_current[i]) && !IsDeleteDocument(m_current[i])) return false;
    }
    return true;
}

bool MessageQueue::IsDocumentIdle(uint64_t docKey) const {
    std::lock_guard lock(m_mutex);
    return IsDocumentIdleLocked(docKey);
}

}  // namespace zandrel
