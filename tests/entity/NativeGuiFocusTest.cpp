/*
 * Tests the process-wide record of which entity holds the native GUI focus. The losing entity must
 * get OnLosingNativeGUIFocus only when the setter's flag asks for it and another entity takes
 * over. A destroyed holder must not be handed out or called afterwards. The fixture watches both
 * stack entities. TearDown clears the record without telling anyone, so no test leaves it pointing
 * at entities that die with the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "support/CallTrace.h"
#include "support/TestApp.h"

namespace {

// Notes in its destructor what the focus record says of its entity.
class FocusProbe : public EntityComponent {
public:
  // Holds references to the caller's flags, which must outlive the probe.
  FocusProbe(bool& wasFocus, bool& wasHandedOut)
      : EntityComponent("FocusProbe"), m_wasFocus(wasFocus), m_wasHandedOut(wasHandedOut) {}
  // The destructor runs while the owning entity is being torn down. It records the focus state as
  // the entity's components see it at that moment.
  ~FocusProbe() override {
    m_wasFocus = IsNativeGUIFocusEntity(GetParent());
    m_wasHandedOut = GetNativeGUIFocusEntity() != nullptr;
  }

private:
  bool& m_wasFocus;
  bool& m_wasHandedOut;
};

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

// The focus is re-set to the holder, moved to b, moved back with the flag off, then cleared. Only
// the move from a to b, with the flag on and a different entity taking over, calls the loser.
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

// While the doomed entity dies, its component is still told that it holds the focus, yet the
// getter already returns null. After that, a new entity is not reported as the focus. Setting a
// with the flag on calls nobody, because the dead holder is no longer recorded.
TEST_F(NativeGuiFocus, ADestroyedFocusEntityIsNeitherHandedOutNorCalled) {
  auto doomed = std::make_unique<Entity>("doomed");
  trace.Watch(doomed.get(), "OnLosingNativeGUIFocus");
  bool wasFocus = false;
  bool wasHandedOut = true;
  doomed->AddComponent(new FocusProbe(wasFocus, wasHandedOut));
  SetNativeGUIFocusEntity(doomed.get(), false);
  doomed.reset();
  EXPECT_TRUE(wasFocus) << "its components see that it held the focus, to give it up";
  EXPECT_FALSE(wasHandedOut);
  EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr);
  const auto successor = std::make_unique<Entity>("successor");  // perhaps where the dead one was
  EXPECT_FALSE(IsNativeGUIFocusEntity(successor.get()));
  SetNativeGUIFocusEntity(&a, true);
  EXPECT_EQ(trace.Joined(), "");
  EXPECT_EQ(GetNativeGUIFocusEntity(), &a);
}
