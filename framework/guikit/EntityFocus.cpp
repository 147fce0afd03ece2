/*
 * Attaches the focus update, render and input components to an entity, at once or after separate
 * delays, and removes them. Delayed set-ups go through a per-entity function, connected on first
 * use, that the message manager calls when due with the group and the link flag. That function
 * adds only what the entity and its ancestors still lack, and immediate set-ups check the same
 * way, so repeated or overlapping set-ups do not add a component twice.
 */
#include "guikit/EntityFocus.h"

#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityFactory.h"

namespace {

// The entity's function that a delayed set-up calls when it is due: item 0 the group
// (kUpdateAndRender or kInput), item 1 the link-move-messages flag.
const char kAddDueFocusFunction[] = "AddDueFocusComponents";
constexpr uint32_t kUpdateAndRender = 0;
constexpr uint32_t kInput = 1;

bool HasFocusComponent(Entity* entity, const char* name) {
  // Passing true widens the search to ancestors, so a focus component higher up counts as present.
  return entity->FindComponent(name, true) != nullptr;
}

void AddMissingUpdateAndRender(Entity* entity) {
  if (!HasFocusComponent(entity, "FocusUpdate")) {
    entity->AddComponent(new FocusUpdateComponent());
  }
  if (!HasFocusComponent(entity, "FocusRender")) {
    entity->AddComponent(new FocusRenderComponent());
  }
}

void AddMissingInput(Entity* entity, bool linkMoveMessages) {
  if (HasFocusComponent(entity, "FocusInput")) {
    return;
  }
  EntityComponent* input = entity->AddComponent(new FocusInputComponent());
  // Only a newly added input component is linked; an existing one is left as it is.
  if (linkMoveMessages) {
    VariantList none;
    (*input->GetFunction("LinkMoveMessages"))(&none);
  }
}

void QueueFocusGroup(Entity* entity, uint32_t group, bool linkMoveMessages, uint32_t delayMs) {
  const NameKey function(kAddDueFocusFunction);
  // The dispatching function is connected once per entity and reused by later set-ups, so each
  // queued call runs the handler a single time.
  if (entity->GetVariables().FindFunction(function) == nullptr) {
    entity->GetFunction(function)->connect([entity](VariantList* list) {
      // Each due call checks presence again, so a component added in the meantime is not added a
      // second time.
      if (list->Get(0).GetUInt32() == kUpdateAndRender) {
        AddMissingUpdateAndRender(entity);
      } else {
        AddMissingInput(entity, list->Get(1).GetUInt32() != 0);
      }
    });
  }
  VariantList arguments = MakeVariantList2(Variant(group), Variant(uint32_t{linkMoveMessages ? 1u : 0u}));
  GetMessageManager()->QueueCallEntityFunction(entity, delayMs, kAddDueFocusFunction, &arguments,
                                               ResolveTiming(kDefaultTiming));
}

}  // namespace

void EnsureFocusComponents(Entity* entity, bool linkMoveMessages, uint32_t inputDelayMs,
                           uint32_t updateAndRenderDelayMs) {
  if (updateAndRenderDelayMs == 0) {
    AddMissingUpdateAndRender(entity);
  } else if (!HasFocusComponent(entity, "FocusUpdate") || !HasFocusComponent(entity, "FocusRender")) {
    QueueFocusGroup(entity, kUpdateAndRender, false, updateAndRenderDelayMs);
  }
  if (inputDelayMs == 0) {
    AddMissingInput(entity, linkMoveMessages);
  } else if (!HasFocusComponent(entity, "FocusInput")) {
    QueueFocusGroup(entity, kInput, linkMoveMessages, inputDelayMs);
  }
}

void RemoveFocusComponents(Entity* entity) {
  entity->DeleteComponentByName("FocusInput");
  entity->DeleteComponentByName("FocusRender");
  entity->DeleteComponentByName("FocusUpdate");
}

void RemoveFocusInputComponent(Entity* entity) { entity->DeleteComponentByName("FocusInput"); }
