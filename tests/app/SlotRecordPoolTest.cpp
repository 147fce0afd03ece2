/*
 * Checks the global slot-record pool. AllocateSlotRecordPool gives that many empty records,
 * reachable by index, and GetSlotRecord answers nullptr outside 0 to count-1. Freeing, by
 * FreeSlotRecordPool or by allocating again, deletes only the objects whose record has ownsObject
 * set.
 */
#include <gtest/gtest.h>

#include "app/SlotRecordPool.h"

namespace {

// Counts its own destruction through a referenced int, so the test can see which records' objects
// the pool deleted.
class Counted : public SlotRecordObject {
public:
  explicit Counted(int& deleted) : m_deleted(deleted) {}
  ~Counted() override { ++m_deleted; }

private:
  int& m_deleted;
};

}  // namespace

TEST(SlotRecordPool, RecordsStartEmptyAndDeleteOnlyWhatTheyOwn) {
  AllocateSlotRecordPool(3);
  ASSERT_EQ(GetSlotRecordCount(), 3);
  EXPECT_EQ(GetSlotRecord(0)->object, nullptr);
  EXPECT_FALSE(GetSlotRecord(2)->ownsObject);
  EXPECT_EQ(GetSlotRecord(3), nullptr);
  EXPECT_EQ(GetSlotRecord(-1), nullptr);

  int deleted = 0;
  Counted borrowed(deleted);
  GetSlotRecord(0)->object = new Counted(deleted);
  GetSlotRecord(0)->ownsObject = true;
  GetSlotRecord(1)->object = &borrowed;
  FreeSlotRecordPool();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(GetSlotRecordCount(), 0);

  // A second allocation frees the first pool instead of leaking it.
  AllocateSlotRecordPool(1);
  GetSlotRecord(0)->object = new Counted(deleted);
  GetSlotRecord(0)->ownsObject = true;
  AllocateSlotRecordPool(2);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(GetSlotRecordCount(), 2);
}
