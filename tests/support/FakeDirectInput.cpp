/*
 * Fakes the DirectInput interface for controller tests. FakeDirectInput enumerates the controllers
 * a test adds, and CreateDevice hands out a FakeDevice sharing that controller's FakeController,
 * where every call is logged and answered from a per-call result table that defaults to
 * DIRECT_INPUT_OK. Queued reads feed GetDeviceData, so a test scripts input and failures up front
 * and checks the call log afterward.
 */
#include "support/FakeDirectInput.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t AnswerIn(const std::map<std::string, int32_t>& results, const std::string& call) {
  const auto found = results.find(call);
  return found != results.end() ? found->second : DIRECT_INPUT_OK;
}

class FakeDevice : public DirectInputDevice {
public:
  // The device shares ownership, so the controller stays alive as long as any device and the test
  // keeps seeing its calls.
  explicit FakeDevice(std::shared_ptr<FakeController> controller) : m_controller(std::move(controller)) {}
  // Destruction is logged as "Release", so tests can check when the device was dropped.
  ~FakeDevice() override { m_controller->calls.push_back("Release"); }

  int32_t SetCooperativeLevel(uint32_t flags) override {
    return Answer("SetCooperativeLevel", " " + std::to_string(flags));
  }
  int32_t SetExtendedJoystickFormat() override { return Answer("SetExtendedJoystickFormat"); }
  int32_t SetBufferSize(uint32_t events) override {
    return Answer("SetBufferSize", " " + std::to_string(events));
  }
  int32_t Acquire() override { return Answer("Acquire"); }
  int32_t GetCapabilities() override { return Answer("GetCapabilities"); }

  int32_t CountObjects(uint32_t kinds, int32_t& count) override {
    // Any kind other than axes gets the button count; count is written even when the scripted
    // result is a failure.
    count = kinds == DIRECT_INPUT_OBJECTS_AXES ? m_controller->axisCount : m_controller->buttonCount;
    return Answer("CountObjects", " " + std::to_string(kinds));
  }

  int32_t Poll() override { return Answer("Poll"); }

  int32_t GetDeviceData(DirectInputEvent* events, uint32_t& count) override {
    m_controller->calls.push_back("GetDeviceData");
    std::deque<FakeController::Read>& reads = m_controller->reads;
    if (reads.empty()) {
      count = 0;
      return DIRECT_INPUT_OK;
    }
    FakeController::Read read = reads.front();
    reads.pop_front();
    // A recorded batch larger than asked for comes in parts.
    if (read.events.size() > count) {
      // E.g. a read of 5 events with count 2 returns 2 now and puts the other 3, with the same
      // result, back at the front for the next call.
      FakeController::Read rest{read.result, {read.events.begin() + count, read.events.end()}};
      reads.push_front(rest);
      read.events.resize(count);
    }
    count = static_cast<uint32_t>(read.events.size());
    std::copy(read.events.begin(), read.events.end(), events);
    return read.result;
  }

private:
  // Logs the call with its arguments but looks the result up by the bare name, so one entry covers
  // every argument value.
  int32_t Answer(const std::string& call, const std::string& arguments = std::string()) {
    m_controller->calls.push_back(call + arguments);
    return m_controller->ResultOf(call);
  }

  std::shared_ptr<FakeController> m_controller;
};

}  // namespace

int32_t FakeController::ResultOf(const std::string& call) const { return AnswerIn(results, call); }

std::shared_ptr<FakeController> FakeDirectInput::AddController(const std::string& productName) {
  auto controller = std::make_shared<FakeController>();
  // The first byte of the instance id is the 1-based index, so each controller added here gets a
  // distinct instance.
  controller->instance.instance[0] = static_cast<uint8_t>(m_controllers.size() + 1);
  std::memcpy(controller->instance.productName, productName.data(),
              std::min(productName.size(), sizeof controller->instance.productName));
  m_controllers.push_back(controller);
  return controller;
}

int32_t FakeDirectInput::Create() {
  calls.push_back("Create");
  return AnswerIn(results, "Create");
}

int32_t FakeDirectInput::EnumGameControllers(const DeviceFound& found) {
  calls.push_back("EnumGameControllers");
  // A copy: a controller added while enumerating waits for the next enumeration.
  const std::vector<std::shared_ptr<FakeController>> controllers = m_controllers;
  for (const std::shared_ptr<FakeController>& controller : controllers) {
    found(controller->instance);
  }
  return AnswerIn(results, "EnumGameControllers");
}

int32_t FakeDirectInput::CreateDevice(const DirectInputGuid& instance,
                                      std::unique_ptr<DirectInputDevice>& device) {
  for (const std::shared_ptr<FakeController>& controller : m_controllers) {
    if (controller->instance.instance == instance) {
      controller->calls.push_back("CreateDevice");
      const int32_t result = controller->ResultOf("CreateDevice");
      if (!DirectInputFailed(result)) {
        device = std::make_unique<FakeDevice>(controller);
      }
      return result;
    }
  }
  // No controller has this instance, and nothing is logged.
  return DIRECT_INPUT_GENERIC_FAILURE;
}
