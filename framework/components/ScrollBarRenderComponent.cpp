/*
 * Draws a scroll thumb for its parent's scroll area and hands presses on the bar to the area's
 * scroll component. OnAdd binds the parent's variables and hooks, then picks where the range and
 * fraction come from: the parent's "Scroll" component if it has one, else the parent. On each
 * parent render, Render checks the fade and the pieces and computes the content ratio. It then
 * sizes the thumb and slides it along the window by the fraction. It draws two caps with a filled
 * middle and writes the touch rectangle back into a bar entity named "ScrollBar".
 */
#include "components/ScrollBarRenderComponent.h"

#include <algorithm>
#include <cmath>

#include "app/BaseApp.h"
#include "components/ScrollComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityLayout.h"
#include "guikit/Scroll.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kPiecesFile[] = "interface/scroll_bar_caps.mvtex";
constexpr float kRestingAlpha = 0.3f;
constexpr float kTouchedAlpha = 0.6f;
constexpr uint32_t kFadeInMs = 100;
constexpr uint32_t kFadeOutMs = 1000;
// At this alpha and below the bar is not drawn.
constexpr double kHiddenAlpha = 0.07;
constexpr uint32_t kDefaultColor = 0x82BCE0FF;
// Gap kept from the screen's right edge by a bar that would fall off it (1024-wide layout); the
// bar's own width is not scaled.
constexpr float kScreenEdgeGap = 8;

}  // namespace

void ScrollBarRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  Entity* parent = owner->GetParent();
  // Without a parent nothing is bound or hooked.
  if (parent == nullptr) {
    ReportError("ScrollBarRenderComponent: the bar entity has no parent");
    return;
  }
  m_parentPosition = &parent->GetVar("pos2d")->GetVec2();
  m_parentSize = &parent->GetVar("size2d")->GetVec2();
  parent->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_alpha = &parent->GetVarWithDefault("alpha", Variant(kRestingAlpha))->GetFloat();
  m_color = &parent->GetVarWithDefault("color", Variant(kDefaultColor))->GetUInt32();
  m_colorMod = &parent->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();

  Connect(*parent->GetFunction("OnRender"), [this](VariantList* list) { Render(list); });
  // Fades the parent's alpha, the value PrepareFrame tests, to 0.6 over 100 ms, and back to 0.3
  // over 1000 ms when the pointer leaves.
  Connect(*parent->GetFunction("OnOverStart"),
          [parent](VariantList*) { FadeEntityTo(parent, false, kTouchedAlpha, kFadeInMs, 0, false); });
  Connect(*parent->GetFunction("OnOverEnd"),
          [parent](VariantList*) { FadeEntityTo(parent, false, kRestingAlpha, kFadeOutMs, 0, false); });
  ConnectToOwnerFunction<&ScrollBarRenderComponent::OnBarInput>("OnInput");
  Variant* fileName = GetVar("fileName");
  Connect(fileName->ChangeSignal(), [this](Variant* name) { LoadPieces(name); });
  // Set after the handler is connected so that the change reaches LoadPieces.
  fileName->SetText(kPiecesFile);

  EntityComponent* scroll = parent->FindComponent("Scroll");
  m_attachedToScroll = scroll != nullptr;
  VariantDB& source = m_attachedToScroll ? scroll->GetVariables() : parent->GetVariables();
  m_bounds = &source.VarByName("boundsRect")->GetRect();
  // Read as found: the fraction stays unset until the scroll area first moves.
  m_progress = source.VarByName("progress2d");
  m_parentIsScroll = dynamic_cast<Scroll*>(parent) != nullptr;
  // Recuts the loaded pieces into this bar's own grid, replacing the 1 x 2 grid that LoadPieces
  // set.
  if (m_pieces != nullptr) {
    m_pieces->SetFrameGridFromPair(m_frameGrid);
  }
}

void ScrollBarRenderComponent::LoadPieces(Variant* fileName) {
  m_pieces = AppResourceManager()->GetSurfaceResourceAnim(fileName->GetText(), true);
  if (m_pieces == nullptr) {
    LogMessage("ScrollBarRenderComponent: Can't load scroll bar pieces");
    return;
  }
  // One column of two frames: frame 0 is the top cap and frame 1 the bottom cap.
  m_pieces->SetFrameGrid(1, 2);
}

void ScrollBarRenderComponent::OnBarInput(VariantList* list) {
  // The bar's parent is the scroll area whose component takes the drag.
  Entity* parent = GetParent()->GetParent();
  auto* scroll = dynamic_cast<ScrollComponent*>(parent->FindComponent("Scroll"));
  if (scroll == nullptr) {
    return;
  }
  // The bar's input arrives in the box of the scroll area.
  m_pointer = (*list)[1].GetVec2();
  // Made absolute, the coordinates UpdateVerticalBarDrag compares between events.
  AccumulateScreenPos(parent, m_pointer);
  UpdateDrag(list, scroll);
}

