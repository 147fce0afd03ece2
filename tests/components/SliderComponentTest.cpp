#include <gtest/gtest.h>

#include "components/SliderComponent.h"
#include "components/TouchHandlerArcadeComponent.h"
#include "core/TextFormat.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"

namespace {

// A slider at (100, 200) of width 200 with a 20 x 20 thumb at (0, 7) inside it. The thumb's touch
// handler claims the finger for the thumb; its padding reaches far enough that the finger never
// leaves it in these tests, so that the claim lasts until the finger is lifted.
class SliderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    sliderEntity = AddEntity(root, "slider");
    sliderEntity->GetVar("pos2d")->SetVec2(Vec2(100, 200));
    sliderEntity->GetVar("size2d")->SetVec2(Vec2(200, 0));
    thumb = MakeThumb("thumb");
    sliderEntity->GetVar("sliderButton")->SetEntity(thumb);
    slider = sliderEntity->AddComponent(new SliderComponent());
  }

  Entity* MakeThumb(const char* name) {
    Entity* entity = AddEntity(sliderEntity, name);
    entity->GetVar("pos2d")->SetVec2(Vec2(0, 7));
    entity->GetVar("size2d")->SetVec2(Vec2(20, 20));
    entity->GetVar("touchPadding")->SetRect(Rect(500, 50, 500, 50));
    entity->AddComponent(new TouchHandlerArcadeComponent());
    return entity;
  }

  Vec2 ThumbPosition() { return thumb->GetVar("pos2d")->GetVec2(); }
  float Progress() { return slider->GetVar("progress")->GetFloat(); }

  Entity* sliderEntity = nullptr;
  Entity* thumb = nullptr;
  EntityComponent* slider = nullptr;
};

TEST_F(SliderComponentTest, SettingProgressPlacesTheThumbAndKeepsItsHeight) {
  slider->GetVar("progress")->SetFloat(0.5f);
  EXPECT_EQ(ThumbPosition(), Vec2(100, 7));
}

TEST_F(SliderComponentTest, DragStepsAreMeasuredFromThePressThenFromEachMove) {
  input.Press(110, 217);
  input.Move(150, 230);
  EXPECT_EQ(ThumbPosition(), Vec2(40, 7));
  EXPECT_FLOAT_EQ(Progress(), 0.2f);
  input.Move(160, 210);
  EXPECT_EQ(ThumbPosition(), Vec2(50, 7));
  // The thumb's touch end comes first and ends the drag, so the lift itself moves nothing.
  input.Release(170, 210);
  input.Move(250, 210);
  EXPECT_EQ(ThumbPosition(), Vec2(50, 7));
  EXPECT_FLOAT_EQ(Progress(), 0.25f);
}

TEST_F(SliderComponentTest, TheThumbStopsAtBothEnds) {
  struct Case {
    int32_t moveTo;
    float x, progress;
  };
  // Each move is measured from the last one, wherever the thumb stopped.
  const Case cases[] = {{410, 200, 1.0f}, {310, 100, 0.5f}, {-190, 0, 0.0f}, {-180, 10, 0.05f}};
  input.Press(110, 217);
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("move to %d", c.moveTo));
    input.Move(c.moveTo, 217);
    EXPECT_EQ(ThumbPosition(), Vec2(c.x, 7));
    EXPECT_FLOAT_EQ(Progress(), c.progress);
  }
}

TEST_F(SliderComponentTest, AFingerTheThumbDidNotClaimMovesNothing) {
  input.TouchDown(1, 110, 217);
  input.TouchDown(2, 200, 217);
  input.TouchMove(2, 250, 217);
  EXPECT_EQ(ThumbPosition(), Vec2(0, 7));
}

TEST_F(SliderComponentTest, ANewThumbIsPlacedAndDraggedInsteadOfTheOldOne) {
  slider->GetVar("progress")->SetFloat(0.25f);
  Entity* old = thumb;
  thumb = MakeThumb("newThumb");
  slider->GetVar("sliderButton")->SetEntity(thumb);
  EXPECT_EQ(ThumbPosition(), Vec2(50, 7));

  input.Press(160, 217);
  input.Move(180, 217);
  EXPECT_EQ(ThumbPosition(), Vec2(70, 7));
  EXPECT_EQ(old->GetVar("pos2d")->GetVec2(), Vec2(50, 7));
}

TEST_F(SliderComponentTest, AThumbThatDiedIsLeftAlone) {
  sliderEntity->DeleteChildByName("thumb", false);
  slider->GetVar("progress")->SetFloat(0.5f);
  input.Press(110, 217);
  input.Move(150, 217);
  EXPECT_FLOAT_EQ(Progress(), 0.5f);
}

}  // namespace
