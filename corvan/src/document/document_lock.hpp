// The lock that callers take around their work on a document: one writer or many readers. The writing thread
// may take read locks too, so code that reads can run inside code that writes.
#pragma once

#include <condition_variable>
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

private:
    bool IsWriter() const { return m_writes > 0 && m_writer == std::this_thread::get_id(); }

    std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_writer;
    int m_writes = 0;        // nested write locks of the writer
    int m_writer_reads = 0;  // read locks the writer took inside its write lock
    int m_readers = 0;       // read locks of other threads
};

}  // namespace corvan
