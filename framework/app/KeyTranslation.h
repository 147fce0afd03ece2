#pragma once

#include <cstdint>
#include <string>

// Keyboard input as the window procedure turns it into GUI messages. Keys are Windows
// virtual-key numbers; the framework's own codes replace some of them.

// Virtual keys that the translation treats specially.
enum VirtualKey : int32_t {
  VIRTUAL_KEY_BACK = 8,
  VIRTUAL_KEY_TAB = 9,
  VIRTUAL_KEY_RETURN = 13,
  VIRTUAL_KEY_SHIFT = 16,
  VIRTUAL_KEY_CONTROL = 17,
  VIRTUAL_KEY_MENU = 18,  // Alt
  VIRTUAL_KEY_ESCAPE = 27,
  VIRTUAL_KEY_LEFT = 37,
  VIRTUAL_KEY_UP = 38,
  VIRTUAL_KEY_RIGHT = 39,
  VIRTUAL_KEY_DOWN = 40,
  VIRTUAL_KEY_F1 = 112,
  VIRTUAL_KEY_F4 = 115,
  VIRTUAL_KEY_F12 = 123,
};

// The framework's key codes for keys whose virtual-key number would collide with characters.
enum FrameworkKey : int32_t {
  FRAMEWORK_KEY_ESCAPE = 500000,
  FRAMEWORK_KEY_UP = 500004,
  FRAMEWORK_KEY_DOWN = 500005,
  FRAMEWORK_KEY_LEFT = 500006,
  FRAMEWORK_KEY_RIGHT = 500007,
  FRAMEWORK_KEY_SHIFT = 500011,
  FRAMEWORK_KEY_CONTROL = 500013,
  FRAMEWORK_KEY_F1 = 500019,  // F1 to F12 follow in order
};

// Bits of the modifier keys held, as input messages carry them.
enum ModifierKeyBits : int32_t {
  MODIFIER_CONTROL = 1,
  MODIFIER_ALT = 2,
  MODIFIER_SHIFT = 4,
};

// The framework's code for a virtual key: Shift, Ctrl, Escape, the arrows and F1 to F12 get
// their own, every other key keeps its number.
int32_t MapVirtualKeyCode(int32_t virtualKey);

// What key translation needs from the system.
class KeyboardSystem {
public:
  virtual ~KeyboardSystem() = default;
  // The character that the key gives with the current keyboard state and layout; the key itself
  // when it gives none; 0 for keys outside 1..254 or when the state is unavailable.
  virtual int32_t VirtualKeyToChar(int32_t virtualKey) = 0;
  virtual std::string ReadClipboardText() = 0;
};

// A key went down (or repeats). Posts Tab (56), Enter (55), copy (9) and paste (10) messages, a
// raw key press (23) on the first press and a character (6) where the key gives one. Returns
// false for Enter with Alt held: that combination belongs to the frame loop, and the window
// procedure must return at once.
bool HandleKeyDown(KeyboardSystem& keyboard, int32_t virtualKey, bool repeat, int32_t modifiers);
// A key went up: posts the raw key release (23) and ends a run of Tab presses.
void HandleKeyUp(int32_t virtualKey, int32_t modifiers);
