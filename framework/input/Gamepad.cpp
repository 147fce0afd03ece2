/*
 * Implements the controller state shared by all pad kinds. Stored axes and button records become
 * signals, fired only on change. While bound to an arcade component, left-stick and hat angles
 * become presses and releases of its four direction keys, through a table of eight angles.
 * Attachment connections are scoped, and the component's OnDelete clears the binding.
 */
#include "input/Gamepad.h"

#include <cmath>

#include "components/ArcadeInputComponent.h"
#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// Converts radians to degrees.
constexpr float kDegreesPerRadian = 57.29579f;

// The direction keys that an angle sets: the first pressedCount of the order are pressed, the
// rest released, in that order.
struct DirectionSteps {
  int32_t angle;
  int32_t pressedCount;
  ArcadeDirection order[4];
};

// Pressed keys are sent before released ones. For example, 45 presses Up and Right, then releases
// Down and Left.
constexpr DirectionSteps kDirectionSteps[] = {
    {0, 1, {ARCADE_DIRECTION_UP, ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_RIGHT}},
    {45, 2, {ARCADE_DIRECTION_UP, ARCADE_DIRECTION_RIGHT, ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_LEFT}},
    {90, 1, {ARCADE_DIRECTION_RIGHT, ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_UP}},
    {135, 2, {ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_RIGHT, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_LEFT}},
    {180, 1, {ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_RIGHT}},
    {225, 2, {ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_RIGHT}},
    {270, 1, {ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_RIGHT, ARCADE_DIRECTION_DOWN}},
    {315, 2, {ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_RIGHT}},
};

bool IsAxis(int32_t index) { return index >= 0 && index < Gamepad::kAxisCount; }
bool IsButton(int32_t index) { return index >= 0 && index < Gamepad::kButtonCount; }

}  // namespace

Gamepad::Gamepad() {
  for (int32_t i = 0; i < kButtonCount; ++i) {
    // Default key codes run from 500036 for button 0 to 500051 for button 15.
    m_buttons[i].keyCode = kFirstButtonKeyCode + static_cast<uint32_t>(i);
  }
}

Gamepad::~Gamepad() { LogMessage("Removing gamepad %s", m_name.c_str()); }

void Gamepad::Poll() {
  // The left stick goes first and may also set directions; the right stick only fires its signal.
  ReportLeftStick();
  ReportStick(m_rightStickSignal, 1, Vec2(m_axes[m_rightStickXAxis], m_axes[m_rightStickYAxis]),
              m_lastRightStick);
}

float Gamepad::GetAxis(int32_t index) const { return IsAxis(index) ? m_axes[index] : 0; }

uint32_t Gamepad::GetButtonKeyCode(int32_t index) const {
  return IsButton(index) ? m_buttons[index].keyCode : 0;
}

bool Gamepad::IsButtonPressed(int32_t index) const { return IsButton(index) && m_buttons[index].pressed; }

void Gamepad::SetRightStickAxes(int32_t xAxis, int32_t yAxis) {
  if (!IsAxis(xAxis) || !IsAxis(yAxis)) {
    ReportError("Gamepad %s has no axes %d and %d for its right stick", m_name.c_str(), xAxis, yAxis);
    return;
  }
  m_rightStickXAxis = xAxis;
  m_rightStickYAxis = yAxis;
}

void Gamepad::SetButtonKeyCode(int32_t index, uint32_t keyCode) {
  if (IsButton(index)) {
    m_buttons[index].keyCode = keyCode;
  }
}

void Gamepad::EmitButton(bool pressed, int32_t index) {
  if (!IsButton(index)) {
    return;
  }
  m_buttons[index].pressed = pressed;
  VariantList list;
  list[0].SetUInt32(m_buttons[index].keyCode);
  list[1].SetUInt32(pressed ? 1 : 0);
  list[2].SetUInt32(static_cast<uint32_t>(m_padIndex));
  m_buttonSignal(&list);
}

void Gamepad::ApplyHatAngle(float angle) {
  if (m_arcadeInput == nullptr) {
    return;
  }
  // The exact value -1 means centred; any other value is truncated to whole degrees.
  if (angle == kHatCentred) {
    ReleaseAllDirections();
  } else {
    PressDirectionsForAngle(TruncateToInt32(angle));
  }
}

