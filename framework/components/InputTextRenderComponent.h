#pragma once

#include <cstdint>
#include <string>

#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class MVFont;
class Variant;
class VariantList;

// "InputTextRender": a one-line editable text field. Game code reads "text" and connects to the
// component's "OnInputChange" ([0] the text after the edit), "OnChar" ([0] the component, [1]
// the code of the byte added, 8 when the text got shorter) and "OnInputFromDisable" (a touch
// reached the field while it had no focus).
//
// Focus: a tap ("OnTouchStart", fired by a TouchHandler on the entity), Enter while no field has
// focus and "getFocusOnEnter" is 1, or a call of the component's "ActivateKeyboard" gives the
// field keyboard focus: it becomes the native GUI focus entity, copies "text" into the
// process-wide text-input buffer (app/TextSlots.h) and asks the platform for an on-screen
// keyboard (request 1, 41 for a password field). While another field holds the open keyboard,
// activation clears the keyboard flag and retries 1 ms later, so that the other field closes
// first. "CloseKeyboard", Enter, Escape, "visible" 0, "disabled" 1, the application going to the
// background, another field taking focus or the keyboard flag cleared elsewhere end the focus.
//
// Editing: while focused, character messages edit the buffer (backspace, Enter commits "text",
// Escape closes and keeps the text, other bytes are appended up to "inputLengthMax"); a paste
// appends the clipboard to "text" and a replacement message replaces it. Every edit keeps only
// the bytes that "filtering" allows (0: A-Z, a-z, 0-9, "-" and "."; otherwise 32 to 126) and
// at most "inputLengthMax" of them. Once per frame the buffer is copied into "text".
//
// Display: "text", one "*" per byte with "visualStyle" 1, cut to the field's width with
// "truncateTextIfNeeded" (which cuts "text" too), emoticon names replaced with
// "activateEmoticons" 1; "placeHolderText" while the field is empty and unfocused (and, once
// focused, until the first edit). A border in "borderColor" and, on desktop platforms, a cursor
// pulsing every 500 ms after the text. Every display rebuild makes the field one line of its
// font + 6 high.
class InputTextRenderComponent : public EntityComponent {
public:
  InputTextRenderComponent() : EntityComponent("InputTextRender") {}
  // Closes the keyboard when this field holds the focus, also when it goes with its entity.
  ~InputTextRenderComponent() override;

  void OnAdd(Entity* owner) override;

private:
  void Activate();
  void Close();
  // Calls the component's own function, so that its other listeners hear of it too.
  void CallOwnFunction(const char* name, VariantList* arguments);
  // A list whose [0] is this component.
  VariantList ListOfThis();
  bool HoldsNativeFocus() const;

  void OnTouchStart(VariantList* list);
  void OnInput(VariantList* list);
  void OnCharacterWithFocus(uint32_t code);
  void OnUpdate(VariantList* list);
  void OnRender(VariantList* list);
  void RebuildDisplay();
  // The bytes that "filtering" allows, at most "inputLengthMax" of them.
  std::string Admit(const std::string& text) const;
  // The chosen font; null for a slot the application does not have.
  MVFont* Font() const;

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  Vec2* m_scale = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  uint32_t* m_visible = nullptr;
  uint32_t* m_getFocusOnEnter = nullptr;
  Variant* m_hasFocus = nullptr;
  uint32_t* m_disabled = nullptr;
  uint32_t* m_visualStyle = nullptr;
  Vec2* m_textSize = nullptr;
  Vec2* m_textOffset = nullptr;
  uint32_t* m_cursorColor = nullptr;
  uint32_t* m_inputLengthMax = nullptr;
  uint32_t* m_borderColor = nullptr;
  uint32_t* m_inputType = nullptr;
  uint32_t* m_filtering = nullptr;
  uint32_t* m_truncate = nullptr;
  Variant* m_text = nullptr;
  std::string* m_placeholder = nullptr;
  uint32_t* m_font = nullptr;
  uint32_t* m_activateEmoticons = nullptr;

  // What is drawn: "text" as the style shows it.
  std::string m_display;
  // The placeholder, once shown, stays until the next display rebuild (a field that has just
  // taken focus still shows it), but only while the text is empty.
  bool m_placeholderShown = false;
};
