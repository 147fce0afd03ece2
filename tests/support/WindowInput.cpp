#include "support/WindowInput.h"

#include <string>

#include "app/KeyTranslation.h"
#include "app/PlatformState.h"
#include "app/TouchSlotTable.h"
#include "app/WindowEvents.h"
#include "support/TestApp.h"

namespace {

constexpr double kFrameMs = 1;

class UsKeyboard : public KeyboardSystem {
public:
  explicit UsKeyboard(int32_t modifiers) : m_shift((modifiers & MODIFIER_SHIFT) != 0) {}

  int32_t VirtualKeyToChar(int32_t key) override {
    if (key < 1 || key > 254) {
      return 0;
    }
    return key >= 'A' && key <= 'Z' && !m_shift ? key + ('a' - 'A') : key;
  }
  std::string ReadClipboardText() override { return std::string(); }

private:
  bool m_shift;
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

void WindowInput::TouchDown(uint32_t id, int32_t x, int32_t y) { Touch(id, TOUCH_EVENT_DOWN, x, y); }

void WindowInput::TouchMove(uint32_t id, int32_t x, int32_t y) { Touch(id, TOUCH_EVENT_MOVE, x, y); }

void WindowInput::TouchUp(uint32_t id, int32_t x, int32_t y) { Touch(id, TOUCH_EVENT_UP, x, y); }

void WindowInput::Touch(uint32_t id, uint32_t flags, int32_t x, int32_t y) {
  HandleTouchPoint(GetPlatformState().touchSlots, id, flags, static_cast<float>(x), static_cast<float>(y), 0);
  DeliverFrame();
}

void WindowInput::KeyDown(int32_t virtualKey, int32_t modifiers) {
  UsKeyboard keyboard(modifiers);
  HandleKeyDown(keyboard, virtualKey, false, modifiers);
  DeliverFrame();
}

void WindowInput::KeyUp(int32_t virtualKey, int32_t modifiers) {
  HandleKeyUp(virtualKey, modifiers);
  DeliverFrame();
}

void WindowInput::DeliverFrame() { m_app.Step(kFrameMs); }
