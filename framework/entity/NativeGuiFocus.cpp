#include "entity/NativeGuiFocus.h"

#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

Entity* g_focus = nullptr;
// Whether g_focus still lives: a destroyed entity is never handed out or called.
Lifetime::Watch g_focusWatch;

}  // namespace

Entity* GetNativeGUIFocusEntity() { return g_focusWatch.IsOver() ? nullptr : g_focus; }

void SetNativeGUIFocusEntity(Entity* entity, bool notifyPrevious) {
  Entity* previous = GetNativeGUIFocusEntity();
  if (entity == previous) {
    return;
  }
  if (notifyPrevious && entity != nullptr && previous != nullptr) {
    VariantList noArguments;
    previous->GetVariables().CallFunctionIfPresent("OnLosingNativeGUIFocus", &noArguments);
  }
  g_focus = entity;
  g_focusWatch = entity != nullptr ? entity->GetLifetime().MakeWatch() : Lifetime::Watch();
}
