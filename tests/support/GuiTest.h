#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FontWriter.h"
#include "support/EntityDraws.h"
#include "support/FixtureFile.h"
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
  // Loads the font into the application's slot (0 to 3) from a file of the test's own.
  void LoadFontSlot(int32_t slot, const FontFileContents& contents);

  TestApp& app = InitTestApp();
  Entity* root = nullptr;
  EntityDraws draws;
  WindowInput input{app};

private:
  std::vector<std::unique_ptr<FixtureFile>> m_fontFiles;
};
