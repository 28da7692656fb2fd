/*
 * Lets one writer or many readers in, using counters guarded by one mutex and a condition variable
 * for the threads that wait. The writer is known by its thread id, so its further locks are just
 * counted and do not wait. Each lock needs its own unlock.
 */
#include "document/document_lock.hpp"

#include "runtime/errors.hpp"

namespace corvan {

void DocumentLock::Lock() {
    std::unique_lock lock(m_mutex);
    if (IsWriter()) {
        ++m_writes;
        return;
    }
    // The caller's own read locks count in m_readers too, so a thread must release them before it
    // asks to write.
    m_released.wait(lock, [&] { return m_writes == 0 && m_readers == 0; });
    m_writer = std::this_thread::get_id();
    m_writes = 1;
}

bool DocumentLock::TryLock() {
    std::lock_guard lock(m_mutex);
    if (IsWriter()) {
        ++m_writes;
        return true;
    }
    if (m_writes != 0 || m_readers != 0) return false;
    m_writer = std::this_thread::get_id();
    m_writes = 1;
    return true;
}

void DocumentLock::Unlock() {
    std::lock_guard lock(m_mutex);
    if (!IsWriter()) throw Error("The document is not locked for writing by this thread");
    if (--m_writes == 0) {
        if (m_writer_reads != 0) {
            // Takes the decrement back, so after the error the thread still holds its write lock
            // and can release its reads and try again.
            ++m_writes;
            throw Error("The document's read locks inside its write lock must be released first");
        }
        m_writer = {};
        m_released.notify_all();
    }
}

void DocumentLock::LockRead() {
    std::unique_lock lock(m_mutex);
    if (IsWriter()) {
        ++m_writer_reads;
        return;
    }
    // Only an active writer holds readers back; one that is still waiting does not.
    m_released.wait(lock, [&] { return m_writes == 0; });
    ++m_readers;
}

bool DocumentLock::TryLockRead() {
    std::lock_guard lock(m_mutex);
    if (IsWriter()) {
        ++m_writer_reads;
        return true;
    }
    if (m_writes != 0) return false;
    ++m_readers;
    return true;
}

void DocumentLock::UnlockRead() {
    std::lock_guard lock(m_mutex);
    if (IsWriter() && m_writer_reads > 0) {
        --m_writer_reads;
        return;
    }
    if (m_readers == 0) throw Error("The document is not locked for reading");
    if (--m_readers == 0) m_released.notify_all();
}

}  // namespace corvan
