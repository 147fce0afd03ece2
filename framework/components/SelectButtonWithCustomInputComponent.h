#pragma once

#include <cstdint>
#include <string>

#include "components/KeyShortcut.h"
#include "entity/EntityComponent.h"

class VariantList;

// "SelectButtonWithCustomInput": a key shortcut for a button. A chosen key clicks the entity as if
// it were tapped (a synthetic press and release at its "pos2d", FakeClickEntity): a typed
// character that matches its own "keycode" and "keys" (see KeyShortcutMatches; both empty: every
// character), or a raw key press of its non-zero "keycode". Nothing happens while its "disabled"
// is 1.
class SelectButtonWithCustomInputComponent : public EntityComponent {
public:
  SelectButtonWithCustomInputComponent() : EntityComponent("SelectButtonWithCustomInput") {}

  void OnAdd(Entity* owner) override;

private:
  void OnInput(VariantList* list);
  void OnRawKey(VariantList* list);

  uint32_t* m_disabled = nullptr;
  std::string* m_keys = nullptr;
  uint32_t* m_keyCode = nullptr;
};
