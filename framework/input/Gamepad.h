#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Signals.h"
#include "core/Vec2.h"

class ArcadeInputComponent;
class GamepadProvider;

// One game controller: axis and button state, read by its provider's kind of pad (Poll), and the
// changes reported three ways:
//   ButtonSignal      [0] key code (uint32), [1] 1 pressed or 0 released (uint32), [2] pad index
//                     (uint32)
//   LeftStickSignal   [0] Vec2 (axis 0, axis 1), [1] pad index (int32), [2] 0 (int32)
//   RightStickSignal  [0] Vec2 (right-stick x, y axes), [1] pad index (int32), [2] 1 (int32)
// and, while bound to an ArcadeInputComponent, as presses and releases of its direction keys:
// the left stick outside its dead zone and the hats press the directions they point to.
class Gamepad {
public:
  static constexpr int32_t kAxisCount = 32;
  static constexpr int32_t kButtonCount = 16;
  // Button i has the key code kFirstButtonKeyCode + i unless the pad's kind gives it another.
  static constexpr uint32_t kFirstButtonKeyCode = 500036;
  // A stick nearer the centre than this points nowhere.
  static constexpr float kDeadZone = 0.3f;
  // The hat angle of a centred hat.
  static constexpr float kHatCentred = -1;

  Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;
  // Logs "Removing gamepad <name>".
  virtual ~Gamepad();

  // "Unknown" until the pad is opened.
  const std::string& GetDisplayName() const { return m_name; }
  // Opens the device; false when it cannot be used.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Reports what changed since the last poll: reads the device (pad kinds), then the sticks.
  virtual void Poll();

  VariantListSignal& ButtonSignal() { return m_buttonSignal; }
  VariantListSignal& LeftStickSignal() { return m_leftStickSignal; }
  VariantListSignal& RightStickSignal() { return m_rightStickSignal; }

  GamepadProvider* GetProvider() const { return m_provider; }
  void SetProvider(GamepadProvider* provider) { m_provider = provider; }
  // The pad's position among the manager's pads.
  int32_t GetPadIndex() const { return m_padIndex; }
  void SetPadIndex(int32_t index) { m_padIndex = index; }
  // How many the device reports, counted when it is opened.
  int32_t GetButtonCount() const { return m_buttonCount; }
  int32_t GetAxisCount() const { return m_axisCount; }

  // -1 .. 1; 0 for an index outside 0 .. kAxisCount - 1.
  float GetAxis(int32_t index) const;
  // The button's key code and state; 0 and false outside 0 .. kButtonCount - 1.
  uint32_t GetButtonKeyCode(int32_t index) const;
  bool IsButtonPressed(int32_t index) const;
  // The axes that the right stick reads (7 and 2 unless the pad's kind says otherwise); indexes
  // outside 0 .. kAxisCount - 1 are refused with an error report.
  void SetRightStickAxes(int32_t xAxis, int32_t yAxis);

  // Records the button's state and fires the button signal. Buttons without a record (an index
  // outside 0 .. kButtonCount - 1) are ignored.
  void EmitButton(bool pressed, int32_t index);
  // While bound: kHatCentred releases the four directions, any other angle presses by
  // PressDirectionsForAngle.
  void ApplyHatAngle(float angle);
  // Sets the bound component's four direction keys for an angle in degrees, 0 up and clockwise in
  // steps of 45 (-45 is 315); the pressed ones are sent first. Other angles are logged and change
  // nothing.
  void PressDirectionsForAngle(int32_t angle);
  // Releases the bound component's Down, Left, Right and Up, in that order.
  void ReleaseAllDirections();

  // Ends the pad's attachment to any component, then: with connectButtons, the pad's buttons
  // reach the component as raw keys (their key codes, no modifier bits); with bind, the sticks
  // and hats drive its direction keys until it is deleted. A null component only detaches.
  void AttachArcadeInput(ArcadeInputComponent* component, bool connectButtons, bool bind);
  // The bound component; null when none.
  ArcadeInputComponent* GetArcadeInput() const { return m_arcadeInput; }

protected:
  void SetName(const std::string& name) { m_name = name; }
  // Ignored outside 0 .. kButtonCount - 1.
  void SetButtonKeyCode(int32_t index, uint32_t keyCode);
  void SetObjectCounts(int32_t buttonCount, int32_t axisCount) {
    m_buttonCount = buttonCount;
    m_axisCount = axisCount;
  }

private:
  friend void GamepadSetAxis(Gamepad& pad, int32_t index, float value);

  struct Button {
    uint32_t keyCode = 0;
    bool pressed = false;
  };

  void DisconnectArcadeInput();
  void OnArcadeInputDeleted();
  // Reports a changed left stick and presses the directions it points to.
  void ReportLeftStick();
  // Fires the stick's signal when it moved since last reported; false when it did not.
  bool ReportStick(VariantListSignal& signal, int32_t stickIndex, const Vec2& stick, Vec2& last);

  VariantListSignal m_buttonSignal;
  VariantListSignal m_leftStickSignal;
  VariantListSignal m_rightStickSignal;
  std::string m_name = "Unknown";
  GamepadProvider* m_provider = nullptr;
  std::array<float, kAxisCount> m_axes{};
  std::array<Button, kButtonCount> m_buttons;
  int32_t m_buttonCount = 0;
  int32_t m_axisCount = 0;
  int32_t m_rightStickXAxis = 7;
  int32_t m_rightStickYAxis = 2;
  Vec2 m_lastLeftStick;
  Vec2 m_lastRightStick;
  int32_t m_padIndex = 0;
  ArcadeInputComponent* m_arcadeInput = nullptr;
  // The connections of the current attachment: buttons to the component's raw keys, and the
  // watch on its deletion.
  ScopedConnection m_buttonConnection;
  ScopedConnection m_deletionWatch;
  // The stick is inside the dead zone and the directions were released.
  bool m_directionsReleased = false;
};

// Stores an axis value (-1 .. 1); an index outside 0 .. kAxisCount - 1 is ignored.
void GamepadSetAxis(Gamepad& pad, int32_t index, float value);
