/*
 * Exercises the per-document read and write locks, which belong to threads, nest, and are released
 * one by one. Because a thread that holds a lock may take it again, the tests ask a second thread
 * whether the document is really free. Short sleeps only give another thread time to start
 * waiting; atomic flags carry the actual hand-over between threads. Each test releases what it
 * took before the fixture destroys the document.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Ok;

/// Whether another thread could take the lock at once.
bool OtherThreadGets(ZDL_SDFDoc doc, bool write) {
    bool got = false;
    // Joined at once, so the local variable can be captured by reference and read afterwards
    // without further synchronisation.
    std::thread([&] {
        // An error is destroyed and not reported: for this probe it counts as not getting the
        // lock.
        ZDL_Exception error = write ? ZDL_SDFDocTryLock(doc, &got) : ZDL_SDFDocTryLockRead(doc, &got);
        ZDL_DestroyException(error);
        // Released on the thread that took it, since no other thread may do so; the probe leaves
        // the lock as it found it.
        if (got) ZDL_DestroyException(write ? ZDL_SDFDocUnlock(doc) : ZDL_SDFDocUnlockRead(doc));
    }).join();
    return got;
}

class DocumentLockTest : public ::testing::Test {
protected:
    void SetUp() override { doc = calls::Open(fixtures::OnePage("")); }
    void TearDown() override { Ok(ZDL_PDFDocDestroy(doc)); }
    ZDL_SDFDoc doc = nullptr;
};

TEST_F(DocumentLockTest, WriteLocksNestAndHoldOthersOff) {
    Ok(ZDL_SDFDocLock(doc));
    Ok(ZDL_SDFDocLock(doc));
    bool again = false;
    // A successful try counts like a lock. The thread now holds three, which is why two unlocks
    // below are not enough.
    Ok(ZDL_SDFDocTryLock(doc, &again));
    EXPECT_TRUE(again);
    EXPECT_FALSE(OtherThreadGets(doc, true));
    EXPECT_FALSE(OtherThreadGets(doc, false));
    Ok(ZDL_SDFDocUnlock(doc));
    Ok(ZDL_SDFDocUnlock(doc));
    EXPECT_FALSE(OtherThreadGets(doc, false)) << "one write lock is still held";
    Ok(ZDL_SDFDocUnlock(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, ReadLocksNestAndAdmitOtherReaders) {
    Ok(ZDL_SDFDocLockRead(doc));
    Ok(ZDL_SDFDocLockRead(doc));
    EXPECT_TRUE(OtherThreadGets(doc, false));
    // Readers keep a writer out until the last of the two nested read locks is gone.
    EXPECT_FALSE(OtherThreadGets(doc, true));
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_FALSE(OtherThreadGets(doc, true)) << "one read lock is still held";
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, TheWriterReadsInsideItsOwnWriteLock) {
    Ok(ZDL_SDFDocLock(doc));
    // The read lock taken inside the write lock does not weaken it: other readers stay out. Both
    // are released in reverse order.
    Ok(ZDL_SDFDocLockRead(doc));
    EXPECT_FALSE(OtherThreadGets(doc, false));
    Ok(ZDL_SDFDocUnlockRead(doc));
    Ok(ZDL_SDFDocUnlock(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, AReaderIsRefusedTheWriteLockInsteadOfWaitingForItself) {
    Ok(ZDL_SDFDocLockRead(doc));
    // Waiting here could never end, because the thread would wait for its own read lock. It gets
    // an error, and so does the variant that does not wait.
    EXPECT_NE(ErrorOf(ZDL_SDFDocLock(doc)).find("release them"), std::string::npos);
    bool got = true;
    EXPECT_TRUE(FailsWith(
        ZDL_SDFDocTryLock(doc, &got),
        "This thread holds read locks of the document and no write lock: release them before locking it for writing"));
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true)) << "the refusal took nothing";
}

TEST_F(DocumentLockTest, UnmatchedUnlocksAreErrors) {
    EXPECT_TRUE(FailsWith(ZDL_SDFDocUnlock(doc), "The document is not locked for writing by this thread"));
    EXPECT_TRUE(FailsWith(ZDL_SDFDocUnlockRead(doc), "The document is not locked for reading by this thread"));
    // A read lock of another thread is not this thread's to release.
    std::atomic<bool> locked = false, release = false;
    // The reader holds its lock until told to let go, so the checks below run while the document
    // is certainly read-locked.
    std::thread reader([&] {
        Ok(ZDL_SDFDocLockRead(doc));
        locked = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Ok(ZDL_SDFDocUnlockRead(doc));
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(ErrorOf(ZDL_SDFDocUnlockRead(doc)).find("this thread"), std::string::npos);
    // The refused unlock must not have released the other thread's lock.
    EXPECT_FALSE(OtherThreadGets(doc, true));
    // Must come before the join, or the reader would loop for ever and the join with it.
    release = true;
    reader.join();
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, AWaitingWriterGetsTheLockWhenTheReaderLeaves) {
    Ok(ZDL_SDFDocLockRead(doc));
    std::atomic<bool> written = false;
    std::thread writer([&] {
        Ok(ZDL_SDFDocLock(doc));
        // Set while the write lock is held, so it cannot become true before this thread's read
        // lock is released.
        written = true;
        Ok(ZDL_SDFDocUnlock(doc));
    });
    // If the writer starts late the next check still holds; the pause only makes it likely that
    // the writer is really waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written);
    Ok(ZDL_SDFDocUnlockRead(doc));
    writer.join();
    EXPECT_TRUE(written);
}

/// Takes the lock with a wait of `milliseconds` on another thread; gives whether it got it and how long it took.
std::pair<bool, std::chrono::milliseconds> OtherThreadWaits(ZDL_SDFDoc doc, bool write, int32_t milliseconds) {
    bool got = false;
    // Started before the thread, so the measured time includes its start and is never shorter than
    // the wait itself.
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] {
        Ok(write ? ZDL_PDFDocTimedLock(doc, milliseconds, &got) : ZDL_PDFDocTimedLockRead(doc, milliseconds, &got));
        if (got) Ok(write ? ZDL_SDFDocUnlock(doc) : ZDL_SDFDocUnlockRead(doc));
    }).join();
    return {got, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)};
}

TEST_F(DocumentLockTest, ATimedLockWaitsNoLongerThanItIsTold) {
    Ok(ZDL_SDFDocLock(doc));
    for (const bool write : {true, false}) {
        const auto [got, waited] = OtherThreadWaits(doc, write, 60);
        EXPECT_FALSE(got) << write;
        // The lower bound leaves 5 ms of tolerance on a wait of 60; the upper one is wide so that
        // a busy machine does not fail the test.
        EXPECT_GE(waited.count(), 55) << write;
        EXPECT_LT(waited.count(), 2000) << write;
    }
    Ok(ZDL_SDFDocUnlock(doc));
    Ok(ZDL_SDFDocLockRead(doc));
    EXPECT_TRUE(OtherThreadWaits(doc, false, 0).first) << "readers share";
    EXPECT_FALSE(OtherThreadWaits(doc, true, 10).first);
    bool got = true;
    // A thread with a read lock gets an error here, not a result of false after the wait.
    EXPECT_NE(ErrorOf(ZDL_PDFDocTimedLock(doc, 10, &got)).find("release them"), std::string::npos);
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_NE(ErrorOf(ZDL_PDFDocTimedLockRead(doc, -1, &got)).find("negative"), std::string::npos);
}

TEST_F(DocumentLockTest, ATimedLockGetsTheLockWhenItIsReleasedInTime) {
    Ok(ZDL_SDFDocLockRead(doc));
    // Two flags are needed: a false result alone could mean that the writer still waits or that it
    // gave up.
    std::atomic<bool> got = false, answered = false, release = false;
    std::thread writer([&] {
        bool taken = false;
        Ok(ZDL_PDFDocTimedLock(doc, 5000, &taken));
        // Stored before the answer flag, so whoever sees the answer also sees the final result.
        got = taken;
        answered = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (taken) Ok(ZDL_SDFDocUnlock(doc));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered) << "it waits while the reader reads";
    Ok(ZDL_SDFDocUnlockRead(doc));
    while (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(got);
    EXPECT_FALSE(OtherThreadGets(doc, false)) << "the waiting thread holds the lock it got";
    EXPECT_TRUE(FailsWith(ZDL_SDFDocUnlock(doc), "The document is not locked for writing by this thread"))
        << "the lock is that thread's";
    // Until this point the writer keeps its lock, which the checks above depend on; it unlocks on
    // its own thread before it ends.
    release = true;
    writer.join();
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

}  // namespace
