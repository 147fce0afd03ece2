#include "core/RecordPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the live objects, so that a test sees each made and destroyed once.
struct Counted {
  explicit Counted(int* live) : live(live) { ++*live; }
  ~Counted() { --*live; }
  int* live;
};

TEST(RecordPool, ReusesRecordsAndStartsOverFromTheFirstOnceAllAreFree) {
  int live = 0;
  RecordPool<Counted> pool;
  std::vector<Counted*> made;
  for (int i = 0; i < 3000; ++i) {  // more than one block
    made.push_back(pool.Make(&live));
  }
  EXPECT_EQ(live, 3000);
  pool.Free(made[2000]);
  EXPECT_EQ(pool.Make(&live), made[2000]) << "the record freed last comes back first";
  // Freed in an order of their own, the records come back front to back.
  for (size_t i = 0; i < made.size(); i += 2) {
    pool.Free(made[i]);
  }
  for (size_t i = made.size() - 1; i < made.size(); i -= 2) {
    pool.Free(made[i]);
  }
  EXPECT_EQ(live, 0);
  EXPECT_EQ(pool.Make(&live), made[0]);
  EXPECT_EQ(pool.Make(&live), made[1]);
}

}  // namespace
