/*
 * Grants the write lock to one thread or read locks to many, with the counters guarded by m_mutex.
 * TakeWrite and TakeRead change the counters and expect m_mutex to be held; the public calls take
 * it, wait on m_released where they may block, and then call them. Each lock must be given back as
 * often as it was taken, by the same thread.
 */
#include "open_document/document_lock.hpp"

#include "runtime/errors.hpp"

namespace corvan {

int DocumentLock::OwnReads() const {
    const auto found = m_reads.find(std::this_thread::get_id());
    return found == m_reads.end() ? 0 : found->second;
}

bool DocumentLock::TakeWrite() {
    if (IsWriter()) {
        ++m_writes;
        return true;
    }
    // Runs after the writer check, so a writer with reads of its own passes. For a pure reader,
    // waiting until m_readers is 0 would mean waiting for itself.
    if (OwnReads() > 0) {
        throw Error(
            "This thread holds read locks of the document and no write lock: release them before locking it "
            "for writing");
    }
    if (m_writes != 0 || m_readers != 0) return false;
    m_writer = std::this_thread::get_id();
    m_writes = 1;
    return true;
}

void DocumentLock::Lock() {
    std::unique_lock lock(m_mutex);
    if (TakeWrite()) return;
    m_released.wait(lock, [&] { return m_writes == 0 && m_readers == 0; });
    // The predicate held under m_mutex, so this call succeeds and needs no check.
    TakeWrite();
}

bool DocumentLock::TryLock() {
    std::lock_guard lock(m_mutex);
    return TakeWrite();
}

bool DocumentLock::TimedLock(std::chrono::milliseconds wait) {
    if (wait.count() < 0) throw Error("The time to wait for the lock must not be negative");
    std::unique_lock lock(m_mutex);
    if (TakeWrite()) return true;
    if (!m_released.wait_for(lock, wait, [&] { return m_writes == 0 && m_readers == 0; })) return false;
    return TakeWrite();
}

void DocumentLock::Unlock() {
    std::lock_guard lock(m_mutex);
    if (!IsWriter()) throw Error("The document is not locked for writing by this thread");
    // With two nested locks the first Unlock only lowers m_writes from 2 to 1; waiters are woken
    // at 0.
    if (--m_writes == 0) {
        m_writer = {};
        m_released.notify_all();
    }
}

void DocumentLock::TakeRead() {
    ++m_reads[std::this_thread::get_id()];
    ++m_readers;
}

void DocumentLock::LockRead() {
    std::unique_lock lock(m_mutex);
    // A thread that already reads or writes goes on at once, so that nested reads never wait for themselves.
    m_released.wait(lock, [&] { return MayRead(); });
    TakeRead();
}

bool DocumentLock::TryLockRead() {
    std::lock_guard lock(m_mutex);
    if (!MayRead()) return false;
    TakeRead();
    return true;
}

bool DocumentLock::TimedLockRead(std::chrono::milliseconds wait) {
    if (wait.count() < 0) throw Error("The time to wait for the lock must not be negative");
    std::unique_lock lock(m_mutex);
    if (!m_released.wait_for(lock, wait, [&] { return MayRead(); })) return false;
    TakeRead();
    return true;
}

void DocumentLock::UnlockRead() {
    std::lock_guard lock(m_mutex);
    const auto found = m_reads.find(std::this_thread::get_id());
    if (found == m_reads.end()) throw Error("The document is not locked for reading by this thread");
    if (--found->second == 0) m_reads.erase(found);
    // Only writers wait for readers to leave, so waking at 0 is enough.
    if (--m_readers == 0) m_released.notify_all();
}

}  // namespace corvan
