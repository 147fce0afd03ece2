/*
 * Checks the checkbox and slider helpers on entities built under a GuiTest root. Checkbox members
 * sit under one group entity. Its "max_checks" and "min_checks" bound how many members may be
 * checked, with 0 meaning no bound. A refused change leaves both state and image frame as they
 * were, without error. The slider test places a bar, three captions and a button, found by names
 * built from the slider's name, and checks where SetSliderX puts each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/OverlayRenderComponent.h"
#include "entity/Entity.h"
#include "entity/EntityChoiceFactories.h"
#include "support/GuiTest.h"

namespace {

class CheckboxGroupTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    group = AddEntity(root, "group");
  }

  // A member of the group under `group` with an image component, checked or not.
  Entity* AddMember(const std::string& name, bool checked) {
    Entity* member = AddEntity(group, name.c_str());
    // The image frame and the "checked" variable start in agreement, so the test can see whether a
    // change reached both.
    member->AddComponent(new OverlayRenderComponent())->GetVar("frameX")->SetUInt32(checked ? 1 : 0);
    member->GetVar("checked")->SetUInt32(checked ? 1 : 0);
    return member;
  }

  // Frame 1 shows checked and 0 unchecked for an input_checkbox member.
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
  for (const auto& c : cases) {
    group->GetVar("max_checks")->SetUInt32(c.maxChecks);
    group->GetVar("min_checks")->SetUInt32(c.minChecks);
    for (const bool other : c.others) {
      AddMember("input_checkbox|other", other);
    }
    // This entity is checked but lacks the member prefix, so it must not count. In "check below
    // the maximum", one checked member plus this entity would reach 2, yet the check still
    // succeeds.
    AddEntity(group, "not a member")->GetVar("checked")->SetUInt32(1);
    Entity* box = AddMember("input_checkbox|box", c.startChecked);
    // With max 1 and one checked member, a new check is refused. With min 1 and another member
    // still checked, unchecking is allowed.
    SetCheckboxState(box, c.check, true);
    EXPECT_EQ(GetCheckboxState(box), c.endChecked) << c.what;
    EXPECT_EQ(Frame(box), c.endChecked ? 1u : 0u) << c.what;
    EXPECT_NE(box->FindComponent("ic_bob"), nullptr) << c.what << ": it bobs either way";
    // Clearing the group between cases keeps one case's members from counting in the next.
    group->DeleteAllChildren();
  }
}

TEST_F(CheckboxGroupTest, AnIconShowsItsStateByAlphaAndALoneBoxAlwaysChanges) {
  group->GetVar("max_checks")->SetUInt32(5);
  Entity* icon = AddMember("input_checkicon|star", false);
  // With max 5 the check succeeds. An icon shows its state by alpha, 1.0 checked and 0.3
  // unchecked, while its frame stays 0. With false as the last argument, no ic_bob component is
  // added.
  SetCheckboxState(icon, true, false);
  EXPECT_TRUE(GetCheckboxState(icon));
  EXPECT_EQ(icon->GetVar("alpha")->GetFloat(), 1.0f);
  EXPECT_EQ(Frame(icon), 0u);
  SetCheckboxState(icon, false, false);
  EXPECT_EQ(icon->GetVar("alpha")->GetFloat(), 0.3f);
  EXPECT_EQ(icon->FindComponent("ic_bob"), nullptr);

  // An entity with no group around it changes freely, and a null entity reads as unchecked.
  Entity loose("loose");
  loose.AddComponent(new OverlayRenderComponent());
  SetCheckboxState(&loose, true, false);
  EXPECT_TRUE(GetCheckboxState(&loose));
  EXPECT_EQ(loose.FindComponent("OverlayRender")->GetVar("frameX")->GetUInt32(), 1u);
  EXPECT_FALSE(GetCheckboxState(nullptr));
}

using SliderTest = GuiTest;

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

  // At x 50 the bar moves to 50, and the captions spread across its 200 width at 50, 150 and 250;
  // each keeps its own y.
  SetSliderX(slider, 50);
  EXPECT_EQ(bar->GetVar("pos2d")->GetVec2(), Vec2(50, 100));
  EXPECT_EQ(captions[0]->GetVar("pos2d")->GetVec2(), Vec2(50, 80));
  EXPECT_EQ(captions[1]->GetVar("pos2d")->GetVec2(), Vec2(150, 80));
  EXPECT_EQ(captions[2]->GetVar("pos2d")->GetVec2(), Vec2(250, 80));
  EXPECT_EQ(slider->GetVar("pos2d")->GetVec2(), Vec2(60, 100));

  root->DetachChild(bar, true);
  SetSliderX(slider, 10);  // without its bar the captions all go to the left edge
  EXPECT_EQ(captions[2]->GetVar("pos2d")->GetVec2(), Vec2(10, 80));
  // A null slider is passed to check that the call returns.
  SetSliderX(nullptr, 10);
}

}  // namespace