void ScrollBarRenderComponent::UpdateDrag(VariantList* list, ScrollComponent* scroll) {
  // A negative kind becomes a large unsigned value, which UpdateVerticalBarDrag ignores.
  scroll->UpdateVerticalBarDrag(static_cast<uint32_t>((*list)[0].GetInt32()), m_pointer);
}

bool ScrollBarRenderComponent::PrepareFrame() {
  // The negated comparison also hides a NaN alpha.
  if (!(static_cast<double>(*m_alpha) > kHiddenAlpha) || m_pieces == nullptr) {
    return false;
  }
  m_drawColor = ModulateColor(*m_color, *m_colorMod, *m_alpha);
  // The pieces are shared by both bars, so the grid is set again every frame before drawing.
  m_pieces->SetFrameGridFromPair(m_frameGrid);
  return true;
}

float ScrollBarRenderComponent::ContentRatio(float range, float view) const {
  // Range 400 and view 300 give (400 + 300) / 300 ≈ 2.33, so a thumb is drawn. A parent without a
  // scroll component, with range 250 and view 300, returns 0 because 301 > 250.
  if (!m_attachedToScroll && view + 1 > range) {
    return 0;
  }
  return (range + view) / view;
}

Vec2 ScrollBarRenderComponent::GetProgress() const {
  return m_progress->GetKind() == VARIANT_VEC2 ? m_progress->GetVec2() : Vec2();
}

bool ScrollBarRenderComponent::UsesScrollWidth() const {
  // Looked up at each frame, so that a game can show the bar of an area built without it (the
  // kit's scrolling text box).
  Variant* useScrollWidth =
      m_parentIsScroll ? GetParent()->GetParent()->GetVariables().FindVar("useScrollWidth") : nullptr;
  return useScrollWidth != nullptr && useScrollWidth->GetKind() == VARIANT_UINT32 &&
         useScrollWidth->GetUInt32() == 1;
}

float ScrollBarRenderComponent::GetContentRatio() const {
  // The range is the height of "boundsRect", which is how much taller the content is than the
  // window; the view is the window's height.
  return ContentRatio(m_bounds->bottom - m_bounds->top, m_parentSize->y);
}

void ScrollBarRenderComponent::Render(VariantList* list) {
  if (!PrepareFrame()) {
    return;
  }
  const float ratio = GetContentRatio();
  // The negated test also skips a ratio of 0 or NaN; 1 or below means everything fits.
  if (!(ratio > 1)) {
    return;
  }
  const float capHeight = m_pieces->GetFrameHeight();
  const float width = m_pieces->GetFrameWidth();
  const float windowHeight = m_parentSize->y;
  // The thumb gets the window's share but is never shorter than two caps: a window of 300 at ratio
  // 2.33 gives about 129, and caps of 20 keep it at least 40.
  const float length = std::max(windowHeight / ratio, 2 * capHeight);
  const Vec2 corner = (*list)[0].GetVec2() + *m_parentPosition;
  float x = corner.x + m_parentSize->x - (UsesScrollWidth() ? 2 * width : 0);
  // A thumb starting at or past the screen's right edge is pulled back by the scaled gap plus its
  // width.
  if (x >= GetScreenWidthF()) {
    x -= ScaleXFrom1024(kScreenEdgeGap) + width;
  }
  float progress = GetProgress().y;
  if (m_bottomAnchored) {
    // Mirrors the fraction: 0.25 becomes 0.75, and 0 puts the thumb at the bottom.
    progress = std::clamp(1 - std::fabs(progress), 0.0f, 1.0f);
  }
  // Slides the thumb over the free length: a window of 300, a length of 129 and a fraction of 0.5
  // put it 85.5 below the corner.
  const float y = corner.y + (windowHeight - length) * progress;
  const float middleLength = length - 2 * capHeight;
  // The bottom cap starts after the top cap and the middle, and the middle is filled between the
  // two caps.
  m_pieces->DrawFrame(x, y, 0, 0, m_drawColor, 0, Vec2());
  m_pieces->DrawFrame(x, y + capHeight + middleLength, 0, 1, m_drawColor, 0, Vec2());
  FillRect(Rect(x, y + capHeight, x + width, y + capHeight + middleLength), m_drawColor);
  // The touch rectangle reaches a cap's height above the thumb's top and below its bottom.
  m_barRect = Rect(x, y - capHeight, x + width, y + length + capHeight);

  Entity* bar = GetParent();
  if (bar->GetName() == "ScrollBar") {
    bar->GetVar("pos2d")->SetVec2(Vec2(x, y + capHeight));
    bar->GetVar("size2d")->SetVec2(Vec2(width, m_barRect.GetHeight()));
    bar->GetVar("clipRect")->SetRect(m_barRect);
  }
}
