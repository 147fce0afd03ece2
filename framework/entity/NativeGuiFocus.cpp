#include "entity/NativeGuiFocus.h"

#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

// Cleared when the entity's destruction ends, so it never names a dead entity.
Entity* g_focus = nullptr;
// Over from the start of g_focus's destruction: a dying entity is never handed out or called.
Lifetime::Watch g_focusWatch;

}  // namespace

Entity* GetNativeGUIFocusEntity() { return g_focusWatch.IsOver() ? nullptr : g_focus; }

bool IsNativeGUIFocusEntity(const Entity* entity) { return entity != nullptr && entity == g_focus; }

void SetNativeGUIFocusEntity(Entity* entity, bool notifyPrevious) {
  if (entity == g_focus) {
    return;
  }
  Entity* previous = GetNativeGUIFocusEntity();
  if (notifyPrevious && entity != nullptr && previous != nullptr) {
    VariantList noArguments;
    previous->GetVariables().CallFunctionIfPresent("OnLosingNativeGUIFocus", &noArguments);
  }
  g_focus = entity;
  g_focusWatch = entity != nullptr ? entity->GetLifetime().MakeWatch() : Lifetime::Watch();
}

void ForgetNativeGUIFocusEntity(const Entity* entity) {
  if (IsNativeGUIFocusEntity(entity)) {
    g_focus = nullptr;
    g_focusWatch = Lifetime::Watch();
  }
}
