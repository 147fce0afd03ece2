/*
 * Checks that a pool of three handles gives out indices 0, 1 and 2 in order and then runs out.
 * Freeing is checked against double and out-of-range frees, and a freed index is handed out again.
 */
#include <gtest/gtest.h>

#include "graphics/gpu/HandlePool.h"
#include "graphics/gpu/Handles.h"

TEST(HandlePool, HandsOutEveryIndexOnceAndReusesFreedOnes) {
  gpu::HandlePool pool(3);
  EXPECT_EQ(pool.Alloc(), 0);
  EXPECT_EQ(pool.Alloc(), 1);
  EXPECT_EQ(pool.Alloc(), 2);
  // A full pool returns kInvalidHandle instead of a new index.
  EXPECT_EQ(pool.Alloc(), gpu::kInvalidHandle);
  EXPECT_TRUE(pool.Free(1));
  EXPECT_FALSE(pool.Free(1));
  // Freeing twice, or freeing an index past the pool size, returns false.
  EXPECT_FALSE(pool.Free(7));
  EXPECT_FALSE(pool.IsAlive(1));
  EXPECT_FALSE(pool.IsAlive(gpu::kInvalidHandle));
  EXPECT_EQ(pool.Alloc(), 1);
  EXPECT_TRUE(pool.IsAlive(1));
}
