/*
 * Tests BlinkComponent by stepping 100 ms frames and reading the entity's "visible" value after
 * each one, covering the toggle timing, a change of blinkSpeedMS and an entity hidden before the
 * add.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/BlinkComponent.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"

namespace {

class BlinkComponentTest : public GuiTest {
protected:
  // "visible" after each of the frames of 100 ms, as digits.
  std::string Trace(Entity* entity, int frames) {
    std::string values;
    for (int i = 0; i < frames; ++i) {
      app.Step(100);
      values += std::to_string(entity->GetVar("visible")->GetUInt32());
    }
    return values;
  }

  Entity* cursor = AddEntity(app.GetEntityRoot(), "cursor");
};

TEST_F(BlinkComponentTest, TheEntityTogglesOnceTheIntervalHasPassedSinceTheLastToggle) {
  cursor->AddComponent(new BlinkComponent());
  EXPECT_EQ(cursor->GetVar("visible")->GetUInt32(), 1u);
  EXPECT_EQ(cursor->GetVar("blinkSpeedMS")->GetUInt32(), 300u);
  // Toggles at 400 ms (past 0 + 300) and at 800 ms (past 400 + 300).
  EXPECT_EQ(Trace(cursor, 10), "1110000111");
  cursor->GetVar("blinkSpeedMS")->SetUInt32(100);
  // The last toggle was at 800 ms, so at 1100 ms the 100 ms interval has passed at once. The next
  // toggle needs more than 1100 + 100, so it comes at 1300 rather than 1200.
  EXPECT_EQ(Trace(cursor, 4), "0011") << "at once due, then every 200 ms";
}

TEST_F(BlinkComponentTest, AnEntityHiddenBeforehandStartsHiddenAndIsShownAtTheFirstToggle) {
  cursor->GetVar("visible")->SetUInt32(0);
  cursor->AddComponent(new BlinkComponent());
  // The entity stays hidden, and the first toggle at 400 ms shows it.
  EXPECT_EQ(Trace(cursor, 4), "0001");
}

}  // namespace
