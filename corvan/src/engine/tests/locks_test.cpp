// The engine's own locks: a thread that holds one and is led back into it by the engine goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/engine.hpp"

namespace {

// The engine's own inline lock calls need its debugging build; these are what they call.
void Lock(fz_context* ctx) {
    ctx->locks.lock(ctx->locks.user, FZ_LOCK_ALLOC);
}

void Unlock(fz_context* ctx) {
    ctx->locks.unlock(ctx->locks.user, FZ_LOCK_ALLOC);
}

// The engine allocates under its allocation lock when a lookup in its store, which documents share, grows a
// cross-reference table: the same thread takes the lock again.
TEST(EngineLocks, AThreadTakesALockAgainThatItHolds) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread([&done] {
        fz_context* ctx = corvan::engine::Context();
        Lock(ctx);
        void* memory = fz_malloc_no_throw(ctx, 64);
        fz_free(ctx, memory);
        Unlock(ctx);
        done.set_value();
    }).detach();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the thread waits on itself";

    // Released as often as taken, the lock is free for another thread.
    std::promise<void> other;
    std::future<void> taken = other.get_future();
    std::thread([&other] {
        fz_context* ctx = corvan::engine::Context();
        Lock(ctx);
        Unlock(ctx);
        other.set_value();
    }).detach();
    EXPECT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
