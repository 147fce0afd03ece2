#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "input/Gamepad.h"
#include "input/GamepadProvider.h"

// The game controllers of the program: the providers that find them and the pads found, which it
// owns. Controllers are found once, when their provider is added; the application polls the
// manager once per frame.
class GamepadManager {
public:
  GamepadManager() = default;
  GamepadManager(const GamepadManager&) = delete;
  GamepadManager& operator=(const GamepadManager&) = delete;
  // Closes and deletes each provider, then deletes each pad.
  ~GamepadManager();

  // Opens the provider and keeps it, logging "Gamepad provider <name> initialized."; a provider
  // that cannot be opened is reported and deleted, and null returned.
  GamepadProvider* AddProvider(std::unique_ptr<GamepadProvider> provider);
  // Opens the pad and keeps it at the end, as its pad index says (the first becomes the default
  // pad), logging "Located gamepad <name>"; a pad that cannot be opened is logged and deleted.
  void AddPad(std::unique_ptr<Gamepad> pad);

  // Null outside 0 .. count - 1.
  Gamepad* GetPad(int32_t index) const;
  int32_t GetPadCount() const { return static_cast<int32_t>(m_pads.size()); }
  // The first pad found; -1 while there is none.
  int32_t GetDefaultPadIndex() const { return m_defaultPadIndex; }

  // Polls every provider, then every pad, in the order added.
  void Poll();

private:
  int32_t m_defaultPadIndex = -1;
  std::vector<std::unique_ptr<GamepadProvider>> m_providers;
  std::vector<std::unique_ptr<Gamepad>> m_pads;
};

// The program's GamepadManager, which lives until the process ends. The game defines it (as the
// test programs do); providers hand the pads they find to it.
GamepadManager* GetGamepadManager();
