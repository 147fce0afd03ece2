#include "support/GuiTest.h"

#include <string>

#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "entity/Entity.h"
#include "font/MVFont.h"

void GuiTest::SetUp() {
  RecordingRenderTest::SetUp();
  root = app.GetEntityRoot();
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  root->AddComponent(new FocusInputComponent());
}

Entity* GuiTest::AddEntity(Entity* parent, const char* name) { return parent->AddEntity(new Entity(name)); }

void GuiTest::RenderFrame(double milliseconds) {
  draws.Watch(root);
  draws.Step(app, milliseconds);
}

void GuiTest::LoadFontSlot(int32_t slot, const FontFileContents& contents) {
  m_fontFiles.push_back(std::make_unique<FixtureFile>(FixturePath("slot" + std::to_string(slot) + ".mvfont"),
                                                      WriteMvfont(contents)));
  ASSERT_TRUE(app.GetFont(slot)->LoadFromFile(m_fontFiles.back()->Path(), false));
}
