#include "support/WindowInput.h"

#include "app/WindowEvents.h"
#include "support/TestApp.h"

namespace {

constexpr double kFrameMs = 1;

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

void WindowInput::DeliverFrame() { m_app.Step(kFrameMs); }
