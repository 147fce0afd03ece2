#include "support/WindowInput.h"

#include "app/KeyTranslation.h"
#include "app/WindowEvents.h"
#include "support/TestApp.h"

namespace {

constexpr double kFrameMs = 1;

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

void WindowInput::KeyDown(int32_t virtualKey) {
  PlainKeyboard keyboard;
  HandleKeyDown(keyboard, virtualKey, false, 0);
  DeliverFrame();
}

void WindowInput::KeyUp(int32_t virtualKey) {
  HandleKeyUp(virtualKey, 0);
  DeliverFrame();
}

void WindowInput::DeliverFrame() { m_app.Step(kFrameMs); }
