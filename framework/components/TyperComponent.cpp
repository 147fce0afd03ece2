#include "components/TyperComponent.h"

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"
#include "runtime/LogMessage.h"

namespace {

constexpr uint32_t kDefaultSpeedMs = 350;
constexpr uint32_t kModeRestart = 1;

}  // namespace

void TyperComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_text = &GetVarWithDefault("text", Variant(std::string("...")))->GetText();
  m_mode = &GetVarWithDefault("mode", Variant(kModeRestart))->GetUInt32();
  m_speedMs = &GetVarWithDefault("speedMS", Variant(kDefaultSpeedMs))->GetUInt32();
  m_paused = &GetVar("paused")->GetUInt32();
  m_nextTick = AppTickMs(TIMER_SYSTEM);
  ConnectToOwnerFunction<&TyperComponent::OnUpdate>("OnUpdate");
}

Variant* TyperComponent::FindLabelText() {
  EntityComponent* label = GetParent()->FindComponent("TextRender");
  if (label == nullptr) {
    label = GetParent()->FindComponent("TextBoxRender");
  }
  return label != nullptr ? label->GetVar("text") : nullptr;
}

void TyperComponent::OnUpdate(VariantList*) {
  const uint32_t now = AppTickMs(TIMER_SYSTEM);
  if (*m_paused != 0 && !m_started) {
    // A delayed start: the time waited is no typing owed, so the clock starts when it does.
    m_nextTick = now;
    return;
  }
  if (*m_paused != 0 || !(m_nextTick < now)) {
    return;
  }
  m_started = true;
  const int64_t speed = *m_speedMs;
  m_timeOwed += speed + (now - m_nextTick);
  m_nextTick = now + *m_speedMs;
  if (m_text->empty()) {
    m_timeOwed = 0;  // nothing to type, so nothing owed
    return;
  }
  while (m_timeOwed >= speed) {
    m_timeOwed -= speed;
    if (m_typed >= m_text->size()) {
      if (*m_mode == kModeRestart) {
        Restart();
      } else {
        GetParent()->RemoveComponent(this, true);  // deletes this: touch nothing of it afterwards
      }
      return;
    }
    Variant* label = FindLabelText();
    if (label == nullptr) {
      LogMessage("Typer requires a TextRender or TextBoxRender to work...");
      return;
    }
    label->SetText(label->GetText() + (*m_text)[m_typed]);
    ++m_typed;
  }
}

void TyperComponent::Restart() {
  if (Variant* label = FindLabelText()) {
    std::string text = label->GetText();
    // A label that was changed meanwhile may hold fewer bytes than were typed.
    text.resize(text.size() >= m_typed ? text.size() - m_typed : 0);
    label->SetText(text);
    m_timeOwed = 0;
  }
  m_typed = 0;
}
