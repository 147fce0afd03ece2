/*
 * Binds the owner's position, size, colour, alpha, rotation and visibility variables once when
 * added, then on each OnRender draws the line from those live pointers, offset by the position
 * that the render call passes in.
 */
#include "components/UnderlineRenderComponent.h"

#include "core/Color.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ImmediateDraw.h"

void UnderlineRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  // Scale and alignment are only touched here; OnRender reads neither, so the line ignores both.
  owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  owner->GetVar("alignment")->GetUInt32();
  m_colorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  m_rotation = &owner->GetVar("rotation")->GetFloat();
  m_visible = &owner->GetVarWithDefault("visible", Variant(uint32_t{1}))->GetUInt32();
  ConnectToOwnerFunction<&UnderlineRenderComponent::OnRender>("OnRender");
}

void UnderlineRenderComponent::OnRender(VariantList* list) {
  // The negated test also skips a NaN alpha.
  if (*m_visible == 0 || !(*m_alpha > 0)) {
    return;
  }
  const PackedColor color = ModulateColor(*m_color, *m_colorMod, *m_alpha);
  // The first list entry is the offset passed with the render call. With offset (10, 20), pos2d
  // (5, 5) and size2d (100, 16), the corner is (15, 25) and the line runs at y 42 from x 15 to x
  // 115.
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  const float lineY = corner.y + m_size->y + 1;
  DrawLineSegment(color, corner.x, lineY, corner.x + m_size->x, lineY, 1, *m_rotation, corner);
}
