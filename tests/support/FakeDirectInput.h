#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/DirectInputBackend.h"

// One recorded game controller: what its device answers, and the calls it received ("Acquire",
// "SetCooperativeLevel 6", "CountObjects 12", "GetDeviceData", "Release", ...).
struct FakeController {
  struct Read {
    int32_t result = DIRECT_INPUT_OK;
    std::vector<DirectInputEvent> events;
  };

  // The answer to a call by its name ("CreateDevice" included); DIRECT_INPUT_OK when absent.
  int32_t ResultOf(const std::string& call) const;

  DirectInputDeviceInstance instance;
  std::map<std::string, int32_t> results;
  int32_t axisCount = 6;
  int32_t buttonCount = 12;
  // The answers of GetDeviceData in turn; once they run out it answers with no events.
  std::deque<Read> reads;
  std::vector<std::string> calls;
};

// DirectInput with recorded controllers, enumerated in the order added. Its own calls are
// recorded too ("Create", "EnumGameControllers", "Release").
class FakeDirectInput : public DirectInputBackend {
public:
  // A controller with the product name (cut to its field) and an instance identifier of its own.
  std::shared_ptr<FakeController> AddController(const std::string& productName);

  // Answers of "Create" and "EnumGameControllers"; DIRECT_INPUT_OK when absent.
  std::map<std::string, int32_t> results;
  std::vector<std::string> calls;

  int32_t Create() override;
  void Release() override { calls.push_back("Release"); }
  int32_t EnumGameControllers(const DeviceFound& found) override;
  int32_t CreateDevice(const DirectInputGuid& instance, std::unique_ptr<DirectInputDevice>& device) override;

private:
  std::vector<std::shared_ptr<FakeController>> m_controllers;
};
