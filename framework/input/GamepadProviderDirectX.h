#pragma once

#include <memory>
#include <string>

#include "input/DirectInputBackend.h"
#include "input/GamepadProvider.h"

// Finds the game controllers attached when it is opened through DirectInput 8 and hands one
// GamepadDirectX per controller to GetGamepadManager().
class GamepadProviderDirectX : public GamepadProvider {
public:
  // Over the system's DirectInput.
  GamepadProviderDirectX();
  // Over the given DirectInput (tests give recorded devices); null: none, so Open fails.
  explicit GamepadProviderDirectX(std::unique_ptr<DirectInputBackend> directInput);
  ~GamepadProviderDirectX() override;

  std::string GetName() const override { return "DirectX"; }
  // Creates the DirectInput interface and enumerates the attached controllers; false only when
  // the interface cannot be created.
  bool Open() override;
  // Releases the DirectInput interface.
  void Close() override;
  void Poll() override {}

private:
  void OnDeviceFound(const DirectInputDeviceInstance& instance);

  std::unique_ptr<DirectInputBackend> m_directInput;
  bool m_open = false;
};
