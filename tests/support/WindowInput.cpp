/*
 * Drives the application's window-event handlers as the window procedure would, then delivers the
 * input by stepping the TestApp one 1 ms frame. Mouse calls go straight to the event handlers. Key
 * calls pass through HandleKeyDown and HandleKeyUp with a KeyboardSystem built for that call,
 * which supplies the layout's character and the clipboard. Paste holds its text in m_clipboard
 * only for the length of one Key call.
 */
#include "support/WindowInput.h"

#include "app/KeyTranslation.h"
#include "app/WindowEvents.h"
#include "support/TestApp.h"

namespace {

// Each delivery is one Step of the application, advancing it by this many milliseconds.
constexpr double kFrameMs = 1;
// A key of a punctuation mark: what the layout gives it is up to the test.
constexpr int32_t kOtherKey = 0xDE;
// The character that V gives with Ctrl held.
constexpr int32_t kControlV = 0x16;

// The keyboard layout of one key press, and the clipboard.
class OneKeyKeyboard : public KeyboardSystem {
public:
  OneKeyKeyboard(int32_t character, const std::string& clipboard)
      : m_character(character), m_clipboard(clipboard) {}
  int32_t VirtualKeyToChar(int32_t) override { return m_character; }
  std::string ReadClipboardText() override { return m_clipboard; }

private:
  int32_t m_character;
  // Held by reference, so the keyboard reads m_clipboard as it stands when HandleKeyDown asks for
  // it. It must not outlive the WindowInput it came from.
  const std::string& m_clipboard;
};

// Letters map to their upper-case key: 'q' (0x71) gives 'Q' (0x51). Digits, space, Return, Back
// and Escape keep their own code. Every other byte shares kOtherKey, and its character still
// travels as Key's second argument.
int32_t VirtualKeyOf(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') {
    return byte - 'a' + 'A';
  }
  const bool ownKey = (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' ' ||
                      byte == VIRTUAL_KEY_RETURN || byte == VIRTUAL_KEY_BACK || byte == VIRTUAL_KEY_ESCAPE;
  return ownKey ? byte : kOtherKey;
}

class PlainKeyboard : public KeyboardSystem {
public:
  int32_t VirtualKeyToChar(int32_t virtualKey) override { return virtualKey; }
  std::string ReadClipboardText() override { return std::string(); }
};

}  // namespace

void WindowInput::Press(int32_t x, int32_t y, int32_t button) {
  OnMouseButton(button, true, x, y, 0);
  DeliverFrame();
}

void WindowInput::Release(int32_t x, int32_t y, int32_t button) {
  OnMouseButton(button, false, x, y, 0);
  DeliverFrame();
}

void WindowInput::Move(int32_t x, int32_t y) {
  OnMouseMove(static_cast<float>(x), static_cast<float>(y), 0);
  DeliverFrame();
}

void WindowInput::Wheel(int32_t x, int32_t y, int32_t delta) {
  OnMouseWheel(x, y, delta, 0);
  DeliverFrame();
}

void WindowInput::Click(int32_t x, int32_t y) {
  Press(x, y);
  Release(x, y);
}

void WindowInput::Key(int32_t virtualKey, int32_t character, int32_t modifiers) {
  // Both down and up are handled before a single frame, so each call is one complete press and
  // release.
  OneKeyKeyboard keyboard(character, m_clipboard);
  HandleKeyDown(keyboard, virtualKey, false, modifiers);
  HandleKeyUp(virtualKey, modifiers);
  DeliverFrame();
}

void WindowInput::Type(const std::string& text) {
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    Key(VirtualKeyOf(code), code);
  }
}

void WindowInput::Paste(const std::string& clipboard) {
  // The text sits on the clipboard only during this one key. Clearing it afterwards keeps later
  // Key calls from pasting it again.
  m_clipboard = clipboard;
  Key('V', kControlV, MODIFIER_CONTROL);
  m_clipboard.clear();
}

void WindowInput::KeyDown(int32_t virtualKey) {
  // The layout gives the virtual key itself as the character, and the clipboard is always empty.
  PlainKeyboard keyboard;
  HandleKeyDown(keyboard, virtualKey, false, 0);
  DeliverFrame();
}

void WindowInput::KeyUp(int32_t virtualKey) {
  HandleKeyUp(virtualKey, 0);
  DeliverFrame();
}

void WindowInput::DeliverFrame() { m_app.Step(kFrameMs); }
