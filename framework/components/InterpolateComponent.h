#pragma once

#include <cstdint>

#include "core/Variant.h"
#include "entity/EntityComponent.h"

class VariantList;

// What an InterpolateComponent does when a run reaches its end ("on_finish").
enum InterpolateOnFinish : uint32_t {
  // Stays at the end value; the component removes itself.
  INTERPOLATE_ON_FINISH_DELETE = 0,
  // Runs back the other way, and so on.
  INTERPOLATE_ON_FINISH_BOUNCE = 1,
  // Jumps back to the start value and runs again.
  INTERPOLATE_ON_FINISH_LOOP = 2,
  // Stops; a later "duration_ms" starts it again.
  INTERPOLATE_ON_FINISH_STOP = 3,
};

// "Interpolate": animates a variable of its entity ("var_name"), or of the entity's component
// named "component_name", from its value at the start to "target" over "duration_ms", along the
// curve "interpolation" (Variant::Interpolate), on the entity's "OnUpdate". Setting "var_name"
// binds the variable; setting "duration_ms" then starts a run from the variable's current value
// (0 stops it). Time is the game tick, or the system tick while "timingSystem" is 0 (its default
// when the game tick stands still as the component is added).
//
// A run that ends sets the variable exactly to its end value, then acts by "on_finish"
// (InterpolateOnFinish; another value is reported each frame) and counts "playCount". A non-zero
// "deleteAfterPlayCount" removes the component once "playCount" reaches it. A
// "set_value_on_finish", when present, is given to the variable when the component stops (3) or
// is removed. Bound to a component's variable, it stops when that component is removed.
class InterpolateComponent : public EntityComponent {
public:
  InterpolateComponent() : EntityComponent("Interpolate") {}

  void OnAdd(Entity* owner) override;
  void OnRemove() override;

  // Whether a run is under way.
  bool IsActive() const { return m_active; }

private:
  void BindVariable();
  void Start();
  uint32_t Now() const;
  void ApplyValueOnFinish();
  void CountPlay();
  // Stops and removes the component; the caller must return at once.
  void RemoveSelf();
  void OnUpdate(VariantList* list);

  // The animated variable; null until bound and after its component is removed.
  Variant* m_var = nullptr;
  // The component that holds it; null for the entity's own.
  EntityComponent* m_varOwner = nullptr;
  Variant* m_target = nullptr;
  Variant* m_varName = nullptr;
  Variant* m_componentName = nullptr;
  Variant* m_duration = nullptr;
  Variant* m_playCount = nullptr;
  uint32_t* m_timingSystem = nullptr;
  uint32_t* m_interpolation = nullptr;
  uint32_t* m_onFinish = nullptr;
  uint32_t* m_deleteAfterPlayCount = nullptr;
  Variant m_startValue;
  uint32_t m_startTime = 0;
  bool m_active = false;
  bool m_forward = true;
};
