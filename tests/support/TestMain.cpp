#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace {

// Resets process-wide state after every test, so that no test sees another's leftovers.
class HarnessReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { ShutdownTestApp(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HarnessReset);
  return RUN_ALL_TESTS();
}
