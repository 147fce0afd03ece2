/*
 * Relays the application's update tick into its entity's subtree, like the render relay but with
 * no position item changed.
 */
#include "components/FocusUpdateComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "entity/Entity.h"

void FocusUpdateComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  Connect(GetApp()->UpdateSignal(),
          [owner](VariantList* arguments) { owner->CallFunctionRecursively("OnUpdate", arguments); });
}
