/*
 * Forwards the application's input, move and raw key signals into its entity's subtree. Pointer
 * signals share DeliverInput, which rewrites each entity's position item, while raw keys use a
 * plain recursive call.
 */
#include "components/FocusInputComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "entity/Entity.h"

void FocusInputComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  if (GetVarWithDefault("mode", Variant(uint32_t{0}))->GetUInt32() == 0) {
    Connect(GetApp()->InputSignal(), [this](VariantList* arguments) { DeliverInput(arguments); });
  }
  ConnectToFunction("LinkMoveMessages", [this](VariantList*) { LinkMoveMessages(); });
  ConnectToFunction("LinkRawMessages", [this](VariantList*) { LinkRawMessages(); });
}

void FocusInputComponent::DeliverInput(VariantList* arguments) {
  // The 1 names the list item that is rewritten for each entity; the move signal goes through this
  // same path.
  GetParent()->CallFunctionRecursivelyWithUpdatedVarInReverse("OnInput", arguments, "pos2d", 1,
                                                              DELIVERY_SUBTRACT_ALIGNED);
}

void FocusInputComponent::LinkMoveMessages() {
  BaseApp* app = GetApp();
  // Checked only at this call: setting the flag afterwards connects nothing until LinkMoveMessages
  // runs again.
  if (app->GetSeparateMoveFlag() != 0) {
    Connect(app->InputMoveSignal(), [this](VariantList* arguments) { DeliverInput(arguments); });
  }
}

void FocusInputComponent::LinkRawMessages() {
  // Raw keys carry no pointer, so no position item is updated on the way down.
  Connect(GetApp()->RawKeySignal(),
          [this](VariantList* arguments) { GetParent()->CallFunctionRecursively("OnInputRaw", arguments); });
}
