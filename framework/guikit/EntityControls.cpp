/*
 * Switches entity controls on and off and injects synthetic pointer input. Enabling and disabling
 * find an entity's controls (button, arcade touch handler, virtual key emitter), then write
 * "disabled" directly, or through the message manager when a delay is given, optionally walking
 * the subtree. Synthetic input reuses the application's fake touch slot. Its tracking record is
 * reset to an unclaimed press at the target position right before each "OnInput" call, either at
 * once or by a queued static call ordered ahead of the queued entity call.
 */
#include "guikit/EntityControls.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityComponent.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

namespace {

// The values written to each control's "disabled".
constexpr uint32_t kEnabled = 0;
constexpr uint32_t kDisabled = 1;

// The first "Button2D" wins; "TouchDrag" stands in only when there is none.
EntityComponent* FindButtonComponent(Entity* entity) {
  EntityComponent* button = entity->FindComponent("Button2D");
  return button != nullptr ? button : entity->FindComponent("TouchDrag");
}

// At once without a delay, else queued for after it.
void SetDisabled(EntityComponent* component, uint32_t value, uint32_t delayMs, int32_t timing) {
  if (component == nullptr) {
    return;
  }
  if (delayMs == 0) {
    component->GetVar("disabled")->SetUInt32(value);
  } else {
    GetMessageManager()->QueueSetComponentVariable(component, delayMs, "disabled", Variant(value), timing);
  }
}

// Each of the three controls is looked up separately, and SetDisabled skips a missing one.
void SetControlsDisabled(Entity* entity, uint32_t value, uint32_t delayMs, int32_t timing) {
  SetDisabled(FindButtonComponent(entity), value, delayMs, timing);
  SetDisabled(entity->FindComponent("TouchHandlerArcade"), value, delayMs, timing);
  SetDisabled(entity->FindComponent("EmitVirtualKey"), value, delayMs, timing);
}

// Once recursive is set at the top, every descendant is visited depth first with the same value
// and delay.
void SetControlsDisabledRecursive(Entity* entity, bool recursive, uint32_t value, uint32_t delayMs,
                                  int32_t timing) {
  SetControlsDisabled(entity, value, delayMs, timing);
  if (recursive) {
    for (Entity* child : entity->GetChildren()) {
      SetControlsDisabledRecursive(child, true, value, delayMs, timing);
    }
  }
}

// The lookup starts at the root. The change happens at once, so the timing passed along is never
// used.
Entity* SetNamedEntityControlsDisabled(const std::string& name, Entity* root, uint32_t value) {
  Entity* entity = root != nullptr ? root->FindEntity(name) : nullptr;
  if (entity != nullptr) {
    SetControlsDisabled(entity, value, 0, TIMER_SYSTEM);
  }
  return entity;
}

EntityComponent* SetNamedComponentDisabled(Entity* entity, const std::string& componentName, uint32_t value,
                                           uint32_t delayMs) {
  EntityComponent* component = entity != nullptr ? entity->FindComponent(componentName) : nullptr;
  // Delayed changes use the game tick while it runs, else the system tick.
  SetDisabled(component, value, delayMs, static_cast<int32_t>(AppGameTickRunning()));
  return component;
}

// The synthetic touch as a real press leaves it: down at the position, taken by no one.
void ResetFakeTouch(const Vec2& position) {
  // The synthetic finger has its own tracking slot. Clearing its handled mark lets a component
  // claim the coming input again.
  TouchInputTrackInfo* touch = GetApp()->GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex);
  touch->MarkHandled(false, nullptr);
  touch->SetDown(true);
  touch->SetPosition(position);
}

// A queued reset: [1] the position.
void ResetFakeTouchFromList(VariantList* list) { ResetFakeTouch((*list)[1].GetVec2()); }

}  // namespace

void EnableAllButtonsEntity(Entity* entity, bool recursive, uint32_t delayMs, uint32_t timing) {
  // Only enabling reports a null entity; disabling ignores one silently.
  if (entity == nullptr) {
    ReportError("EnableAllButtonsEntity() nullptr == pEnt");
    return;
  }
  SetControlsDisabledRecursive(entity, recursive, kEnabled, delayMs, static_cast<int32_t>(timing));
}

void DisableAllButtonsEntity(Entity* entity, bool recursive) {
  if (entity != nullptr) {
    SetControlsDisabledRecursive(entity, recursive, kDisabled, 0, TIMER_SYSTEM);
  }
}

Entity* EnableButtonsOfNamedEntity(const std::string& name, Entity* root) {
  return SetNamedEntityControlsDisabled(name, root, kEnabled);
}

Entity* DisableButtonsOfNamedEntity(const std::string& name, Entity* root) {
  return SetNamedEntityControlsDisabled(name, root, kDisabled);
}

EntityComponent* EnableNamedComponent(Entity* entity, const std::string& componentName, uint32_t delayMs) {
  return SetNamedComponentDisabled(entity, componentName, kEnabled, delayMs);
}

EntityComponent* DisableNamedComponent(Entity* entity, const std::string& componentName, uint32_t delayMs) {
  return SetNamedComponentDisabled(entity, componentName, kDisabled, delayMs);
}

// The entity must be non-null. Every component gets the value, not just controls.
void SetComponentsDisabledRecursive(Entity* entity, bool disabled) {
  for (EntityComponent* component : entity->GetComponents()) {
    component->GetVar("disabled")->SetUInt32(disabled ? kDisabled : kEnabled);
  }
  for (Entity* child : entity->GetChildren()) {
    SetComponentsDisabledRecursive(child, disabled);
  }
}

bool IsButtonDisabled(Entity* entity) {
  EntityComponent* button = FindButtonComponent(entity);
  // A button with no "disabled" variable counts as enabled.
  return button != nullptr && button->GetVarWithDefault("disabled", Variant(kEnabled))->GetUInt32() != 0;
}

void SendFakeInputToEntity(Entity* entity, int32_t kind, const Vec2& position, uint32_t delayMs) {
  // Item 0 is the kind, 1 the position and 2 the synthetic finger index, the layout that
  // ResetFakeTouchFromList and "OnInput" read.
  VariantList list;
  list[0].SetInt32(kind);
  list[1].SetVec2(position);
  list[2].SetUInt32(static_cast<uint32_t>(BaseApp::kFakeTouchIndex));
  // Without a delay, the whole subtree gets the input at once.
  if (delayMs == 0) {
    ResetFakeTouch(position);
    entity->CallFunctionRecursively("OnInput", &list);
    return;
  }
  // Queued first, so it runs right before the call that is due at the same tick.
  const int32_t timing = static_cast<int32_t>(AppGameTickRunning());
  GetMessageManager()->QueueCallStaticFunction(&ResetFakeTouchFromList, delayMs, &list, timing);
  GetMessageManager()->QueueCallEntityFunction(entity, delayMs, "OnInput", &list, timing);
}

void FakeClickEntity(Entity* entity, uint32_t delayMs) {
  // An entity with no "pos2d" is clicked at (0, 0). The press is sent before the release; with a
  // delay, both are queued for the same moment, each with its own reset ahead of it.
  const Vec2 position = entity->GetVarWithDefault("pos2d", Variant(Vec2(0, 0)))->GetVec2();
  SendFakeInputToEntity(entity, GUI_MESSAGE_CLICK_START, position, delayMs);
  SendFakeInputToEntity(entity, GUI_MESSAGE_CLICK_END, position, delayMs);
}
