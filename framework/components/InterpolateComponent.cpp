/*
 * Animates one variable toward "target" over "duration_ms". Setting "var_name" binds the variable,
 * on the entity or on the component named by "component_name". Setting "duration_ms" starts a run
 * from the variable's current value. Each OnUpdate turns elapsed time on the chosen clock into
 * progress and interpolates; at the end "on_finish" removes the component, bounces back and forth,
 * loops from the start or stops. "playCount" counts finished runs, "deleteAfterPlayCount" removes
 * the component once that many are reached, and "set_value_on_finish" is written on stop and on
 * removal.
 */
#include "components/InterpolateComponent.h"

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

void InterpolateComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  // 0 selects the system clock in Now, any other value the game clock.
  m_timingSystem = &GetVarWithDefault("timingSystem", Variant(AppGameTickRunning()))->GetUInt32();
  m_varName = GetVarWithDefault("var_name", Variant(std::string()));
  m_componentName = GetVarWithDefault("component_name", Variant(std::string()));
  m_target = GetVar("target");
  m_duration = GetVar("duration_ms");
  m_duration->GetUInt32();
  m_interpolation = &GetVarWithDefault("interpolation", Variant(uint32_t{0}))->GetUInt32();
  m_onFinish = &GetVarWithDefault("on_finish", Variant(uint32_t{INTERPOLATE_ON_FINISH_DELETE}))->GetUInt32();
  m_deleteAfterPlayCount = &GetVar("deleteAfterPlayCount")->GetUInt32();
  m_playCount = GetVar("playCount");
  m_playCount->GetUInt32();
  // "component_name" is read only when "var_name" changes, so it must be set first; each change of
  // "duration_ms" restarts the run.
  Connect(m_varName->ChangeSignal(), [this](Variant*) { BindVariable(); });
  Connect(m_duration->ChangeSignal(), [this](Variant*) { Start(); });
  ConnectToOwnerFunction<&InterpolateComponent::OnUpdate>("OnUpdate");
}

// A removed animation still leaves "set_value_on_finish" in the variable.
void InterpolateComponent::OnRemove() {
  ApplyValueOnFinish();
  EntityComponent::OnRemove();
}

void InterpolateComponent::BindVariable() {
  const std::string& varName = m_varName->GetText();
  const std::string& componentName = m_componentName->GetText();
  if (componentName.empty()) {
    m_var = GetParent()->GetVar(varName);
    m_varOwner = nullptr;
    return;
  }
  EntityComponent* component = GetParent()->FindComponent(componentName);
  if (component == nullptr) {
    ReportError("InterpolateComponent %s is unable to find component %s to set its var %s", GetName().c_str(),
                componentName.c_str(), varName.c_str());
    return;
  }
  m_var = component->GetVar(varName);
  m_varOwner = component;
  // The check stops an older connection from clearing a variable that a later binding took from
  // another component.
  Connect(*component->GetFunction("OnDelete"), [this, component](VariantList*) {
    if (m_varOwner == component) {
      m_var = nullptr;
      m_varOwner = nullptr;
    }
  });
}

uint32_t InterpolateComponent::Now() const {
  return AppTickMs(*m_timingSystem == 0 ? TIMER_SYSTEM : TIMER_GAME);
}

void InterpolateComponent::Start() {
  if (m_var == nullptr) {
    ReportError("Must set var_name before setting duration_ms, which starts the process");
    return;
  }
  // Zero duration ends the run and keeps OnUpdate from dividing by zero.
  if (m_duration->GetUInt32() == 0) {
    m_active = false;
    return;
  }
  m_startTime = Now();
  // A copy of the start value, which bounces return to and loops restart from.
  m_startValue.Replace(*m_var);
  m_active = true;
  m_playCount->SetUInt32(0);
}

void InterpolateComponent::ApplyValueOnFinish() {
  Variant* value = GetVariables().FindVar("set_value_on_finish");
  if (value != nullptr && m_var != nullptr) {
    m_var->Replace(*value);
  }
}

void InterpolateComponent::CountPlay() { m_playCount->SetUInt32(m_playCount->GetUInt32() + 1); }

void InterpolateComponent::RemoveSelf() {
  m_active = false;
  GetParent()->RemoveComponent(this, true);
}

void InterpolateComponent::OnUpdate(VariantList*) {
  if (m_var == nullptr || !m_active || !m_var->IsSet() || !m_target->IsSet()) {
    return;
  }
  const uint32_t now = Now();
  // The unsigned difference stays right across a tick wrap; start 1000, now 1500 and duration 2000
  // give 0.25.
  const float progress = static_cast<float>(now - m_startTime) / static_cast<float>(m_duration->GetUInt32());
  // While bouncing back, the start value and the target swap roles.
  Variant& from = m_forward ? m_startValue : *m_target;
  Variant& to = m_forward ? *m_target : m_startValue;
  const bool ended = progress >= 1;
  if (ended) {
    m_var->Replace(to);
    switch (*m_onFinish) {
      case INTERPOLATE_ON_FINISH_DELETE: RemoveSelf(); return;
      case INTERPOLATE_ON_FINISH_BOUNCE:
        m_forward = !m_forward;
        m_startTime = now;
        CountPlay();
        break;  // the next run starts next frame; the end value stands for this one
      // A loop jumps back to the start value at once.
      case INTERPOLATE_ON_FINISH_LOOP:
        m_startTime = now;
        m_var->Replace(m_startValue);
        CountPlay();
        return;
      // Stop writes the end value, then lets "set_value_on_finish" override it.
      case INTERPOLATE_ON_FINISH_STOP:
        m_active = false;
        ApplyValueOnFinish();
        return;
      default:
        ReportError("Unknown OnFinish type");
        CountPlay();
        return;
    }
  }
  const uint32_t deleteAfter = *m_deleteAfterPlayCount;
  // Checked after a bounce is counted: with 3 here, the third end removes the component.
  if (deleteAfter != 0 && m_playCount->GetUInt32() >= deleteAfter) {
    RemoveSelf();
    return;
  }
  // On an end frame the end value set above stands.
  if (!ended) {
    m_var->Interpolate(from, to, progress, *m_interpolation);
  }
}
