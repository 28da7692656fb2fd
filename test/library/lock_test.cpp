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
    std::thread([&] {
        ZDL_Exception error = write ? ZDL_SDFDocTryLock(doc, &got) : ZDL_SDFDocTryLockRead(doc, &got);
        ZDL_DestroyException(error);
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
    EXPECT_FALSE(OtherThreadGets(doc, true));
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_FALSE(OtherThreadGets(doc, true)) << "one read lock is still held";
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, TheWriterReadsInsideItsOwnWriteLock) {
    Ok(ZDL_SDFDocLock(doc));
    Ok(ZDL_SDFDocLockRead(doc));
    EXPECT_FALSE(OtherThreadGets(doc, false));
    Ok(ZDL_SDFDocUnlockRead(doc));
    Ok(ZDL_SDFDocUnlock(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, AReaderIsRefusedTheWriteLockInsteadOfWaitingForItself) {
    Ok(ZDL_SDFDocLockRead(doc));
    EXPECT_NE(ErrorOf(ZDL_SDFDocLock(doc)).find("release them"), std::string::npos);
    bool got = true;
    EXPECT_NE(ErrorOf(ZDL_SDFDocTryLock(doc, &got)), "");
    Ok(ZDL_SDFDocUnlockRead(doc));
    EXPECT_TRUE(OtherThreadGets(doc, true)) << "the refusal took nothing";
}

TEST_F(DocumentLockTest, UnmatchedUnlocksAreErrors) {
    EXPECT_NE(ErrorOf(ZDL_SDFDocUnlock(doc)), "");
    EXPECT_NE(ErrorOf(ZDL_SDFDocUnlockRead(doc)), "");
    // A read lock of another thread is not this thread's to release.
    std::atomic<bool> locked = false, release = false;
    std::thread reader([&] {
        Ok(ZDL_SDFDocLockRead(doc));
        locked = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Ok(ZDL_SDFDocUnlockRead(doc));
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(ErrorOf(ZDL_SDFDocUnlockRead(doc)).find("this thread"), std::string::npos);
    EXPECT_FALSE(OtherThreadGets(doc, true));
    release = true;
    reader.join();
    EXPECT_TRUE(OtherThreadGets(doc, true));
}

TEST_F(DocumentLockTest, AWaitingWriterGetsTheLockWhenTheReaderLeaves) {
    Ok(ZDL_SDFDocLockRead(doc));
    std::atomic<bool> written = false;
    std::thread writer([&] {
        Ok(ZDL_SDFDocLock(doc));
        written = true;
        Ok(ZDL_SDFDocUnlock(doc));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written);
    Ok(ZDL_SDFDocUnlockRead(doc));
    writer.join();
    EXPECT_TRUE(written);
}

}  // namespace
