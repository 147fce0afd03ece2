/*
 * Checks PodArray's growth, bounds check, clear and move. Append returns room at the end for the
 * asked count of elements, keeping earlier values as storage grows; clear keeps the storage, and a
 * moved-from array is left empty and still usable.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "core/PodArray.h"

TEST(PodArray, GrowingKeepsEveryElementWrittenSoFar) {
  PodArray<int> values;
  for (int group = 0; group < 100; ++group) {
    int* room = values.Append(3);
    for (int i = 0; i < 3; ++i) {
      room[i] = group * 3 + i;
    }
  }
  ASSERT_EQ(values.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(values[i], i);
  }
  EXPECT_THROW(values.at(300), std::out_of_range);

  const int* storage = values.data();
  values.clear();
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(values.Append(3), storage) << "clearing keeps the storage";

  PodArray<int> moved = std::move(values);
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_TRUE(values.empty());  // NOLINT(bugprone-use-after-move): a moved-from array is empty
  values.Append(1)[0] = 7;
  EXPECT_EQ(values.at(0), 7);
}
