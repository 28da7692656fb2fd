// The engine's allocations: one that damaged data sizes beyond the largest canvas is refused, not taken.
#include <gtest/gtest.h>

#include "engine/engine.hpp"

namespace {

TEST(EngineAllocation, RefusesWhatNoCanvasNeeds) {
    fz_context* ctx = corvan::engine::Context();
    // A damaged JBIG2 page of a 1.5 KB file asked for 15 GB, which was taken and filled.
    EXPECT_EQ(fz_malloc_no_throw(ctx, size_t(15) << 30), nullptr);
    void* small = fz_malloc_no_throw(ctx, 1 << 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(fz_realloc_no_throw(ctx, small, size_t(3) << 30), nullptr);
    fz_free(ctx, small);  // a refused growth leaves the block as it was
    bool refused = false;
    fz_try(ctx) {
        fz_free(ctx, fz_malloc(ctx, size_t(15) << 30));
    }
    fz_catch(ctx) {
        refused = true;
    }
    EXPECT_TRUE(refused) << "the engine's error, which the drawing turns into an error reply";
}

}  // namespace
