#pragma once

#include <cstdint>
#include <string>

class TestApp;

// Pointer and key input sent the way the window procedure sends it (app/WindowEvents: platform state,
// GUI messages through the MessageManager), each delivered by one frame of the application, so
// that the application's touch and mouse records are updated as in the program.
class WindowInput {
public:
  explicit WindowInput(TestApp& app) : m_app(app) {}

  // Button 0 is the left one, 1 the right one.
  void Press(int32_t x, int32_t y, int32_t button = 0);
  void Release(int32_t x, int32_t y, int32_t button = 0);
  // A move of each held button (kind 2), then a plain move (kind 3).
  void Move(int32_t x, int32_t y);
  void Wheel(int32_t x, int32_t y, int32_t delta);
  // Press and release at one point.
  void Click(int32_t x, int32_t y);
  // A key pressed and released as the window procedure reports its key messages
  // (app/KeyTranslation), the keyboard layout giving it the character (0: none).
  void Key(int32_t virtualKey, int32_t character, int32_t modifiers = 0);
  // Each byte typed on its own key: letters on their upper-case keys, Enter, backspace and
  // Escape on theirs, every other byte on one key of its own.
  void Type(const std::string& text);
  // Ctrl+V while the clipboard holds the text.
  void Paste(const std::string& clipboard);

  // Points of a touch screen, by the system's touch id; each id takes the first free finger on
  // its down (a second finger while the first is down is finger 1).
  void TouchDown(uint32_t id, int32_t x, int32_t y);
  void TouchMove(uint32_t id, int32_t x, int32_t y);
  void TouchUp(uint32_t id, int32_t x, int32_t y);

  // A key of a US keyboard went down for the first time or up, by its virtual key code ('A',
  // VIRTUAL_KEY_ESCAPE, ...): letters give lower case unless Shift is among the modifier bits.
  void KeyDown(int32_t virtualKey, int32_t modifiers = 0);
  void KeyUp(int32_t virtualKey, int32_t modifiers = 0);

private:
  void Touch(uint32_t id, uint32_t flags, int32_t x, int32_t y);
  void DeliverFrame();

  TestApp& m_app;
  std::string m_clipboard;
};
