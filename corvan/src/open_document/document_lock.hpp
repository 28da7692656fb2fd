// The lock that callers take around their work on a document: one writer or many readers. Both are re-entrant,
// and the writing thread may take read locks too, so code that reads can run inside code that writes. A thread
// that holds only read locks cannot take the write lock: two such threads would wait for each other for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace corvan {

class DocumentLock {
public:
    void Lock();
    void Unlock();
    void LockRead();
    void UnlockRead();
    bool TryLock();
    bool TryLockRead();
    /// As Lock and LockRead, waiting no longer than `wait`; false when the lock was not taken.
    bool TimedLock(std::chrono::milliseconds wait);
    bool TimedLockRead(std::chrono::milliseconds wait);

private:
    bool IsWriter() const { return m_writes > 0 && m_writer == std::this_thread::get_id(); }
    int OwnReads() const;
    /// Takes the write lock if it is free; refuses a thread that holds only read locks.
    bool TakeWrite();
    /// Whether this thread may take a read lock now: it reads or writes already, or nobody writes.
    bool MayRead() const { return IsWriter() || OwnReads() > 0 || m_writes == 0; }
    void TakeRead();

    std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_writer;
    int m_writes = 0;                        // nested write locks of the writer
    std::map<std::thread::id, int> m_reads;  // nested read locks of each reading thread, the writer's too
    int m_readers = 0;                       // all read locks together
};

}  // namespace corvan
