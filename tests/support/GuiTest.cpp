/*
 * Sets up the GUI test: the base class starts the render device, then the three focus components
 * are added to the application's root entity; RenderFrame watches the tree again before each
 * stepped frame.
 */
#include "support/GuiTest.h"

#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "entity/Entity.h"

void GuiTest::SetUp() {
  RecordingRenderTest::SetUp();
  root = app.GetEntityRoot();
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  root->AddComponent(new FocusInputComponent());
}

Entity* GuiTest::AddEntity(Entity* parent, const char* name) { return parent->AddEntity(new Entity(name)); }

void GuiTest::RenderFrame(double milliseconds) {
  // The tree is watched again on every frame, so entities added since the previous frame are
  // included.
  draws.Watch(root);
  draws.Step(app, milliseconds);
}
