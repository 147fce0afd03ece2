#pragma once

#include "entity/EntityComponent.h"

// "FocusRender": fires "OnRender" through its entity's subtree on each of the application's
// RenderSignal, with item 0 carrying each entity's parent corner (DELIVERY_ADD_ALIGNED of
// "pos2d").
class FocusRenderComponent : public EntityComponent {
public:
  FocusRenderComponent() : EntityComponent("FocusRender") {}

  void OnAdd(Entity* owner) override;
};
