#pragma once

#include <cstdint>
#include <string>

#include "components/KeyShortcut.h"
#include "entity/EntityComponent.h"

class VariantList;

// "CustomInput": fires its own "OnActivated" (empty list) when a chosen key is typed (a character
// message reaching the entity's "OnInput") and "OnReleased" when it is let go (a raw key release
// on "OnInputRaw", which a focus component links into the tree). The key is chosen by its own
// "keycode" and "keys" (see KeyShortcutMatches; both empty: every key). Nothing fires while its
// "disabled" is 1.
class CustomInputComponent : public EntityComponent {
public:
  CustomInputComponent() : EntityComponent("CustomInput") {}

  void OnAdd(Entity* owner) override;

private:
  void OnInput(VariantList* list);
  void OnInputRaw(VariantList* list);
  bool Matches(uint32_t code) const { return KeyShortcutMatches(*m_keyCode, *m_keys, code); }

  uint32_t* m_disabled = nullptr;
  std::string* m_keys = nullptr;
  uint32_t* m_keyCode = nullptr;
};
