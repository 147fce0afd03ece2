/*
 * Turns the over-start and over-end events of the entity's touch handler into presses and releases
 * of a virtual key on the application's ArcadeInputSignal.
 */
#include "components/EmitVirtualKeyComponentAdvanced.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

void EmitVirtualKeyComponentAdvanced::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_disabled = GetVar("disabled");
  m_disabled->GetUInt32();
  m_keyCode = &GetVar("keycode")->GetUInt32();
  ConnectToOwnerFunction("OnOverStart", [this](VariantList*) {
    // "disabled" and "keycode" are read through their variables at each event, so later changes to
    // either take effect at once.
    if (m_disabled->GetUInt32() != 1) {
      Emit(1);
    }
  });
  ConnectToOwnerFunction("OnOverEnd", [this](VariantList*) { Emit(0); });
}

void EmitVirtualKeyComponentAdvanced::Emit(uint32_t pressed) {
  VariantList list = MakeVariantList3(Variant(*m_keyCode), Variant(pressed), Variant(GetParent()->GetName()));
  GetApp()->ArcadeInputSignal()(&list);
}
