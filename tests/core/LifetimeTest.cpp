/*
 * Checks that every watch made by a Lifetime, copies included, reports IsOver once the Lifetime is
 * destroyed or End is called. A watch stays usable after its Lifetime has been freed.
 */
#include "core/Lifetime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Lifetime, WatchesSeeTheEndAndMayOutliveTheObject) {
  auto lifetime = std::make_unique<Lifetime>();
  const Lifetime::Watch watch = lifetime->MakeWatch();
  Lifetime::Watch copy = watch;
  EXPECT_FALSE(copy.IsOver());
  lifetime.reset();
  EXPECT_TRUE(watch.IsOver());
  EXPECT_TRUE(copy.IsOver());
  EXPECT_TRUE(Lifetime::Watch().IsOver()) << "a watch of nothing";

  Lifetime ended;
  ended.End();
  // End alone ends the Lifetime, and a watch made after that starts out as over.
  EXPECT_TRUE(ended.MakeWatch().IsOver());
}

}  // namespace
