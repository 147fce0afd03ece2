/*
 * Starts the render pass of its entity's subtree from the application's render signal.
 */
#include "components/FocusRenderComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "entity/Entity.h"

void FocusRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  // The 0 names the list item that receives each entity's accumulated corner.
  Connect(GetApp()->RenderSignal(), [owner](VariantList* arguments) {
    CallFunctionRecursivelyWithUpdatedVar(owner, "OnRender", arguments, "pos2d", 0, DELIVERY_ADD_ALIGNED);
  });
}
