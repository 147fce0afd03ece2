/*
 * Makes its entity a button. Touches, pointer-over events, a hot key or a "PerformClick" call all
 * end in PerformClick. It throttles clicks by "repeatDelayMS", plays the click sound and queues
 * "OnButtonSelected" on the entity 1 ms later. The button style decides whether a touch clicks on
 * press or on release, and m_pressed remembers a press that began here. The visual style dims or
 * shrinks the entity while a pointer is over it; SaveVisual records the look before each change,
 * and RestoreSavedLook puts it back.
 */
#include "components/Button2DComponent.h"

#include <string>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "audio/AudioManager.h"
#include "components/TouchHandlerComponent.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityControls.h"
#include "runtime/AppClock.h"

namespace {

// Read when each button is added, so changing it later leaves existing buttons as they are.
uint32_t g_defaultButtonStyle = BUTTON_STYLE_CLICK_ON_PRESS;

constexpr uint32_t kClickSelectedDelayMs = 1;

// These styles click on touch start and claim the touch; the others wait for the touch to end.
bool ClaimsTheTouch(uint32_t buttonStyle) {
  return buttonStyle == BUTTON_STYLE_CLICK_ON_PRESS || buttonStyle == BUTTON_STYLE_CLICK_ON_PRESS_HELD;
}

}  // namespace

void SetGlobalButtonStyleDefault(uint32_t style) { g_defaultButtonStyle = style; }

uint32_t GetGlobalButtonStyleDefault() { return g_defaultButtonStyle; }

// Passing 0 unregisters the hot key, so the registry keeps no callback to this object.
Button2DComponent::~Button2DComponent() { AssignHotKey(0); }

void Button2DComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_clickSound = GetVarWithDefault("onClickAudioFile", Variant("audio/click.wav"));
  m_disabled = &GetVarWithDefault("disabled", Variant(uint32_t{0}))->GetUInt32();
  m_repeatDelayMs = &GetVarWithDefault("repeatDelayMS", Variant(uint32_t{250}))->GetUInt32();
  Variant* visualStyle = GetVarWithDefault("visualStyle", Variant(uint32_t{BUTTON_VISUAL_DIM}));
  m_visualStyle = &visualStyle->GetUInt32();
  m_buttonStyle = &GetVarWithDefault("buttonStyle", Variant(g_defaultButtonStyle))->GetUInt32();
  m_fileName = GetVarWithDefault("fileName", Variant(std::string()));
  m_overFileName = GetVarWithDefault("overFileName", Variant(std::string()));

  m_touchOver = &owner->GetVar("touchOver")->GetUInt32();
  m_alpha = owner->GetVarWithDefault("alpha", Variant(1.0f));
  m_scale = owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_touchPadding = owner->GetVarWithDefault("touchPadding", Variant(Rect(0, 0, 0, 0)));
  m_visible = &owner->GetVarWithDefault("visible", Variant(uint32_t{1}))->GetUInt32();
  m_scaleDownValue = &owner->GetVarWithDefault("scaleDownValue", Variant(0.9f))->GetFloat();
  m_cancelDistance = &owner->GetVarWithDefault("checkMoveDistanceBeforeRelease", Variant(0.0f))->GetFloat();
  // What a click restores before any pointer came over the button.
  m_savedAlpha = m_alpha->GetFloat();
  m_savedScale = m_scale->GetVec2();
  m_savedPadding = m_touchPadding->GetRect();

  Connect(m_fileName->ChangeSignal(), [this](Variant*) { RefreshImage(); });
  Connect(m_overFileName->ChangeSignal(), [this](Variant*) { RefreshImage(); });
  Connect(visualStyle->ChangeSignal(), [this](Variant*) { OnVisualStyleChanged(); });
  ConnectToOwnerFunction("PerformClick", [this](VariantList* list) { PerformClick(list); });
  ConnectToOwnerFunction<&Button2DComponent::OnTouchStart>("OnTouchStart");
  ConnectToOwnerFunction<&Button2DComponent::OnTouchEnd>("OnTouchEnd");
  ConnectToOwnerFunction<&Button2DComponent::OnOverStart>("OnOverStart");
  ConnectToOwnerFunction<&Button2DComponent::OnOverMove>("OnOverMove");
  ConnectToOwnerFunction<&Button2DComponent::OnOverEnd>("OnOverEnd");
}

