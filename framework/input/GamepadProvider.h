#pragma once

#include <string>

// One technology through which game controllers are found (DirectInput, ...). The GamepadManager
// opens it when it is added; opening finds the controllers and hands each to the manager's
// AddPad.
class GamepadProvider {
public:
  GamepadProvider() = default;
  GamepadProvider(const GamepadProvider&) = delete;
  GamepadProvider& operator=(const GamepadProvider&) = delete;
  virtual ~GamepadProvider() = default;

  virtual std::string GetName() const = 0;
  // False when the technology cannot be used.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Once per frame, before the pads are polled.
  virtual void Poll() = 0;
};
