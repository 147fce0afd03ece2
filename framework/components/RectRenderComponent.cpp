/*
 * Fills, outlines or bevels its entity's rectangle, or stretches a nine-slice border image over
 * it. OnAdd binds the entity's position, size and colours along with the component's "borderColor"
 * and "visualStyle". A change of "bmpBorderFileName" loads the border image, which OnRender then
 * draws in place of the plain drawing.
 */
#include "components/RectRenderComponent.h"

#include "app/BaseApp.h"
#include "core/Color.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/NineSliceBox.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ResourceManager.h"
#include "graphics/SurfaceAnim.h"

namespace {

enum RectStyle : uint32_t {
  RECT_STYLE_FILLED = 0,
  RECT_STYLE_BEVELLED = 1,
  RECT_STYLE_OUTLINE_ONLY = 2,
  // Also without fill for a nine-slice image.
  RECT_STYLE_NO_FILL = 3,
};

constexpr double kMinimumAlpha = 0.01;
// Its alpha byte is zero, so by default no outline is drawn.
constexpr PackedColor kNoBorder = 0xFFFFFF00;
constexpr PackedColor kBevelShadow = 0x000000FF;
constexpr PackedColor kBevelLight = 0xFFFFFFFF;
constexpr float kBevelBlend = 0.4f;

bool IsTransparent(PackedColor color) { return (color & 0xFF) == 0; }

}  // namespace

void RectRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  owner->GetVar("rotation")->GetFloat();
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_colorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  owner->GetVar("alignment")->GetUInt32();
  m_borderColor = &GetVarWithDefault("borderColor", Variant(uint32_t{kNoBorder}))->GetUInt32();
  m_visualStyle = &GetVarWithDefault("visualStyle", Variant(uint32_t{RECT_STYLE_FILLED}))->GetUInt32();
  GetVarWithDefault("m_pBmpBorderFileName", Variant(std::string()));
  Connect(GetVar("bmpBorderFileName")->ChangeSignal(), [this](Variant* fileName) { LoadBorder(fileName); });
  ConnectToOwnerFunction<&RectRenderComponent::OnRender>("OnRender");
}

void RectRenderComponent::LoadBorder(Variant* fileName) {
  const std::string& name = fileName->GetText();
  // An empty name clears the border image, which returns OnRender to plain drawing.
  m_border = name.empty() ? nullptr : AppResourceManager()->GetSurfaceResourceAnim(name, true);
  // The image is shared: one cut before keeps its grid.
  if (m_border != nullptr && m_border->GetColumns() == 1) {
    m_border->SetFrameGrid(3, 3);
  }
}

void RectRenderComponent::OnRender(VariantList* list) {
  const double alpha = *m_alpha;
  if (!(alpha > kMinimumAlpha)) {
    return;
  }
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  const Rect box(corner.x, corner.y, corner.x + m_size->x, corner.y + m_size->y);
  const PackedColor fill = ModulateColor(*m_color, *m_colorMod, *m_alpha);
  // A fully transparent fill also suppresses the border and the bevel.
  if (IsTransparent(fill)) {
    return;
  }
  FlushGlobalBatcher();
  const uint32_t style = *m_visualStyle;
  if (m_border != nullptr) {
    // The nine-slice frame keeps the border colour's RGB and takes its alpha from the entity's:
    // alpha 0.5 gives 127.
    const PackedColor frame = (*m_borderColor & 0xFFFFFF00) | (static_cast<uint32_t>(*m_alpha * 255) & 0xFF);
    DrawNineSliceBox(box, fill, *m_border, frame, true, style == RECT_STYLE_NO_FILL);
    return;
  }
  // The outline-only and no-fill styles skip the fill but can still get the outline.
  if (style != RECT_STYLE_OUTLINE_ONLY && style != RECT_STYLE_NO_FILL) {
    FillRect(box, fill);
  }
  // The 1-pixel outline uses borderColor as set, without the entity's colorMod or alpha.
  if (!IsTransparent(*m_borderColor)) {
    OutlineRect(box, *m_borderColor, 1);
  }
  if (style == RECT_STYLE_BEVELLED) {
    // The bevel shades the bottom and right edges 40% toward black and lights the left and top
    // edges 40% toward white, drawn over the outline.
    const PackedColor shadow = LerpColor(fill, kBevelShadow, kBevelBlend);
    const PackedColor light = LerpColor(fill, kBevelLight, kBevelBlend);
    DrawLineSegment(shadow, box.left, box.bottom, box.right, box.bottom);
    DrawLineSegment(shadow, box.right, box.top, box.right, box.bottom);
    DrawLineSegment(light, box.left, box.top, box.left, box.bottom);
    DrawLineSegment(light, box.left, box.top, box.right, box.top);
  }
}
