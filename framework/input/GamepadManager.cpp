/*
 * Keeps the providers and pads the program uses and polls them. Pads are indexed by position:
 * AddPad sets each opened pad's index to the count before the pad is appended. So GetPad(i)
 * returns the pad whose index is i, and the first pad opened becomes the default.
 */
#include "input/GamepadManager.h"

#include <utility>

#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

GamepadManager::~GamepadManager() {
  for (std::unique_ptr<GamepadProvider>& provider : m_providers) {
    // Providers are closed while the pads still exist; the pads are deleted afterwards.
    provider->Close();
    provider.reset();
  }
  m_pads.clear();
  m_defaultPadIndex = -1;
}

GamepadProvider* GamepadManager::AddProvider(std::unique_ptr<GamepadProvider> provider) {
  // On failure the provider is not kept; the unique pointer deletes it on return.
  if (!provider->Open()) {
    ReportError("Unable to init gamepad provider %s, killing it", provider->GetName().c_str());
    return nullptr;
  }
  LogMessage("Gamepad provider %s initialized.", provider->GetName().c_str());
  m_providers.push_back(std::move(provider));
  return m_providers.back().get();
}

void GamepadManager::AddPad(std::unique_ptr<Gamepad> pad) {
  if (!pad->Open()) {
    LogMessage("Unable to add pad %s", pad->GetDisplayName().c_str());
    return;
  }
  pad->SetPadIndex(GetPadCount());
  LogMessage("Located gamepad %s", pad->GetDisplayName().c_str());
  if (m_defaultPadIndex == -1) {
    m_defaultPadIndex = pad->GetPadIndex();
  }
  m_pads.push_back(std::move(pad));
}

Gamepad* GamepadManager::GetPad(int32_t index) const {
  return index >= 0 && index < GetPadCount() ? m_pads[static_cast<size_t>(index)].get() : nullptr;
}

void GamepadManager::Poll() {
  for (const std::unique_ptr<GamepadProvider>& provider : m_providers) {
    provider->Poll();
  }
  for (const std::unique_ptr<Gamepad>& pad : m_pads) {
    pad->Poll();
  }
}
