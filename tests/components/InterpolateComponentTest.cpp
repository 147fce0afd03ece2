/*
 * Tests the interpolator component by animating the float "alpha" of a sprite entity, stepping the
 * app 100 ms at a time and sampling the value after each frame. The fixture attaches a new
 * interpolator to each new sprite. Animate writes var_name, target and on_finish before
 * duration_ms, because writing the duration is what starts a run. The cases cover the values
 * within and at the end of a run, each on_finish behaviour, the value written on stop or removal,
 * timing by the game or system tick, and a target variable held by another component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "components/InterpolateComponent.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

// Frames of 100 ms of both ticks; runs of 250 ms end between two frames.
constexpr double kFrameMs = 100;
constexpr uint32_t kRunMs = 250;

// A sprite whose "alpha" an interpolator animates.
class InterpolateComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    MakeSprite();
  }

  // A new sprite at alpha 0 with a new interpolator.
  void MakeSprite() {
    sprite = AddEntity(root, "sprite");
    alpha = sprite->GetVar("alpha");
    alpha->SetFloat(0);
    // The fixture keeps the returned component so tests can set its variables and remove it.
    interpolator = sprite->AddComponent(new InterpolateComponent());
  }

  // Animates "alpha" to the target over the duration, the kit's way: the duration last.
  void Animate(float target, uint32_t durationMs, uint32_t onFinish) {
    interpolator->GetVar("var_name")->SetText("alpha");
    interpolator->GetVar("target")->SetFloat(target);
    interpolator->GetVar("on_finish")->SetUInt32(onFinish);
    interpolator->GetVar("duration_ms")->SetUInt32(durationMs);
  }

  // "alpha" after each of the frames.
  std::vector<float> Trace(int frames) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
      app.Step(kFrameMs);
      values.push_back(alpha->GetFloat());
    }
    return values;
  }

  // The component is found under the name "Interpolate"; a delete on finish makes this false.
  bool IsAttached() const { return sprite->FindComponent("Interpolate") != nullptr; }

  Entity* sprite = nullptr;
  Variant* alpha = nullptr;
  EntityComponent* interpolator = nullptr;
};

TEST_F(InterpolateComponentTest, ARunLandsExactlyOnItsTargetAndTheComponentGoes) {
  alpha->SetFloat(1);
  Animate(0.1f, kRunMs, INTERPOLATE_ON_FINISH_DELETE);
  const std::vector<float> values = Trace(3);
  // From 1 towards 0.1 over 250 ms: after 100 ms the fraction is 0.4, so 1 + (0.1 - 1) * 0.4 =
  // 0.64; after 200 ms 1 - 0.72 = 0.28.
  EXPECT_FLOAT_EQ(values[0], 0.64f);
  EXPECT_FLOAT_EQ(values[1], 0.28f);
  EXPECT_EQ(values[2], 0.1f) << "exactly the target, at 300 ms";
  EXPECT_FALSE(IsAttached());
}

TEST_F(InterpolateComponentTest, EachOnFinishActsAtTheEndOfARun) {
  const struct {
    uint32_t onFinish;
    uint32_t deleteAfterPlayCount;
    std::vector<float> trace;
    bool attached;
  } cases[] = {
      // Back and forth: the end value stands for the frame that ends a run, never beyond it.
      {INTERPOLATE_ON_FINISH_BOUNCE, 2, {0.4f, 0.8f, 1, 0.6f, 0.2f, 0, 0}, false},
      {INTERPOLATE_ON_FINISH_BOUNCE, 0, {0.4f, 0.8f, 1, 0.6f, 0.2f, 0, 0.4f}, true},
      // A loop jumps back to the start value when a run ends.
      {INTERPOLATE_ON_FINISH_LOOP, 0, {0.4f, 0.8f, 0, 0.4f, 0.8f, 0, 0.4f}, true},
      {INTERPOLATE_ON_FINISH_STOP, 0, {0.4f, 0.8f, 1, 1, 1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    // A fresh sprite and interpolator per row, so no run or play count carries over.
    MakeSprite();
    interpolator->GetVar("deleteAfterPlayCount")->SetUInt32(c.deleteAfterPlayCount);
    Animate(1, kRunMs, c.onFinish);
    EXPECT_THAT(Trace(7), Pointwise(FloatNear(1e-6f), c.trace))
        << "on_finish " << c.onFinish << ", delete after " << c.deleteAfterPlayCount;
    EXPECT_EQ(IsAttached(), c.attached) << "on_finish " << c.onFinish;
  }
}

TEST_F(InterpolateComponentTest, AnUnknownOnFinishIsReportedEveryFrameAfterTheEnd) {
  // A run of 50 ms ends within the first frame, and each later frame reaches the end of a run
  // again.
  Animate(1, 50, 7);
  LogCapture log;
  Trace(3);
  int reports = 0;
  for (const std::string& line : log.Lines()) {
    reports += line == "ERROR: Unknown OnFinish type" ? 1 : 0;
  }
  EXPECT_EQ(reports, 3);
  // The play count rises each frame even though the unknown action does nothing.
  EXPECT_EQ(interpolator->GetVar("playCount")->GetUInt32(), 3u);
}

TEST_F(InterpolateComponentTest, StoppingOrRemovalGivesTheVariableTheValueOnFinish) {
  interpolator->GetVar("set_value_on_finish")->SetFloat(0.5f);
  Animate(1, kRunMs, INTERPOLATE_ON_FINISH_STOP);
  // When the run stops, alpha takes set_value_on_finish instead of the target 1.
  EXPECT_EQ(Trace(3).back(), 0.5f);

  MakeSprite();
  interpolator->GetVar("set_value_on_finish")->SetFloat(1);
  Animate(0.2f, kRunMs, INTERPOLATE_ON_FINISH_DELETE);
  Trace(1);
  // Removed partway through the run, the interpolator still writes set_value_on_finish.
  sprite->RemoveComponent(interpolator, true);
  EXPECT_EQ(alpha->GetFloat(), 1);
}

TEST_F(InterpolateComponentTest, ADurationBeforeAVariableNameIsReportedAndMovesNothing) {
  LogCapture log;
  interpolator->GetVar("target")->SetFloat(1);
  interpolator->GetVar("duration_ms")->SetUInt32(kRunMs);
  // The error names the rule: writing duration_ms starts the run, so the variable must already be
  // named.
  EXPECT_TRUE(log.Contains("ERROR: Must set var_name before setting duration_ms, which starts the process"));
  Trace(3);
  EXPECT_EQ(alpha->GetFloat(), 0);

  // A name stored before the component was added binds nothing either.
  Entity* other = AddEntity(root, "other");
  auto* early = new InterpolateComponent();
  early->GetVar("var_name")->SetText("alpha");
  other->AddComponent(early);
  // The name was stored before the component had a parent, so no "alpha" variable is created on
  // the entity.
  early->GetVar("duration_ms")->SetUInt32(kRunMs);
  EXPECT_EQ(other->GetVariables().FindVar("alpha"), nullptr);
}

TEST_F(InterpolateComponentTest, TheGameTickFreezesAnimationsTimedByIt) {
  Entity* other = AddEntity(root, "other");
  auto* bySystemTick = new InterpolateComponent();
  other->AddComponent(bySystemTick);
  // Timing system 0 is the system tick, which keeps running while the game timer is paused.
  bySystemTick->GetVar("timingSystem")->SetUInt32(0);
  bySystemTick->GetVar("var_name")->SetText("alpha");
  bySystemTick->GetVar("target")->SetFloat(1);
  other->GetVar("alpha")->SetFloat(0);
  bySystemTick->GetVar("duration_ms")->SetUInt32(kRunMs);
  // An interpolator left alone uses timing system 1, the game tick.
  EXPECT_EQ(interpolator->GetVar("timingSystem")->GetUInt32(), 1u) << "the game tick ran when it was added";
  Animate(1, kRunMs, INTERPOLATE_ON_FINISH_STOP);

  app.GetGameTimer().SetPaused(true);
  Trace(2);
  EXPECT_EQ(alpha->GetFloat(), 0);
  // Two 100 ms frames on the system tick give 0.8 of the way, while the game-ticked alpha stays at
  // 0.
  EXPECT_FLOAT_EQ(other->GetVar("alpha")->GetFloat(), 0.8f);
}

TEST_F(InterpolateComponentTest, AVariableOfAComponentIsLeftAloneOnceThatComponentIsRemoved) {
  EntityComponent* holder = sprite->AddComponent(new EntityComponent("Holder"));
  holder->GetVar("level")->SetFloat(0);
  // component_name makes var_name refer to a variable of that component instead of the entity.
  interpolator->GetVar("component_name")->SetText("Holder");
  interpolator->GetVar("var_name")->SetText("level");
  interpolator->GetVar("target")->SetFloat(1);
  interpolator->GetVar("duration_ms")->SetUInt32(kRunMs);
  Trace(1);
  EXPECT_FLOAT_EQ(holder->GetVar("level")->GetFloat(), 0.4f);
  sprite->RemoveComponent(holder, true);
  Trace(3);  // nothing touches the dead component's variable (ASan)
  EXPECT_TRUE(IsAttached());

  LogCapture log;
  interpolator->GetVar("component_name")->SetText("Absent");
  interpolator->GetVar("var_name")->SetText("level");
  // Naming a component that is absent is reported when var_name is written.
  EXPECT_TRUE(log.Contains(
      "ERROR: InterpolateComponent Interpolate is unable to find component Absent to set its var level"));
}

}  // namespace
