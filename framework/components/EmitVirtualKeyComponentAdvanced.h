#pragma once

#include <cstdint>

#include "entity/EntityComponent.h"

class VariantList;

// "EmitVirtualKey": an on-screen button that holds a virtual key while a finger is over it. It
// listens to the "OnOverStart" and "OnOverEnd" of a touch handler on the same entity
// ("TouchHandlerArcade") and fires the application's ArcadeInputSignal with [0] its "keycode",
// [1] 1 for the press or 0 for the release, [2] the entity's name. While its "disabled" is 1 no
// press is emitted; releases always are, so that a key pressed before is never left held.
class EmitVirtualKeyComponentAdvanced : public EntityComponent {
public:
  EmitVirtualKeyComponentAdvanced() : EntityComponent("EmitVirtualKey") {}

  void OnAdd(Entity* owner) override;

private:
  void Emit(uint32_t pressed);

  Variant* m_disabled = nullptr;
  uint32_t* m_keyCode = nullptr;
};
