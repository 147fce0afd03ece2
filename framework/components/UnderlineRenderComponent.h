#pragma once

#include <cstdint>

#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class VariantList;

// "UnderlineRender": a one-pixel line one pixel below its entity's box, as long as the box is
// wide, in ModulateColor("color", "colorMod", "alpha"), turned with the entity's "rotation" about
// the box's upper-left corner. Nothing while the entity is hidden ("visible" 0) or at "alpha" 0.
class UnderlineRenderComponent : public EntityComponent {
public:
  UnderlineRenderComponent() : EntityComponent("UnderlineRender") {}

  void OnAdd(Entity* owner) override;

private:
  void OnRender(VariantList* list);

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  float* m_rotation = nullptr;
  uint32_t* m_visible = nullptr;
};
