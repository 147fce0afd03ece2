#pragma once

#include <cstdint>

#include "entity/EntityComponent.h"

class Variant;
class VariantList;

// "Blink": toggles its entity's "visible" (default 1) every "blinkSpeedMS" (default 300) of the
// application's default tick (the game tick while it runs, else the system tick), on the entity's
// "OnUpdate". The first toggle comes on the first update after the tick passes "blinkSpeedMS".
class BlinkComponent : public EntityComponent {
public:
  BlinkComponent() : EntityComponent("Blink") {}

  void OnAdd(Entity* owner) override;

private:
  void OnUpdate(VariantList* list);

  Variant* m_visible = nullptr;
  uint32_t* m_interval = nullptr;
  uint32_t m_lastToggle = 0;
};
