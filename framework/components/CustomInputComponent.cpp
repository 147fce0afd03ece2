/*
 * Hooks the entity's "OnInput" and "OnInputRaw" to this component, which filters each by message
 * kind and chosen key and then fires its own "OnActivated" or "OnReleased" with an empty list.
 */
#include "components/CustomInputComponent.h"

#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

void CustomInputComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_disabled = &GetVar("disabled")->GetUInt32();
  m_keys = &GetVarWithDefault("keys", Variant(std::string()))->GetText();
  m_keyCode = &GetVar("keycode")->GetUInt32();
  ConnectToOwnerFunction<&CustomInputComponent::OnInput>("OnInput");
  ConnectToOwnerFunction<&CustomInputComponent::OnInputRaw>("OnInputRaw");
}

void CustomInputComponent::OnInput(VariantList* list) {
  // Item 0 is the message kind and item 2 the typed character's code; only a "disabled" of exactly
  // 1 blocks, so 2 still fires.
  if (*m_disabled != 1 && (*list)[0].GetInt32() == GUI_MESSAGE_CHAR && Matches((*list)[2].GetUInt32())) {
    VariantList none;
    GetVariables().CallFunction("OnActivated", &none);
  }
}

void CustomInputComponent::OnInputRaw(VariantList* list) {
  // In a raw key list, item 0 is the key code and item 1 its state, where 0 is the release.
  if (*m_disabled != 1 && (*list)[1].GetUInt32() == 0 && Matches((*list)[0].GetUInt32())) {
    VariantList none;
    GetVariables().CallFunction("OnReleased", &none);
  }
}
