#pragma once

#include <cstdint>

#include "app/ButtonCallbackRegistry.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class TouchInputTrackInfo;
class Variant;
class VariantList;

// When a press becomes a click ("buttonStyle").
enum ButtonStyle : uint32_t {
  // On a release inside, unless another entity claimed the touch.
  BUTTON_STYLE_CLICK_ON_RELEASE = 0,
  // On the press, which claims the touch; a synthetic release follows at once (unless
  // "repeatDelayMS" is 0), so that the next press is accepted.
  BUTTON_STYLE_CLICK_ON_PRESS = 1,
  // On a release inside, only when the press began on the button and did not leave it.
  BUTTON_STYLE_CLICK_ON_RELEASE_PRESSED_HERE = 2,
  // On the press, which claims the touch; no synthetic release.
  BUTTON_STYLE_CLICK_ON_PRESS_HELD = 3,
};

// Pressed feedback ("visualStyle").
enum ButtonVisualStyle : uint32_t {
  BUTTON_VISUAL_NONE = 0,
  // "alpha" halves while a pointer is over it.
  BUTTON_VISUAL_DIM = 1,
  // "scale2d" shrinks by "scaleDownValue" while a pointer is over it; "touchPadding" grows so that
  // the touch area keeps its size.
  BUTTON_VISUAL_SHRINK = 2,
  // Invisible ("alpha" 0) but for "repeatDelayMS" after each click. Takes effect when set after
  // the component was added.
  BUTTON_VISUAL_FLASH_ON_CLICK = 3,
};

// The button style that buttons take when they are added (1 until the game changes it).
void SetGlobalButtonStyleDefault(uint32_t style);
uint32_t GetGlobalButtonStyleDefault();

// "Button2D": makes its entity a button. It follows the pointer events of the entity's
// TouchHandler, clicks by its button style and shows pressed feedback by its visual style. A
// click plays "onClickAudioFile" (default "audio/click.wav"; empty: silent) and queues the
// entity's "OnButtonSelected" 1 ms later with the click's list, [1] the entity. Anyone clicks it
// through the entity's "PerformClick" ([0] the point), and a key through AssignHotKey.
//
// Its own variables: "disabled" (non-zero: no click, no feedback), "repeatDelayMS" (default 250:
// the least system-tick time between two clicks), "visualStyle" (default 1), "buttonStyle",
// "fileName" and "overFileName" (the image that the entity's OverlayRender shows while no
// pointer is over it, and while one is; both empty: the image is left alone).
// Entity variables: "touchOver", "alpha", "scale2d", "touchPadding" (default (0, 0, 0, 0)),
// "visible" (0: no click, no feedback), "scaleDownValue" (0.9), and
// "checkMoveDistanceBeforeRelease" (0): the travel after which a touch claimed by another entity
// (a scroll area, say) cancels the press; 0 cancels it on the first move.
class Button2DComponent : public EntityComponent {
public:
  Button2DComponent() : EntityComponent("Button2D") {}
  // Queues the hot key's registration for removal.
  ~Button2DComponent() override;

  void OnAdd(Entity* owner) override;

  // A key code of the ButtonCallbackRegistry that clicks the button when pressed (0: none); may
  // come before the component is added. A second call replaces the first.
  void AssignHotKey(int32_t keyCode);
  // Clicks at the entity's "pos2d" on state 1 (pressed).
  void OnKeyButtonState(const ButtonState& state);

private:
  void OnTouchStart(VariantList* list);
  void OnTouchEnd(VariantList* list);
  void OnOverStart(VariantList* list);
  void OnOverMove(VariantList* list);
  void OnOverEnd(VariantList* list);
  void PerformClick(VariantList* list);
  void OnVisualStyleChanged();

  // The record of the event's finger.
  static TouchInputTrackInfo* TouchOf(VariantList* list);
  // Handled, and not by this button's entity.
  bool IsClaimedByOther(const TouchInputTrackInfo* touch) const;
  bool IsClickWaitOver() const;
  bool CanClick() const { return *m_disabled == 0 && *m_visible != 0; }

  // The look that pressed feedback changes, kept while a pointer comes over the button.
  void SaveVisual();
  // Pressed feedback undone: the saved look, and the image for the over state.
  void RestoreVisual();
  void RestoreSavedLook();
  // The saved look, or for a button shown only when clicked, the flash.
  void ShowClicked();
  void RefreshImage();

  // Own variables.
  Variant* m_clickSound = nullptr;
  uint32_t* m_disabled = nullptr;
  uint32_t* m_repeatDelayMs = nullptr;
  uint32_t* m_visualStyle = nullptr;
  uint32_t* m_buttonStyle = nullptr;
  Variant* m_fileName = nullptr;
  Variant* m_overFileName = nullptr;
  // The entity's.
  uint32_t* m_touchOver = nullptr;
  Variant* m_alpha = nullptr;
  Variant* m_scale = nullptr;
  Variant* m_touchPadding = nullptr;
  uint32_t* m_visible = nullptr;
  float* m_scaleDownValue = nullptr;
  float* m_cancelDistance = nullptr;

  float m_savedAlpha = 1.0f;
  Vec2 m_savedScale{1, 1};
  Rect m_savedPadding;
  uint32_t m_nextClickTick = 0;
  bool m_pressed = false;
  int32_t m_hotKey = 0;
  ButtonCallbackHandle m_hotKeyHandle;
};
