/*
 * Keeps a horizontal thumb and the component's "progress" in step. A change of "progress" moves
 * the thumb through PlaceThumb, and finger moves on the entity move the thumb through DragTo,
 * which writes "progress" back. The thumb's own touch start and end set m_dragging, and
 * IsClaimedByThumb lets only a finger held by the current thumb drag it. The lifetime watch makes
 * GetThumb report a dead thumb as absent.
 */
#include "components/SliderComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

void SliderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  // These calls only make sure the variables exist with their types and defaults; their results
  // are not kept.
  owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}));
  owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}));
  owner->GetVarWithDefault("alpha", Variant(1.0f));
  Entity* firstThumb = owner->GetVar("sliderButton")->GetEntity();
  m_progress = GetVar("progress");
  m_progress->GetFloat();
  // Adopted only after "progress" is bound, because PlaceThumb reads it.
  AdoptThumb(firstThumb);

  Connect(m_progress->ChangeSignal(), [this](Variant*) { PlaceThumb(); });
  Connect(GetVar("sliderButton")->ChangeSignal(), [this](Variant* thumb) { AdoptThumb(thumb->GetEntity()); });
  ConnectToOwnerFunction<&SliderComponent::OnInput>("OnInput");
}

void SliderComponent::AdoptThumb(Entity* thumb) {
  m_thumb = thumb;
  if (thumb == nullptr) {
    return;
  }
  m_thumbLife = thumb->GetLifetime().MakeWatch();
  Connect(*thumb->GetFunction("OnTouchStart"), [this](VariantList* list) { OnThumbTouch(list, true); });
  Connect(*thumb->GetFunction("OnTouchEnd"), [this](VariantList* list) { OnThumbTouch(list, false); });
  PlaceThumb();
}

Entity* SliderComponent::GetThumb() const { return m_thumbLife.IsOver() ? nullptr : m_thumb; }

void SliderComponent::PlaceThumb() {
  Entity* thumb = GetThumb();
  if (thumb == nullptr) {
    return;
  }
  Variant* position = thumb->GetVar("pos2d");
  position->SetVec2(Vec2(m_progress->GetFloat() * m_size->x, position->GetVec2().y));
}

void SliderComponent::OnThumbTouch(VariantList* list, bool dragging) {
  if (IsClaimedByThumb((*list)[2])) {
    m_dragging = dragging;
  }
}

void SliderComponent::OnInput(VariantList* list) {
  const Vec2 point = (*list)[1].GetVec2();
  switch ((*list)[0].GetInt32()) {
    // The press point is stored so the first move is measured from it.
    case GUI_MESSAGE_CLICK_START: m_lastPosition = point; break;
    case GUI_MESSAGE_CLICK_END:
      if (m_dragging && IsClaimedByThumb((*list)[2])) {
        DragTo(point);
      }
      break;
    case GUI_MESSAGE_CLICK_MOVE:
      if (IsClaimedByThumb((*list)[2])) {
        DragTo(point);
      }
      break;
    default: break;
  }
}

void SliderComponent::DragTo(const Vec2& point) {
  Entity* thumb = GetThumb();
  Variant* position = thumb->GetVar("pos2d");
  // The move is relative: e.g. thumb x 40, last finger x 100, new x 130, width 200 give x 70 and
  // progress 0.35.
  float x = position->GetVec2().x + (point.x - m_lastPosition.x);
  ClampInPlace(x, 0, m_size->x);
  position->SetVec2(Vec2(x, position->GetVec2().y));
  m_lastPosition = point;
  // A width of 0 gives progress 0 and avoids dividing by zero.
  m_progress->SetFloat(m_size->x > 0 ? x / m_size->x : 0.0f);
}

bool SliderComponent::IsClaimedByThumb(Variant& fingerItem) const {
  Entity* thumb = GetThumb();
  if (thumb == nullptr) {
    return false;
  }
  const TouchInputTrackInfo* touch =
      GetApp()->GetTouchInputTrackInfo(static_cast<int32_t>(fingerItem.GetUInt32()));
  // A finger counts only when it is handled and its handler is the current thumb.
  return touch->IsHandled() && touch->GetHandlingEntity() == thumb;
}