// The old registration is removed before the new one is made; 0 means no hot key.
void Button2DComponent::AssignHotKey(int32_t keyCode) {
  ButtonCallbackRegistry& registry = ButtonCallbackRegistry::Instance();
  if (m_hotKey != 0) {
    registry.Unregister(m_hotKeyHandle);
  }
  m_hotKey = keyCode;
  if (keyCode != 0) {
    m_hotKeyHandle =
        registry.Register(keyCode, [this](const ButtonState& state) { OnKeyButtonState(state); });
  }
}

void Button2DComponent::OnKeyButtonState(const ButtonState& state) {
  // Only state 1 clicks, at the parent's "pos2d".
  if (state.state != 1 || GetParent() == nullptr) {
    return;
  }
  VariantList list;
  list[0].SetVec2(GetParent()->GetVar("pos2d")->GetVec2());
  PerformClick(&list);
}

TouchInputTrackInfo* Button2DComponent::TouchOf(VariantList* list) {
  return GetApp()->GetTouchInputTrackInfo(static_cast<int32_t>(TouchEventFinger(*list)));
}

bool Button2DComponent::IsClaimedByOther(const TouchInputTrackInfo* touch) const {
  return touch->IsHandled() && touch->GetHandlingEntity() != GetParent();
}

// Strictly past: a click at tick 1000 with a 250 ms delay allows the next one from tick 1251.
bool Button2DComponent::IsClickWaitOver() const { return m_nextClickTick < AppTickMs(TIMER_SYSTEM); }

void Button2DComponent::OnTouchStart(VariantList* list) {
  TouchInputTrackInfo* touch = TouchOf(list);
  // A touch already handled by anyone is ignored, and m_pressed is left as it was.
  if (touch->IsHandled()) {
    return;
  }
  m_pressed = true;
  if (ClaimsTheTouch(*m_buttonStyle)) {
    touch->MarkHandled(true, GetParent());
    SaveVisual();
    PerformClick(list);
  }
}

void Button2DComponent::OnTouchEnd(VariantList* list) {
  const TouchInputTrackInfo* touch = TouchOf(list);
  // Read before clearing, for the style that needs the press to have started here.
  const bool pressedHere = m_pressed;
  m_pressed = false;
  switch (*m_buttonStyle) {
    case BUTTON_STYLE_CLICK_ON_RELEASE:
      // Clicks unless an entity other than the parent has claimed the touch.
      if (touch->GetHandlingEntity() != nullptr && IsClaimedByOther(touch)) {
        return;
      }
      break;
    case BUTTON_STYLE_CLICK_ON_PRESS:
    case BUTTON_STYLE_CLICK_ON_PRESS_HELD: return;
    case BUTTON_STYLE_CLICK_ON_RELEASE_PRESSED_HERE:
      if (!pressedHere) {
        return;
      }
      break;
    default: break;
  }
  if (*m_disabled == 0) {
    PerformClick(list);
  }
}

void Button2DComponent::OnOverStart(VariantList* list) {
  SaveVisual();
  if (*m_buttonStyle == BUTTON_STYLE_CLICK_ON_RELEASE_PRESSED_HERE && !m_pressed) {
    return;
  }
  RefreshImage();
  if (TouchOf(list)->IsHandled() || !CanClick() || !IsClickWaitOver()) {
    return;
  }
  switch (*m_visualStyle) {
    case BUTTON_VISUAL_DIM: m_alpha->SetFloat(m_savedAlpha * 0.5f); break;
    case BUTTON_VISUAL_SHRINK: {
      Variant* size = GetParent()->GetVar("size2d");
      const Vec2 before = size->GetVec2();
      // Example: a size of 100x40 shrinking to 90x36 gives a shrink of 5 by 2, added to every side
      // of the saved padding.
      m_scale->SetVec2(m_savedScale * *m_scaleDownValue);
      // A drawing component that follows the scale has changed the size by now.
      const Vec2 shrink = (before - size->GetVec2()) / 2;
      m_touchPadding->SetRect(Rect(m_savedPadding.left + shrink.x, m_savedPadding.top + shrink.y,
                                   m_savedPadding.right + shrink.x, m_savedPadding.bottom + shrink.y));
      break;
    }
    default: break;
  }
}

