#pragma once

#include "entity/EntityComponent.h"

// "FocusUpdate": fires "OnUpdate" on its entity and every descendant on each of the
// application's UpdateSignal (with a null list: handlers must not read it).
class FocusUpdateComponent : public EntityComponent {
public:
  FocusUpdateComponent() : EntityComponent("FocusUpdate") {}

  void OnAdd(Entity* owner) override;
};
