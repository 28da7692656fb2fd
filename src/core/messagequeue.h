// MessageQueue: the first-in, first-out queue of messages between the threads.
//
// The outgoing queues use Enqueue, Count and PopFront only. The incoming queues also keep, for each worker index
// (0 and 1 the document workers, 2 the library worker), the message the worker runs, and work with the instance's
// cancel and busy flags; the document queue keeps a deferred list of messages set aside.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "workervar/workervar.h"

namespace zandrel {

class WorkerInstance;

/// Worker indices.
inline constexpr uint32_t kDocumentWorkers = 2;
inline constexpr uint32_t kLibraryWorker = 2;
inline constexpr uint32_t kWorkerCount = 3;

/// Whether the message's data names the document: its "docId" is a string naming the same number, whatever the
/// case of its digits or its leading zeros. A docId that is not such a string belongs to no document.
bool MessageHasDocId(uint64_t docKey, const WorkerVar& message);
/// Whether the message's "callbackId" reads as that number (missing, undefined and null read as 0).
bool MessageHasCallbackId(const WorkerVar& message, double callbackId);
/// The number a callbackId reads as: 0 for missing, undefined and null; NaN for anything that is not a number.
double CallbackIdNumber(const WorkerVar& callbackId);
/// The document a message names through its data's "docId", if any.
std::optional<uint64_t> MessageDocKey(const WorkerVar& message);

/// The error that answers a message of a document that is being deleted.
inline constexpr char kCancelledType[] = "Cancelled";
inline constexpr char kCancelledMessage[] = "Operation was cancelled due to document deletion.";

class MessageQueue {
public:
    /// What Inspect lets a caller read under the queue's mutex.
    struct State {
        std::span<const WorkerVar, kWorkerCount> current;
        const std::atomic<bool>* busy;
        const std::atomic<bool>* cancel;
        const std::deque<WorkerVar>& pending;
        const std::deque<WorkerVar>& deferred;
    };

    /// `cancelFlags` and `busyFlags` point to kWorkerCount flags each, or are null for an outgoing queue.
    explicit MessageQueue(std::atomic<bool>* cancelFlags = nullptr, std::atomic<bool>* busyFlags = nullptr);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    /// Appends the message and wakes one waiting worker; true when the queue was empty before.
    bool Enqueue(const WorkerVar& message);
    /// As Enqueue; when the action is "DeleteDocument", first sets the cancel flag of every document worker busy
    /// with a message of that document.
    void EnqueueDelete(std::optional<uint64_t> docKey, std::string_view action, const WorkerVar& message);
    /// Waits for a message (the worker's busy flag cleared meanwhile), makes it the worker's current message, sets
    /// its busy flag, clears its cancel flag and returns it.
    WorkerVar TakeNext(uint32_t worker);
    /// As TakeNext, but takes every waiting message at once, oldest first, and leaves the current slot empty: for the
    /// library worker, whose messages nothing cancels, purges or looks at once they wait.
    std::deque<WorkerVar> TakeBatch(uint32_t worker);
    /// Ends a worker's pass: clears its busy flag and its current slot, and wakes those waiting for idle workers.
    void EndPass(uint32_t worker);
    /// Removes and returns the oldest message, if any (the outgoing queues' one consumer).
    std::optional<WorkerVar> PopFront();
    /// Removes and returns every waiting message, oldest first, under one hold of the mutex (the outgoing queues'
    /// one consumer, which delivers a batch).
    std::deque<WorkerVar> TakeAll();
    /// Puts messages taken by TakeAll and not delivered back in front of those that came since, in their order.
    void PutBack(const std::deque<WorkerVar>::iterator& first, const std::deque<WorkerVar>::iterator& last);
    size_t Count() const;
    /// Appends a copy of the message to the deferred list.
    void Park(const WorkerVar& message);
    /// Moves the document's deferred messages back to the end of the waiting list, in their order.
    void RequeueDeferred(uint64_t docKey);

    /// Sets the cancel flag of the document worker running the message with that callbackId, or else drops the
    /// first waiting message with it (pending list, then deferred list) without a reply.
    void CancelByCallbackId(double callbackId);
    /// Answers every waiting message of the document "Cancelled" (pending list first, then deferred), sets the
    /// cancel flag of the document workers running one of its messages, and waits until none runs one other than
    /// a "DeleteDocument".
    void PurgeDocument(uint64_t docKey, WorkerInstance& instance);
    /// Whether no document worker runs a message of the document other than a "DeleteDocument".
    bool IsDocumentIdle(uint64_t docKey) const;
    /// Whether the worker's cancel flag was set by a deletion of the document of its message, rather than by
    /// CancelByCallbackId: such a message is answered "Cancelled", as the ones that waited are.
    bool CancelledByDeletion(uint32_t worker) const { return m_cancelledByDeletion[worker]; }

    /// Calls `read` with the queue's state, under its mutex. `read` must take no lock that comes before the queue's
    /// mutex in the lock order.
    template <typename Read>
    decltype(auto) Inspect(Read&& read) const {
        std::lock_guard lock(m_mutex);
        return read(State{m_current, m_busy, m_cancel, m_pending, m_deferred});
    }

private:
    /// Waits for a message, under the returned lock, and marks the worker busy and not cancelled.
    std::unique_lock<std::mutex> BeginPass(uint32_t worker);
    /// Waits for pending to fill; the caller holds `lock` on the queue's mutex.
    void WaitForWork(std::unique_lock<std::mutex>& lock);
    /// Appends under the held mutex and counts the arrival for the spinning workers.
    void PushPending(const WorkerVar& message);
    bool IsDocumentIdleLocked(uint64_t docKey) const;
    void CancelQueuedForDocument(uint64_t docKey, std::deque<WorkerVar>& list, WorkerInstance& instance);
    void CancelRunning(uint64_t docKey, bool skipDeletes);

    WorkerVar m_current[kWorkerCount];
    std::deque<WorkerVar> m_pending;
    /// Counts every message that entered pending, so that a worker can watch for one without the mutex.
    std::atomic<uint64_t> m_arrivals{0};
    /// What a worker's slot holds between passes: one shared empty dictionary, so that a pass allocates nothing.
    const WorkerDictionary m_idle;
    mutable std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_workerIdle;
    std::atomic<bool>* m_cancel;
    std::atomic<bool>* m_busy;
    std::atomic<bool> m_cancelledByDeletion[kWorkerCount] = {};
    std::deque<WorkerVar> m_deferred;
};

}  // namespace zandrel
