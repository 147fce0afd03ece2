/*
 * Checks the position that each entity's OnRender receives from the render focus, which is its
 * parent's corner less its own alignment offset.
 */
#include <gtest/gtest.h>

#include "core/Alignment.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

using FocusRenderComponentTest = GuiTest;

TEST_F(FocusRenderComponentTest, EachEntityIsGivenItsParentsCornerLessItsOwnAlignmentOffset) {
  Entity* panel = AddEntity(root, "panel");
  panel->GetVar("pos2d")->SetVec2(Vec2(10, 20));
  Entity* label = AddEntity(panel, "label");
  label->GetVar("pos2d")->SetVec2(Vec2(200, 100));
  label->GetVar("size2d")->SetVec2(Vec2(100, 50));
  label->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  Entity* icon = AddEntity(label, "icon");
  CallTrace trace;
  for (Entity* entity : {panel, label, icon}) {
    trace.WatchWithPosition(entity, "OnRender", 0);
  }
  app.Step(16);
  // The label centred on 100 x 50 has an offset of (50, 25): (10, 20) less it gives (-40, -5); the
  // icon gets 10 + 200 − 50 and 20 + 100 − 25, that is (160, 95).
  EXPECT_EQ(trace.Joined(), "panel.OnRender(0,0) label.OnRender(-40,-5) icon.OnRender(160,95)");
}

}  // namespace