void Button2DComponent::OnOverMove(VariantList* list) {
  const TouchInputTrackInfo* touch = TouchOf(list);
  // Acts only when another entity holds the touch. A distance of 0 cancels at once; otherwise the
  // press is cancelled once the touch has travelled that far.
  if (!IsClaimedByOther(touch)) {
    return;
  }
  if (*m_cancelDistance == 0 || touch->GetTravel().Length() >= *m_cancelDistance) {
    m_pressed = false;
    RestoreVisual();
  }
}

void Button2DComponent::OnOverEnd(VariantList* list) {
  // Item 3 set to a non-zero uint32 keeps m_pressed; the look is restored in every case.
  const bool leftTheButton = (*list)[3].GetKind() != VARIANT_UINT32 || (*list)[3].GetUInt32() == 0;
  if (leftTheButton) {
    m_pressed = false;
  }
  RestoreVisual();
}

void Button2DComponent::PerformClick(VariantList* list) {
  VariantList unset;
  // A null list gets a local one, so item 1 can still be set to the parent.
  VariantList& click = list != nullptr ? *list : unset;
  click[1].SetEntity(GetParent());
  // The feedback runs even when the throttle below refuses the click.
  ShowClicked();
  if (!CanClick() || !IsClickWaitOver()) {
    return;
  }
  m_nextClickTick = AppTickMs(TIMER_SYSTEM) + *m_repeatDelayMs;
  const std::string& sound = m_clickSound->GetText();
  AudioManager* audio = GetAudioManager();
  if (!sound.empty() && audio != nullptr) {
    audio->StartSound(sound, false, false, true, false);
  }
  // Runs on the game tick while it is running, carrying the click list with the parent in item 1.
  GetMessageManager()->QueueCallEntityFunction(GetParent(), kClickSelectedDelayMs, "OnButtonSelected", &click,
                                               static_cast<int32_t>(AppGameTickRunning()));
  // Sends a GUI click-end to the parent at item 0's position.
  if (*m_buttonStyle == BUTTON_STYLE_CLICK_ON_PRESS && *m_repeatDelayMs != 0) {
    SendFakeInputToEntity(GetParent(), GUI_MESSAGE_CLICK_END, click[0].GetVec2(), 0);
  }
}

void Button2DComponent::SaveVisual() {
  // Only the dim and shrink styles save anything; the flash style keeps the m_savedAlpha set by
  // OnVisualStyleChanged.
  switch (*m_visualStyle) {
    case BUTTON_VISUAL_DIM: m_savedAlpha = m_alpha->GetFloat(); break;
    case BUTTON_VISUAL_SHRINK:
      m_savedScale = m_scale->GetVec2();
      m_savedPadding = m_touchPadding->GetRect();
      break;
    default: break;
  }
}

void Button2DComponent::RestoreSavedLook() {
  switch (*m_visualStyle) {
    case BUTTON_VISUAL_DIM: m_alpha->SetFloat(m_savedAlpha); break;
    case BUTTON_VISUAL_SHRINK:
      m_scale->SetVec2(m_savedScale);
      m_touchPadding->SetRect(m_savedPadding);
      break;
    default: break;
  }
}

void Button2DComponent::RestoreVisual() {
  RefreshImage();
  RestoreSavedLook();
}

void Button2DComponent::ShowClicked() {
  RestoreSavedLook();
  if (*m_visualStyle == BUTTON_VISUAL_FLASH_ON_CLICK) {
    // Shows the button at its saved alpha, then queues alpha 0 after "repeatDelayMS".
    m_alpha->SetFloat(m_savedAlpha);
    GetMessageManager()->QueueSetEntityVariable(GetParent(), *m_repeatDelayMs, "alpha", Variant(0.0f),
                                                static_cast<int32_t>(AppGameTickRunning()));
  }
}

void Button2DComponent::OnVisualStyleChanged() {
  // Switching to the flash style hides the button and keeps its alpha for the flash.
  if (*m_visualStyle == BUTTON_VISUAL_FLASH_ON_CLICK) {
    m_savedAlpha = m_alpha->GetFloat();
    m_alpha->SetFloat(0);
  }
}

void Button2DComponent::RefreshImage() {
  // With neither file name set, the image is left alone; otherwise "touchOver" chooses the over
  // image.
  if (m_fileName->GetText().empty() && m_overFileName->GetText().empty()) {
    return;
  }
  EntityComponent* overlay = GetParent()->FindComponent("OverlayRender");
  if (overlay != nullptr) {
    overlay->GetVar("fileName")
        ->SetText(*m_touchOver != 0 ? m_overFileName->GetText() : m_fileName->GetText());
  }
}
