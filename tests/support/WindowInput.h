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
  // A key's first press and its release, by Windows virtual-key number, on a keyboard whose keys
  // give no characters but themselves (Escape 27).
  void KeyDown(int32_t virtualKey);
  void KeyUp(int32_t virtualKey);

  // A key pressed and released as the window procedure reports its key messages
  // (app/KeyTranslation), the keyboard layout giving it the character (0: none).
  void Key(int32_t virtualKey, int32_t character, int32_t modifiers = 0);
  // Each byte typed on its own key: letters on their upper-case keys, Enter, backspace and
  // Escape on theirs, every other byte on one key of its own.
  void Type(const std::string& text);
  // Ctrl+V while the clipboard holds the text.
  void Paste(const std::string& clipboard);

private:
  void DeliverFrame();

  TestApp& m_app;
  std::string m_clipboard;
};
