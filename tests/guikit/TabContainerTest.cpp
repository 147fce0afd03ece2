/*
 * Tests CloseTabContainer on the GUI fixture's root entity. With no container present, the root's
 * components and children stay as they were. With a tab bar that built a container, closing
 * removes the bar and empties the container. It also makes the container unfindable at once and
 * unregisters the tab callbacks. The container entity itself disappears only after the app steps a
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonCallbackRegistry.h"
#include "components/TabComponent.h"
#include "entity/Entity.h"
#include "guikit/TabContainer.h"
#include "support/ComponentNames.h"
#include "support/GuiTest.h"

namespace {

class TabContainerTest : public GuiTest {};

TEST_F(TabContainerTest, WithoutAContainerNothingChanges) {
  auto* bar = new TabComponent();
  bar->SetName(kTabComponentName);
  root->AddComponent(bar);
  AddEntity(root, "chat");
  const std::vector<std::string> components = ComponentNames(root);
  const std::vector<std::string> children = ChildNames(root);
  // Only a bare tab component exists here, so there is no container entity for the close to act
  // on.
  CloseTabContainer();
  EXPECT_EQ(ComponentNames(root), components);
  EXPECT_EQ(ChildNames(root), children);
}

TEST_F(TabContainerTest, TheBarAndItsContainerGo) {
  auto* bar = new TabComponent();
  bar->SetName(kTabComponentName);
  root->AddComponent(bar);
  int opened = 0;
  for (const char* name : {"All", "World"}) {
    bar->AddTab(
        name,
        [&opened](Entity*) {
          ++opened;
          return nullptr;
        },
        TabButtonArt{}, nullptr);
  }
  // Adding tabs is what creates the container entity under the root.
  Entity* container = root->FindEntity(kTabContainerName);
  ASSERT_NE(container, nullptr);
  AddEntity(container, "leftover");

  CloseTabContainer();
  EXPECT_EQ(root->FindComponent(kTabComponentName), nullptr);
  EXPECT_TRUE(container->GetChildren().empty());
  EXPECT_EQ(root->FindEntity(kTabContainerName), nullptr) << "tagged for deletion";
  // After the close, a dispatched button callback must reach neither tab's opener, since the tabs'
  // registrations were dropped.
  ButtonCallbackRegistry::Instance().Dispatch(8, 1);
  EXPECT_EQ(opened, 0) << "the tab keys are let go";
  // The container was only tagged for deletion, so it leaves the root's children once a frame has
  // been stepped.
  app.Step(16);
  EXPECT_EQ(ChildNames(root), std::vector<std::string>{});
}

}  // namespace
