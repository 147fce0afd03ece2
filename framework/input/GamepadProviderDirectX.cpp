/*
 * Finds DirectInput game controllers once, at Open. Each controller that enumeration reports
 * becomes a GamepadDirectX handed to the global manager's AddPad, which opens it at once through
 * this provider's backend.
 */
#include "input/GamepadProviderDirectX.h"

#include <utility>

#include "input/GamepadDirectX.h"
#include "input/GamepadManager.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

// Where the platform backend is null, Open reports failure.
GamepadProviderDirectX::GamepadProviderDirectX() : GamepadProviderDirectX(CreatePlatformDirectInput()) {}

GamepadProviderDirectX::GamepadProviderDirectX(std::unique_ptr<DirectInputBackend> directInput)
    : m_directInput(std::move(directInput)) {}

GamepadProviderDirectX::~GamepadProviderDirectX() { Close(); }

bool GamepadProviderDirectX::Open() {
  LogMessage("Initting windows gamepad provider");
  if (m_directInput == nullptr || DirectInputFailed(m_directInput->Create())) {
    ReportError("Unable to initialize direct input");
    return false;
  }
  // Set before enumeration so that Close releases the interface even when enumeration fails; that
  // failure still leaves Open returning true.
  m_open = true;
  const int32_t result = m_directInput->EnumGameControllers(
      [this](const DirectInputDeviceInstance& instance) { OnDeviceFound(instance); });
  if (DirectInputFailed(result)) {
    ReportError("Unable to enumerate direct input devices");
  }
  return true;
}

void GamepadProviderDirectX::Close() {
  if (m_open) {
    m_directInput->Release();
    m_open = false;
  }
}

void GamepadProviderDirectX::OnDeviceFound(const DirectInputDeviceInstance& instance) {
  // Each pad holds a reference to this provider's backend, so the backend must outlive the pads.
  GetGamepadManager()->AddPad(std::make_unique<GamepadDirectX>(this, *m_directInput, instance));
}
