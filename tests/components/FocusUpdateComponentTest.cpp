/*
 * Checks that every frame updates each entity once, parents before children and siblings in the
 * order they were added.
 */
#include <gtest/gtest.h>

#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

using FocusUpdateComponentTest = GuiTest;

TEST_F(FocusUpdateComponentTest, EveryFrameUpdatesTheTreeInDrawingOrder) {
  Entity* a = AddEntity(root, "A");
  Entity* a1 = AddEntity(a, "A1");
  Entity* b = AddEntity(root, "B");
  CallTrace trace;
  for (Entity* entity : {root, a, a1, b}) {
    trace.Watch(entity, "OnUpdate");
  }
  app.Step(16);
  app.Step(16);
  // Two steps give the same four updates twice: A and its child A1 come before B.
  EXPECT_EQ(
      trace.Joined(),
      "root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate");
}

}  // namespace
