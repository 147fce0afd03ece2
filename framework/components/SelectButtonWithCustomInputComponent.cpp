/*
 * Turns key input into a click on the owning entity: typed characters that arrive through the
 * entity's "OnInput" are tested against "keycode" and "keys", and raw key events from the
 * application are compared with "keycode" alone. OnAdd binds all three variables by pointer, so
 * later changes to them take effect without reconnecting.
 */
#include "components/SelectButtonWithCustomInputComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityControls.h"

void SelectButtonWithCustomInputComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_disabled = &GetVar("disabled")->GetUInt32();
  m_keys = &GetVarWithDefault("keys", Variant(std::string()))->GetText();
  m_keyCode = &GetVar("keycode")->GetUInt32();
  ConnectToOwnerFunction<&SelectButtonWithCustomInputComponent::OnInput>("OnInput");
  Connect(GetApp()->RawKeySignal(), [this](VariantList* list) { OnRawKey(list); });
}

void SelectButtonWithCustomInputComponent::OnInput(VariantList* list) {
  if (*m_disabled != 1 && (*list)[0].GetInt32() == GUI_MESSAGE_CHAR &&
      KeyShortcutMatches(*m_keyCode, *m_keys, (*list)[2].GetUInt32())) {
    FakeClickEntity(GetParent(), 0);
  }
}

void SelectButtonWithCustomInputComponent::OnRawKey(VariantList* list) {
  // A raw event clicks only when [1] is non-zero; a "keycode" of 0 never matches here, so only
  // typed characters can click then.
  if (*m_disabled != 1 && (*list)[1].GetUInt32() != 0 && *m_keyCode != 0 &&
      (*list)[0].GetUInt32() == *m_keyCode) {
    FakeClickEntity(GetParent(), 0);
  }
}