void Gamepad::PressDirectionsForAngle(int32_t angle) {
  // ReportLeftStick's formula can yield -45, so it is mapped to the table's 315.
  if (angle == -45) {
    angle = 315;
  }
  for (const DirectionSteps& steps : kDirectionSteps) {
    if (steps.angle != angle) {
      continue;
    }
    // The binding is rechecked before each of the four keys.
    for (int32_t i = 0; i < 4 && m_arcadeInput != nullptr; ++i) {
      m_arcadeInput->SetDirectionState(steps.order[i], i < steps.pressedCount, true);
    }
    return;
  }
  // For example, a hat angle of 30 matches no entry and is only logged.
  LogMessage("Unhandled direction ( %d), you should preprocess to be one we accept before sending here",
             angle);
}

void Gamepad::ReleaseAllDirections() {
  for (ArcadeDirection direction :
       {ARCADE_DIRECTION_DOWN, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_RIGHT, ARCADE_DIRECTION_UP}) {
    if (m_arcadeInput != nullptr) {
      m_arcadeInput->SetDirectionState(direction, false, true);
    }
  }
}

void Gamepad::AttachArcadeInput(ArcadeInputComponent* component, bool connectButtons, bool bind) {
  // Reattaching to the same component also drops and remakes its connections.
  if (m_arcadeInput != nullptr) {
    LogMessage("Gamepad %s disconnecting itself from old arcade component so we can connect to the new one",
               m_name.c_str());
  }
  // Every handler of the old attachment goes, the buttons' too: only the new component hears the pad.
  DisconnectArcadeInput();
  if (component == nullptr) {
    return;
  }
  if (connectButtons) {
    // Tracked by the component as well, so that its death ends it.
    m_buttonConnection = component->Connect(m_buttonSignal, [component](VariantList* list) {
      // A value of 1 in item 1 means pressed; the final 0 passes no modifier bits.
      component->HandleRawKey((*list)[0].GetUInt32(), (*list)[1].GetUInt32() == 1, 0);
    });
  }
  if (bind) {
    m_arcadeInput = component;
    // Only a bound component is watched, so its deletion clears m_arcadeInput and cannot leave it
    // dangling.
    m_deletionWatch =
        component->GetFunction("OnDelete")->connect([this](VariantList*) { OnArcadeInputDeleted(); });
  }
}

void Gamepad::DisconnectArcadeInput() {
  m_buttonConnection.disconnect();
  m_deletionWatch.disconnect();
  m_arcadeInput = nullptr;
}

void Gamepad::OnArcadeInputDeleted() { DisconnectArcadeInput(); }

void Gamepad::ReportLeftStick() {
  const Vec2 stick(m_axes[0], m_axes[1]);
  // An unchanged stick returns here, so directions are updated only when the stick moves.
  if (!ReportStick(m_leftStickSignal, 0, stick, m_lastLeftStick) || m_arcadeInput == nullptr) {
    return;
  }
  if (stick.Length() > kDeadZone) {
    // Degrees with 0 pointing left, turned into the nearest of the eight directions, 0 up.
    const int32_t angle = TruncateToInt32(std::atan2(stick.y, stick.x) * kDegreesPerRadian + 180);
    // Traced for the stick at (-1, 0): atan2 gives 180, so the angle is 360. Then 338 / 45 * 45 =
    // 315, and 315 - 45 = 270, which is Left. For (0, -1) the angle is 90, 68 becomes 45, and 45 -
    // 45 gives 0, which is Up. The -22 centres each 45-degree sector on its direction.
    PressDirectionsForAngle(PositiveModulo(angle - 22, 360) / 45 * 45 - 45);
    m_directionsReleased = false;
  } else if (!m_directionsReleased) {
    ReleaseAllDirections();
    m_directionsReleased = true;
  }
}

bool Gamepad::ReportStick(VariantListSignal& signal, int32_t stickIndex, const Vec2& stick, Vec2& last) {
  // Exact float comparison, so any change at all is reported.
  if (stick.x == last.x && stick.y == last.y) {
    return false;
  }
  VariantList list;
  list[0].SetVec2(stick);
  list[1].SetInt32(m_padIndex);
  list[2].SetInt32(stickIndex);
  signal(&list);
  last = stick;
  return true;
}

void GamepadSetAxis(Gamepad& pad, int32_t index, float value) {
  if (IsAxis(index)) {
    // Only stores the value; signals go out on the next Poll.
    pad.m_axes[index] = value;
  }
}
