/*
 * Tears down the tab bar. It finds the "TabContainer" under the root, hides the buttons of the tab
 * component held by the container's parent, removes that component from the root, and deletes the
 * container's children at once and the container through scheduled deletion.
 */
#include "guikit/TabContainer.h"

#include "app/BaseApp.h"
#include "components/TabComponent.h"
#include "entity/Entity.h"
#include "guikit/EntityAnimation.h"

void CloseTabContainer() {
  Entity* root = AppRootEntity();
  Entity* container = root->FindEntity(kTabContainerName);
  if (container == nullptr) {
    return;
  }
  Entity* owner = container->GetParent();
  if (auto* bar =
          dynamic_cast<TabComponent*>(owner == nullptr ? nullptr : owner->FindComponent(kTabComponentName))) {
    bar->HideTabButtons();
  }
  root->DeleteComponentByName(kTabComponentName);
  container->DeleteAllChildren();
  ScheduleEntityDeletion(container, 0);
}
