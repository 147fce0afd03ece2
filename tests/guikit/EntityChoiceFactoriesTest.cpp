/*
 * Tests the checkbox, slider and keyboard-shortcut factories and helpers by building entities and
 * reading back their variables, components and children. A checkbox's state lives in its "checked"
 * variable. For a box it is mirrored in OverlayRender frameX (0 unchecked, 1 checked); for a check
 * icon it is shown in alpha. Group limits come from the parent's max_checks and min_checks, and
 * only children named with the input_checkbox| or input_checkicon| prefix count as members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/OverlayRenderComponent.h"
#include "components/SliderComponent.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/DesignScale.h"
#include "guikit/EntityChoiceFactories.h"
#include "guikit/EntityProperties.h"
#include "support/ComponentNames.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"

namespace {

// Provides a group entity under the root whose children are the candidate members, so each case
// can set limits on it.
class CheckboxGroupTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    group = AddEntity(root, "group");
  }

  // A member of the group under `group` with an image component, checked or not.
  Entity* AddMember(const std::string& name, bool checked) {
    Entity* member = AddEntity(group, name.c_str());
    // frameX starts in step with "checked", because the cases compare both after a change.
    member->AddComponent(new OverlayRenderComponent())->GetVar("frameX")->SetUInt32(checked ? 1 : 0);
    member->GetVar("checked")->SetUInt32(checked ? 1 : 0);
    return member;
  }

  uint32_t Frame(Entity* member) {
    return member->FindComponent("OverlayRender")->GetVar("frameX")->GetUInt32();
  }

  Entity* group = nullptr;
};

TEST_F(CheckboxGroupTest, GroupLimitsRefuseChangesSilently) {
  const struct {
    const char* what;
    uint32_t maxChecks;
    uint32_t minChecks;
    std::vector<bool> others;  // the other members' states
    bool startChecked;
    bool check;
    bool endChecked;
  } cases[] = {
      {"check under no limit", 0, 0, {true, true}, false, true, true},
      {"check at the maximum", 1, 0, {true}, false, true, false},
      {"check below the maximum", 2, 0, {true}, false, true, true},
      {"uncheck at the minimum", 0, 1, {false}, true, false, true},
      {"uncheck above the minimum", 0, 1, {true}, true, false, false},
      {"uncheck under no limit", 0, 0, {}, true, false, false},
  };
  // Each case adds the other members, one non-member that is checked, and the box under test. For
  // example, "check at the maximum" has max 1 and one checked member, so checking the box would
  // make 2; the change is refused and the box stays at frame 0.
  for (const auto& c : cases) {
    group->GetVar("max_checks")->SetUInt32(c.maxChecks);
    group->GetVar("min_checks")->SetUInt32(c.minChecks);
    for (const bool other : c.others) {
      AddMember("input_checkbox|other", other);
    }
    // The name lacks the member prefix, so this checked entity must not count. In "uncheck at the
    // minimum" it would otherwise make two checked and let the uncheck through.
    AddEntity(group, "not a member")->GetVar("checked")->SetUInt32(1);
    Entity* box = AddMember("input_checkbox|box", c.startChecked);
    // The third argument true makes the box bob, and it bobs even when the limits refuse the
    // change.
    SetCheckboxState(box, c.check, true);
    EXPECT_EQ(GetCheckboxState(box), c.endChecked) << c.what;
    EXPECT_EQ(Frame(box), c.endChecked ? 1u : 0u) << c.what;
    EXPECT_NE(box->FindComponent("ic_bob"), nullptr) << c.what << ": it bobs either way";
    // The members are cleared so that the next case starts from an empty group.
    group->DeleteAllChildren();
  }
}

TEST_F(CheckboxGroupTest, AnIconShowsItsStateByAlphaAndALoneBoxAlwaysChanges) {
  // max_checks 5 keeps the limit out of the way for the icon.
  group->GetVar("max_checks")->SetUInt32(5);
  Entity* icon = AddMember("input_checkicon|star", false);
  // An icon shows checked as alpha 1 and unchecked as 0.3, and leaves frameX at 0; with false no
  // ic_bob is added.
  SetCheckboxState(icon, true, false);
  EXPECT_TRUE(GetCheckboxState(icon));
  EXPECT_EQ(icon->GetVar("alpha")->GetFloat(), 1.0f);
  EXPECT_EQ(Frame(icon), 0u);
  SetCheckboxState(icon, false, false);
  EXPECT_EQ(icon->GetVar("alpha")->GetFloat(), 0.3f);
  EXPECT_EQ(icon->FindComponent("ic_bob"), nullptr);

  // An entity without a parent has no group, so no limit applies and the change goes through.
  Entity loose("loose");
  loose.AddComponent(new OverlayRenderComponent());
  SetCheckboxState(&loose, true, false);
  EXPECT_TRUE(GetCheckboxState(&loose));
  EXPECT_EQ(loose.FindComponent("OverlayRender")->GetVar("frameX")->GetUInt32(), 1u);
  EXPECT_FALSE(GetCheckboxState(nullptr));
}

// Check boxes built with the box font (line height 10) as font 0 on a 640 x 480 screen.
class CheckboxTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadBoxFontsIntoApp();
  }
};

TEST_F(CheckboxTest, ACheckBoxIsATwoFrameImageWithItsLabelBeside) {
  // The box is placed at (100, 100) and starts checked.
  Entity* box = MakeCheckbox(root, "sound", "Sound", 100, 100, true);
  EXPECT_EQ(box->GetGuiKind(), ENTITY_GUI_KIND_CHECK_BOX);
  EXPECT_EQ(ComponentNames(box), (std::vector<std::string>{"OverlayRender", "TouchHandler", "Button2D"}));
  EntityComponent* overlay = box->FindComponent("OverlayRender");
  EXPECT_EQ(overlay->GetVar("totalFramesX")->GetUInt32(), 2u);
  EXPECT_EQ(overlay->GetVar("frameX")->GetUInt32(), 1u) << "checked";
  EXPECT_EQ(box->GetVar("touchPadding")->GetRect(), Rect(5, 5, 5, 5));

  // The box is two letter heights wide, measured with "W" of font 0 at scale 1. The label follows
  // after an 8-unit gap scaled from a 480 design, but the box's width counts only the box and the
  // label, not the gap.
  const float letterHeight = GetApp()->GetFont(0)->MeasureTextSize("W", 1).y;
  Entity* label = box->FindEntity("_textsound");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetParent(), box);
  EXPECT_FLOAT_EQ(label->GetVar("pos2d")->GetVec2().x, 2 * letterHeight + ScaleXFrom480(8));
  EXPECT_FLOAT_EQ(box->GetVar("size2d")->GetVec2().x,
                  2 * letterHeight + label->GetVar("size2d")->GetVec2().x);
}

TEST_F(CheckboxTest, AClickTogglesABoxButNotAPlainImage) {
  Entity* box = MakeCheckbox(root, "music", "Music", 100, 100, false);
  // (105, 105) lies inside the box at (100, 100); 20 ms lets the click be processed, flipping the
  // box to checked and frame 1.
  input.Click(105, 105);
  app.StepFor(20);
  EXPECT_TRUE(GetCheckboxState(box));
  EXPECT_EQ(box->FindComponent("OverlayRender")->GetVar("frameX")->GetUInt32(), 1u);

  // The trailing true builds a plain image without Button2D, so the same kind of click leaves it
  // unchecked.
  Entity* plain = MakeCheckbox(root, "hints", "Hints", 100, 300, false, 0, 1, true);
  EXPECT_EQ(plain->FindComponent("Button2D"), nullptr);
  input.Click(105, 305);
  app.StepFor(20);
  EXPECT_FALSE(GetCheckboxState(plain));
}

using SliderTest = GuiTest;

// SetSliderX finds the pieces by the slider's name plus a suffix: "vol" plus sliderBackground for
// the bar, txt1 to txt3 for the captions, and the child sliderButton for the knob.
TEST_F(SliderTest, SetSliderXMovesEveryPieceItFindsAndKeepsTheirHeights) {
  Entity* bar = AddEntity(root, "volsliderBackground");
  bar->GetVar("size2d")->SetVec2(Vec2(200, 3));
  bar->GetVar("pos2d")->SetVec2(Vec2(0, 100));
  std::vector<Entity*> captions;
  for (const char* name : {"voltxt1", "voltxt2", "voltxt3"}) {
    captions.push_back(AddEntity(root, name));
    captions.back()->GetVar("pos2d")->SetVec2(Vec2(0, 80));
  }
  Entity* slider = AddEntity(root, "vol");
  slider->GetVar("pos2d")->SetVec2(Vec2(0, 100));
  AddEntity(slider, "sliderButton")->GetVar("size2d")->SetVec2(Vec2(40, 40));

  // At x = 50 the bar moves to (50, 100). The captions go to its left, middle and right: 50, 150
  // and 250 for width 200. The slider moves a quarter knob in: 50 + 40 / 4 = 60. Every y is kept.
  SetSliderX(slider, 50);
  EXPECT_EQ(bar->GetVar("pos2d")->GetVec2(), Vec2(50, 100));
  EXPECT_EQ(captions[0]->GetVar("pos2d")->GetVec2(), Vec2(50, 80));
  EXPECT_EQ(captions[1]->GetVar("pos2d")->GetVec2(), Vec2(150, 80));
  EXPECT_EQ(captions[2]->GetVar("pos2d")->GetVec2(), Vec2(250, 80));
  EXPECT_EQ(slider->GetVar("pos2d")->GetVec2(), Vec2(60, 100));

  root->DetachChild(bar, true);
  SetSliderX(slider, 10);  // without its bar the captions all go to the left edge
  EXPECT_EQ(captions[2]->GetVar("pos2d")->GetVec2(), Vec2(10, 80));
  // A null slider is ignored.
  SetSliderX(nullptr, 10);
}

TEST_F(SliderTest, MakeSliderBuildsTheBarCaptionsAndKnobAroundTheSliderEntity) {
  LoadBoxFontsIntoApp();  // font 0: line height 10
  // The slider is built at x 40 and y 200 with a 300-wide bar, plus three caption texts.
  SliderComponent* component =
      MakeSlider(root, 40, 200, 300, "interface/checkbox.mvtex", "Quiet", "Volume", "Loud");
  ASSERT_NE(component, nullptr);
  Entity* slider = component->GetParent();
  EXPECT_EQ(slider->GetName(), "SliderEnt");
  EXPECT_EQ(slider->GetParent(), root);
  EXPECT_EQ(slider->GetGuiKind(), ENTITY_GUI_KIND_SLIDER);

  Entity* bar = root->FindEntity("SliderEntsliderBackground");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetVar("pos2d")->GetVec2(), Vec2(40, 200));
  EXPECT_EQ(bar->GetVar("size2d")->GetVec2(), Vec2(300, 3));

  // Captions sit above the bar by one line height of font 0 (10) plus a gap of 15 scaled for large
  // screens.
  const float captionY = 200 - (10 + ScaleForLargeScreen(15));
  const struct {
    const char* name;
    const char* text;
    float x;
    uint32_t alignment;
  } captions[] = {{"SliderEnttxt1", "Quiet", 40, 0},
                  {"SliderEnttxt2", "Volume", 190, 5},
                  {"SliderEnttxt3", "Loud", 340, 3}};
  for (const auto& c : captions) {
    Entity* caption = root->FindEntity(c.name);
    ASSERT_NE(caption, nullptr) << c.name;
    EXPECT_EQ(caption->GetParent(), root);
    EXPECT_EQ(caption->FindComponent("TextRender")->GetVar("text")->GetText(), c.text);
    EXPECT_EQ(caption->GetVar("pos2d")->GetVec2(), Vec2(c.x, captionY)) << c.name;
    EXPECT_EQ(caption->GetVar("alignment")->GetUInt32(), c.alignment) << c.name;
  }

  Entity* knob = slider->FindEntity("sliderButton");
  ASSERT_NE(knob, nullptr);
  // The component's sliderButton variable points at the knob entity, which is how the component
  // finds the knob it drives.
  EXPECT_EQ(component->GetVar("sliderButton")->GetEntity(), knob);
  EXPECT_EQ(knob->GetVar("alignment")->GetUInt32(), 1u);
  EXPECT_EQ(knob->GetVar("scale2d")->GetVec2(), Vec2(1, 1)) << "a screen above 480";
  EntityComponent* button = knob->FindComponent("Button2D");
  EXPECT_EQ(button->GetVar("buttonStyle")->GetUInt32(), 1u);
  EXPECT_EQ(button->GetVar("onClickAudioFile")->GetText(), "");
  const float knobWidth = knob->GetVar("size2d")->GetVec2().x;
  EXPECT_GT(knobWidth, 0);
  // The slider entity is inset a quarter knob from the bar's left and spans the bar minus half a
  // knob, the same quarter offset SetSliderX uses.
  EXPECT_EQ(slider->GetVar("pos2d")->GetVec2(), Vec2(40 + knobWidth / 4, 200));
  EXPECT_EQ(slider->GetVar("size2d")->GetVec2(), Vec2(300 - knobWidth / 2, 0));
}

TEST(KeycodeShortcut, AddsAShortcutComponentWithTheKeyOrNothingForNoEntity) {
  // Without an entity, nothing is built.
  EXPECT_EQ(AddKeycodeShortcut(nullptr, 500000), nullptr);
  Entity back("back");
  // The keycode is stored unchanged, and the shortcut component is the only thing added.
  EntityComponent* shortcut = AddKeycodeShortcut(&back, 500000);
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->GetName(), "SelectButtonWithCustomInput");
  EXPECT_EQ(shortcut->GetVar("keycode")->GetUInt32(), 500000u);
  EXPECT_EQ(ComponentNames(&back), std::vector<std::string>{"SelectButtonWithCustomInput"});
}

}  // namespace
