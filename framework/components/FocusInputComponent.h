#pragma once

#include "entity/EntityComponent.h"

class VariantList;

// "FocusInput": delivers the application's InputSignal as "OnInput" through its entity's subtree,
// the topmost, deepest entity first, with item 1 carrying the pointer relative to each entity's
// parent box (DELIVERY_SUBTRACT_ALIGNED of "pos2d"). Only when its "mode" (uint32, read once when
// it is added) is 0.
//
// Its own functions: "LinkMoveMessages" delivers InputMoveSignal the same way, but connects only
// when the application's separate-move flag is set at the call; "LinkRawMessages" fires
// "OnInputRaw" on the subtree, first entity first, for each RawKeySignal. Each call connects once
// more, so calling twice delivers twice.
class FocusInputComponent : public EntityComponent {
public:
  FocusInputComponent() : EntityComponent("FocusInput") {}

  void OnAdd(Entity* owner) override;

private:
  void DeliverInput(VariantList* arguments);
  void LinkMoveMessages();
  void LinkRawMessages();
};
