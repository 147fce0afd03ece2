/*
 * Tests the entity animation helpers by calling them, advancing the fixture clock with StepFor in
 * milliseconds, and then reading the animated variables and the components the helpers attached.
 * Each test starts from a sprite under the root at alpha 1 and position (100, 50). Most tests
 * compare against exact targets, so they rely on a finished tween landing exactly on its target
 * value. Counting components by name shows which helpers reuse one named interpolator and which
 * stack a new unnamed one on every call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityAnimation.h"
#include "runtime/AppClock.h"
#include "support/GuiTest.h"

namespace {

// Counts by exact name instead of using FindComponent, because several tests must tell one
// component of a name from two; an entity without components gives 0.
int CountComponents(Entity* entity, const std::string& name) {
  int count = 0;
  for (const EntityComponent* component : entity->GetComponents()) {
    count += component->GetName() == name ? 1 : 0;
  }
  return count;
}

// A sprite at alpha 1 under the root, driven frame by frame.
class EntityAnimationTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Alpha and position are set here so that later expectations can compare against 1 and (100,
    // 50) as the resting state.
    sprite = AddEntity(root, "sprite");
    sprite->GetVar("alpha")->SetFloat(1);
    sprite->GetVar("pos2d")->SetVec2(Vec2(100, 50));
  }

  // Used only on entities already given an alpha; the recursive test checks a child without one
  // through FindVar, which returns nullptr for a missing variable.
  float Alpha(Entity* entity) { return entity->GetVar("alpha")->GetFloat(); }

  Entity* sprite = nullptr;
};

TEST_F(EntityAnimationTest, AFadeReplacesTheRunningOneUnlessAskedToKeepIt) {
  // Arguments after the entity are recursion, target alpha, duration and delay; a second ordinary
  // fade replaces the first, so one ic_fade remains.
  FadeEntityTo(sprite, false, 0.5f, 300, 0);
  FadeEntityTo(sprite, false, 0.2f, 300, 0);
  EXPECT_EQ(CountComponents(sprite, "ic_fade"), 1);
  // The trailing true keeps the fade already running, so two ic_fade components now exist side by
  // side.
  FadeEntityTo(sprite, false, 0.7f, 300, 0, true);
  EXPECT_EQ(CountComponents(sprite, "ic_fade"), 2);
  // An ordinary call removes all running fades, both of them here, before adding its own, so the
  // count drops from 2 to 1.
  FadeEntityTo(sprite, false, 0, 300, 0);
  EXPECT_EQ(CountComponents(sprite, "ic_fade"), 1) << "every running fade goes";
}

TEST_F(EntityAnimationTest, ADelayedFadeWaitsThenLandsOnItsTarget) {
  // Target 0.25, duration 200 ms and delay 400 ms, so the fade runs from 400 to 600 ms on the
  // clock.
  FadeEntityTo(sprite, false, 0.25f, 200, 400);
  app.StepFor(390);
  EXPECT_EQ(Alpha(sprite), 1) << "idle while the delay runs";
  // At 490 ms the fade is 90 ms into its 200 ms run, so alpha lies strictly between 1 and 0.25.
  app.StepFor(100);
  EXPECT_LT(Alpha(sprite), 1);
  EXPECT_GT(Alpha(sprite), 0.25f);
  // At 690 ms the fade ended at 600 ms, so alpha must equal the target exactly and the component
  // must be gone.
  app.StepFor(200);
  EXPECT_EQ(Alpha(sprite), 0.25f);
  EXPECT_EQ(CountComponents(sprite, "ic_fade"), 0) << "the finished fade removes itself";
}

TEST_F(EntityAnimationTest, ARecursiveFadeReachesDescendantsAndSkipsThoseWithoutAlpha) {
  Entity* child = AddEntity(sprite, "child");
  Entity* grandchild = AddEntity(child, "grandchild");
  grandchild->GetVar("alpha")->SetFloat(1);
  // The child has no alpha variable, so the recursive fade passes it by, yet still reaches the
  // grandchild below it; 150 ms covers the 100 ms fade.
  FadeEntityTo(sprite, true, 0, 100, 0);
  EXPECT_EQ(child->GetVariables().FindVar("alpha"), nullptr) << "an animation creates no variable";
  EXPECT_TRUE(child->GetComponents().empty());
  app.StepFor(150);
  EXPECT_EQ(Alpha(sprite), 0);
  EXPECT_EQ(Alpha(grandchild), 0);
}

TEST_F(EntityAnimationTest, AttachInterpolationReusesANamedInterpolatorAndNeedsTheVariable) {
  // Naming a variable the entity lacks returns nullptr and leaves the entity untouched: no
  // variable is created and no component is added.
  EXPECT_EQ(AttachInterpolation(sprite, "ic_x", "missing", Variant(1.0f), 100, 0, 1, 0, 1), nullptr);
  EXPECT_EQ(sprite->GetVariables().FindVar("missing"), nullptr);
  EXPECT_TRUE(sprite->GetComponents().empty());

  EntityComponent* first = AttachInterpolation(sprite, "ic_x", "alpha", Variant(0.0f), 100, 0, 1, 0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "ic_x");
  // A second call with the same name ic_x returns the existing component and gives it the new
  // target 0.5 instead of adding another.
  EXPECT_EQ(AttachInterpolation(sprite, "ic_x", "alpha", Variant(0.5f), 100, 0, 1, 0, 1), first);
  // An empty name never matches an existing interpolator, so this call creates a new component.
  EXPECT_NE(AttachInterpolation(sprite, "", "alpha", Variant(0.5f), 100, 0, 1, 0, 1), first);
  EXPECT_EQ(first->GetVar("target")->GetFloat(), 0.5f) << "re-targeted";
}

TEST_F(EntityAnimationTest, NamedInterpolatorsAreReusedAndUnnamedOnesAddUp) {
  // countAfterTwoCalls is 1 for helpers that reuse their named interpolator and 2 for helpers that
  // add a new component on each call.
  const struct {
    const char* what;
    std::function<void(Entity*)> call;
    const char* componentName;
    int countAfterTwoCalls;
  } cases[] = {
      {"TweenEntityPos", [](Entity* e) { TweenEntityPos(e, Vec2(5, 5), 100); }, "ic_pos2d", 1},
      {"TweenEntityPosRelative", [](Entity* e) { TweenEntityPosRelative(e, Vec2(5, 5), 100); }, "ic_pos2d",
       1},
      {"TweenEntitySize", [](Entity* e) { TweenEntitySize(e, Vec2(5, 5), 100); }, "ic_size2d", 1},
      {"TweenEntityPosMulti", [](Entity* e) { TweenEntityPosMulti(e, Vec2(5, 5), 100); }, "ic_pos_multi", 2},
      {"SlideEntityInFromOffset", [](Entity* e) { SlideEntityInFromOffset(e, Vec2(5, 5), 100); }, "ic_pos",
       1},
      {"TweenEntityScaleUniform", [](Entity* e) { TweenEntityScaleUniform(e, 0.5f, 1, 100); }, "ic_scale", 1},
      {"StartFadeIn", [](Entity* e) { StartFadeIn(e, false, 100, 0); }, "Interpolate", 2},
      {"StartFadeOut", [](Entity* e) { StartFadeOut(e, false, 100, 0); }, "Interpolate", 2},
      {"SlideEntityVertically", [](Entity* e) { SlideEntityVertically(e, true, 100); }, "Interpolate", 2},
      {"StartEntityBob", [](Entity* e) { StartEntityBob(e, 5, 0, 100); }, "ic_bob", 1},
      {"PulseEntityColorMod", [](Entity* e) { PulseEntityColorMod(e, false, 0xFF0000FF, 100); }, "ColorModIC",
       1},
  };
  // Each case gets a fresh entity with every variable a helper might read, so no helper bails out
  // for lack of one. The helper is called twice. The named count must equal the total count, which
  // proves that nothing besides the interpolators was added.
  for (const auto& c : cases) {
    Entity* entity = AddEntity(root, c.what);
    entity->GetVar("pos2d")->SetVec2(Vec2(1, 1));
    entity->GetVar("size2d")->SetVec2(Vec2(1, 1));
    entity->GetVar("alpha")->SetFloat(1);
    entity->GetVar("colorMod")->SetUInt32(0xFFFFFFFF);
    c.call(entity);
    c.call(entity);
    EXPECT_EQ(CountComponents(entity, c.componentName), c.countAfterTwoCalls) << c.what;
    EXPECT_EQ(entity->GetComponents().size(), static_cast<size_t>(c.countAfterTwoCalls)) << c.what;
  }
}

TEST_F(EntityAnimationTest, MovesLandOnTheirTargets) {
  // A relative move of (10, -10) from (100, 50) lands at (110, 40); 120 ms passes the 100 ms
  // duration.
  TweenEntityPosRelative(sprite, Vec2(10, -10), 100);
  app.StepFor(120);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(110, 40));

  // With true, the entity is first moved one screen width to the left, then tweened back to where
  // it stood over 250 ms; 270 ms passes that.
  SlideEntityHorizontally(sprite, true, 250, 0);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(110 - GetScreenWidthF(), 40))
      << "jumps a screen left first";
  app.StepFor(270);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(110, 40));

  // With false, the entity is tweened to y equal to the screen height and keeps x = 110.
  SlideEntityVertically(sprite, false, 100, 0);
  app.StepFor(120);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(110, GetScreenHeightF()));
}

TEST_F(EntityAnimationTest, AScaleTweenFromMinusOneNeedsAScaleAlready) {
  // A start of (-1, -1) asks for the current scale. The sprite has no scale2d yet, so the call
  // does nothing: it creates neither the variable nor a component.
  TweenEntityScale(sprite, Vec2(-1, -1), Vec2(2, 2), 100);
  EXPECT_EQ(sprite->GetVariables().FindVar("scale2d"), nullptr);
  EXPECT_TRUE(sprite->GetComponents().empty());

  // The uniform variant writes the start scale (0.5, 0.5) before any time passes, then reaches (2,
  // 2) once the 100 ms have run.
  TweenEntityScaleUniform(sprite, 0.5f, 2, 100);
  EXPECT_EQ(sprite->GetVar("scale2d")->GetVec2(), Vec2(0.5f, 0.5f)) << "the start is set at once";
  app.StepFor(120);
  EXPECT_EQ(sprite->GetVar("scale2d")->GetVec2(), Vec2(2, 2));
}

TEST_F(EntityAnimationTest, StoppingABobReturnsToTheRestPositionEvenAfterARestart) {
  StartEntityBob(sprite, 10, 0, 100);
  app.StepFor(150);
  EXPECT_NE(sprite->GetVar("pos2d")->GetVec2(), Vec2(100, 50));
  // These restarts happen while the sprite is displaced, and they must not take that position as a
  // new rest point: the target stays rest plus 10, (100, 60).
  StartEntityBob(sprite, 10, 0, 100);
  app.StepFor(50);
  StartEntityBob(sprite, 10, 0, 100);
  EXPECT_EQ(sprite->FindComponent("ic_bob")->GetVar("target")->GetVec2(), Vec2(100, 60)) << "no drift";
  app.StepFor(70);
  // Stopping removes ic_bob and puts the sprite straight back at (100, 50), even though the bob
  // was restarted mid-swing twice.
  StopEntityBob(sprite);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(100, 50));
  EXPECT_EQ(sprite->FindComponent("ic_bob"), nullptr);
  // All three calls accept a null entity without effect.
  StopEntityBob(nullptr);
  StartEntityBob(nullptr, 10, 0, 100);
  BobEntityOnce(nullptr, 10, 0, 100);
}

TEST_F(EntityAnimationTest, ABobOnceGoesDownAndBackAndLeavesARunningBobAlone) {
  // The second call finds the first bob still running and leaves it, so the target stays rest
  // minus 10, (100, 40), not rest plus 30.
  BobEntityOnce(sprite, -10, 0, 100);
  BobEntityOnce(sprite, 30, 0, 100);
  EXPECT_EQ(sprite->FindComponent("ic_bob")->GetVar("target")->GetVec2(), Vec2(100, 40));
  // After 250 ms the single down-and-back trip is over: the sprite is back at (100, 50) and ic_bob
  // has removed itself.
  app.StepFor(250);
  EXPECT_EQ(sprite->GetVar("pos2d")->GetVec2(), Vec2(100, 50));
  EXPECT_EQ(sprite->FindComponent("ic_bob"), nullptr);
}

TEST_F(EntityAnimationTest, DeletionWaitsForTheFadeOutOnTheChosenClock) {
  // A 500 ms fade after a 200 ms delay on TIMER_GAME ends at 700 ms. The entity must still exist
  // at 680 ms and be gone by 720 ms.
  StartFadeOutAndDelete(sprite, false, 500, 200, TIMER_GAME);
  app.StepFor(680);
  EXPECT_EQ(root->FindEntity("sprite"), sprite);
  app.StepFor(40);
  EXPECT_EQ(root->FindEntity("sprite"), nullptr);
  EXPECT_TRUE(root->GetChildren().empty());
  // A null entity is ignored.
  StartFadeOutAndDelete(nullptr, false, 500, 200, TIMER_GAME);
}

TEST_F(EntityAnimationTest, DeletionWithoutDelayHidesTheEntityAtOnce) {
  // With a zero delay, FindEntity no longer finds the sprite even though the clock has not been
  // stepped.
  ScheduleEntityDeletion(sprite, 0);
  EXPECT_EQ(root->FindEntity("sprite"), nullptr);
  ScheduleEntityDeletion(nullptr, 0);
}

TEST_F(EntityAnimationTest, TheBlackOverlayIsReusedUntilItIsOnItsWayOut) {
  // The overlay fades from alpha 0 to 1 over 100 ms, spans the screen size and has colour 255.
  Entity* overlay = ShowBlackOverlay(root, 0, 1, 100, false);
  EXPECT_EQ(overlay->GetVar("size2d")->GetVec2(), GetScreenSize());
  EXPECT_EQ(overlay->GetVar("color")->GetUInt32(), 255u);
  app.StepFor(50);
  const float midway = overlay->GetVar("alpha")->GetFloat();
  EXPECT_GT(midway, 0);
  // An overlay that is not leaving is returned again, and its alpha stays where its own fade has
  // got to rather than jumping to the new start.
  EXPECT_EQ(ShowBlackOverlay(root, 0, 0.5f, 100, false), overlay);
  EXPECT_EQ(overlay->GetVar("alpha")->GetFloat(), midway) << "an existing overlay keeps its alpha";
  // The final true still returns the same overlay but sets it leaving, so it can no longer be
  // reused.
  EXPECT_EQ(ShowBlackOverlay(root, 0, 0, 100, true), overlay);
  // Once the old overlay is leaving, a new one is built, starting at alpha 1 as asked.
  Entity* fresh = ShowBlackOverlay(root, 1, 0, 100, true);
  EXPECT_NE(fresh, overlay);
  EXPECT_EQ(fresh->GetVar("alpha")->GetFloat(), 1);
  // Both overlays were asked to leave; after 150 ms their fades to 0 are done and both have
  // removed themselves.
  app.StepFor(150);
  EXPECT_EQ(root->GetChildren().size(), 1u) << "only the sprite is left";
}

TEST_F(EntityAnimationTest, APulseRunsBackAndForthAndReachesChildrenOfAnEntityWithoutColour) {
  Entity* child = AddEntity(sprite, "child");
  child->GetVar("colorMod")->SetUInt32(0xFFFFFFFF);
  // The sprite has no colorMod, so the recursive pulse returns nullptr for it and attaches to the
  // child instead.
  EXPECT_EQ(PulseEntityColorMod(sprite, true, 0x000000FF, 100), nullptr);
  EntityComponent* pulse = child->FindComponent("ColorModIC");
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->GetVar("interpolation")->GetUInt32(), kKitCurveColorSmoothStep);
  // 500 ms is five times the 100 ms duration, yet the pulse remains, because it runs back and
  // forth rather than finishing.
  app.StepFor(500);
  EXPECT_NE(child->FindComponent("ColorModIC"), nullptr) << "runs until stopped";
}

TEST_F(EntityAnimationTest, ATyperRetypesALabelsTextOrTypesANewOne) {
  // Without a TextRender component there is nothing to type into.
  EXPECT_EQ(StartTyperEffect(sprite, 0, 10, 1, "x"), nullptr) << "no label";
  EntityComponent* label = sprite->AddComponent(new EntityComponent("TextRender"));
  label->GetVar("text")->SetText("Hello");
  // With an empty text argument, the label's "Hello" moves into the typer and the label is
  // cleared, so it can be typed back in; speed 10 and mode 2 are stored as given.
  EntityComponent* typer = StartTyperEffect(sprite, 0, 10, 2, "");
  ASSERT_NE(typer, nullptr);
  EXPECT_EQ(label->GetVar("text")->GetText(), "");
  EXPECT_EQ(typer->GetVar("text")->GetText(), "Hello");
  EXPECT_EQ(typer->GetVar("mode")->GetUInt32(), 2u);
  EXPECT_EQ(typer->GetVar("speedMS")->GetUInt32(), 10u);

  label->GetVar("text")->SetText("He");
  // A given text "Bye" leaves the label alone. The 200 ms first argument keeps the new typer
  // paused: still paused at 180 ms, running by 220 ms.
  typer = StartTyperEffect(sprite, 200, 1000, 2, "Bye");
  EXPECT_EQ(CountComponents(sprite, "Typer"), 1) << "the running typer is replaced";
  EXPECT_EQ(label->GetVar("text")->GetText(), "He") << "a given text leaves the label's";
  EXPECT_EQ(typer->GetVar("paused")->GetUInt32(), 1u);
  app.StepFor(180);
  EXPECT_EQ(typer->GetVar("paused")->GetUInt32(), 1u);
  app.StepFor(40);
  EXPECT_EQ(typer->GetVar("paused")->GetUInt32(), 0u);
}

}  // namespace
