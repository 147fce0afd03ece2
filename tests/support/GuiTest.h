#pragma once

#include "support/EntityDraws.h"
#include "support/GraphicsHarness.h"
#include "support/TestApp.h"
#include "support/WindowInput.h"

class Entity;

// A test of the GUI tree as the program runs it: the test application with the three focus
// components on its root entity, drawing to the recording backend, with pointer input sent
// through the window procedure's path and each frame's draws told apart by entity.
class GuiTest : public RecordingRenderTest {
protected:
  void SetUp() override;

  // A new entity added under the parent.
  static Entity* AddEntity(Entity* parent, const char* name);
  // Watches the whole tree and runs one frame; read its draws from `draws`.
  void RenderFrame(double milliseconds = 16);

  TestApp& app = InitTestApp();
  Entity* root = nullptr;
  EntityDraws draws;
  WindowInput input{app};
};
