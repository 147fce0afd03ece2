#pragma once

#include <memory>

#include "input/DirectInputBackend.h"
#include "input/Gamepad.h"

class GamepadProvider;

// A game controller read through DirectInput: its buffered events set the axes (X, Y, Z and the
// sliders as 0 to 4, the rotations as 5 to 7), the hats press directions and buttons 0 to 15
// fire with their key codes. A controller named like an Xbox pad reads its right stick from the
// rotations X and Y.
class GamepadDirectX : public Gamepad {
public:
  // How many events the device buffers between polls.
  static constexpr uint32_t kBufferedEvents = 128;

  // Opens through the DirectInput interface, which must outlive Open.
  GamepadDirectX(GamepadProvider* provider, DirectInputBackend& directInput,
                 const DirectInputDeviceInstance& instance);
  ~GamepadDirectX() override;

  // Opens and acquires the device, counts its axes and buttons and takes its product name.
  bool Open() override;
  // Releases the device.
  void Close() override;
  // Reads the buffered events, acquiring the device again when it was lost, then reports.
  void Poll() override;

private:
  void ApplyEvent(const DirectInputEvent& event);

  DirectInputBackend& m_directInput;
  DirectInputDeviceInstance m_instance;
  std::unique_ptr<DirectInputDevice> m_device;
};
