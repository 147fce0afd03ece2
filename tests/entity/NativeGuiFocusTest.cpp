#include <gtest/gtest.h>

#include <memory>

#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "support/CallTrace.h"
#include "support/TestApp.h"

namespace {

class NativeGuiFocus : public ::testing::Test {
protected:
  void SetUp() override {
    trace.Watch(&a, "OnLosingNativeGUIFocus");
    trace.Watch(&b, "OnLosingNativeGUIFocus");
  }
  void TearDown() override { SetNativeGUIFocusEntity(nullptr, false); }

  TestApp& app = InitTestApp();
  Entity a{"a"};
  Entity b{"b"};
  CallTrace trace;
};

}  // namespace

TEST_F(NativeGuiFocus, TheLosingEntityIsToldOnlyWhenAskedAndAnotherTakesOver) {
  SetNativeGUIFocusEntity(&a, true);  // no previous entity: nobody to tell
  EXPECT_EQ(GetNativeGUIFocusEntity(), &a);
  SetNativeGUIFocusEntity(&a, true);  // already focused: nothing
  SetNativeGUIFocusEntity(&b, true);
  EXPECT_EQ(trace.Joined(), "a.OnLosingNativeGUIFocus");
  SetNativeGUIFocusEntity(&a, false);
  EXPECT_EQ(trace.Joined(), "a.OnLosingNativeGUIFocus");
  SetNativeGUIFocusEntity(nullptr, true);  // clearing never tells
  EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr);
  EXPECT_EQ(trace.Joined(), "a.OnLosingNativeGUIFocus");
}

TEST_F(NativeGuiFocus, ADestroyedFocusEntityIsNeitherHandedOutNorCalled) {
  auto doomed = std::make_unique<Entity>("doomed");
  trace.Watch(doomed.get(), "OnLosingNativeGUIFocus");
  SetNativeGUIFocusEntity(doomed.get(), false);
  doomed.reset();
  EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr);
  SetNativeGUIFocusEntity(&a, true);
  EXPECT_EQ(trace.Joined(), "");
  EXPECT_EQ(GetNativeGUIFocusEntity(), &a);
}
