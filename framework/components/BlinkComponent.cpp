/*
 * Flips the owner's "visible" between 0 and 1 once more than "blinkSpeedMS" has passed since the
 * last flip. Both values are read through stored pointers on every "OnUpdate", so a change to
 * either takes effect on the next update.
 */
#include "components/BlinkComponent.h"

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"

namespace {

constexpr uint32_t kDefaultBlinkMs = 300;

}  // namespace

void BlinkComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_visible = owner->GetVarWithDefault("visible", Variant(uint32_t{1}));
  m_visible->GetUInt32();
  m_interval = &owner->GetVarWithDefault("blinkSpeedMS", Variant(kDefaultBlinkMs))->GetUInt32();
  ConnectToOwnerFunction<&BlinkComponent::OnUpdate>("OnUpdate");
}

void BlinkComponent::OnUpdate(VariantList*) {
  const uint32_t now = AppTickMs(AppGameTickRunning() != 0 ? TIMER_GAME : TIMER_SYSTEM);
  if (*m_interval + m_lastToggle >= now) {
    return;
  }
  m_visible->SetUInt32(m_visible->GetUInt32() == 0 ? 1 : 0);
  m_lastToggle = now;
}
