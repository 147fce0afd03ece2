#pragma once

#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class VariantList;

// "RenderScissor": clips the drawing of its entity and the entity's subtree to the entity's box,
// "pos2d" .. "pos2d" + "size2d" from the parent's corner (its "alignment" does not move the
// clip). It hooks "FilterOnRender" (flush the batcher, push the clip) and "PostOnRender" (flush,
// pop). The part of the box off the screen is cut away first; a box wholly off the screen clips
// everything.
class RenderScissorComponent : public EntityComponent {
public:
  RenderScissorComponent() : EntityComponent("RenderScissor") {}

  void OnAdd(Entity* owner) override;
  void OnRemove() override;

private:
  void OnFilterRender(VariantList* list);
  void OnPostRender(VariantList* list);

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
};
