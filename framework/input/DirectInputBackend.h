#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// DirectInput 8 as the game-controller code uses it, behind an interface, so that the pads'
// handling runs on any system and tests feed recorded device data. The Windows build implements
// it over dinput8 (input/windows); elsewhere there is none. Every call answers a DirectInput
// result code (an HRESULT: negative is a failure).

enum DirectInputResult : int32_t {
  DIRECT_INPUT_OK = 0,
  DIRECT_INPUT_INPUT_LOST = static_cast<int32_t>(0x8007001E),
  DIRECT_INPUT_NOT_ACQUIRED = static_cast<int32_t>(0x8007000C),
  DIRECT_INPUT_GENERIC_FAILURE = static_cast<int32_t>(0x80004005),
};

inline bool DirectInputFailed(int32_t result) { return result < 0; }

// Values of the calls as DirectInput numbers them.
enum DirectInputFlags : uint32_t {
  DIRECT_INPUT_COOPERATION = 6,   // cooperative level: non-exclusive (2), foreground (4)
  DIRECT_INPUT_OBJECTS_AXES = 3,  // object kinds to enumerate
  DIRECT_INPUT_OBJECTS_BUTTONS = 12,
};

using DirectInputGuid = std::array<uint8_t, 16>;

// A device as the enumeration describes it (DirectInput's 580-byte device-instance record). The
// names come from the driver and need not end in a zero.
struct DirectInputDeviceInstance {
  static constexpr size_t kNameSize = 260;

  uint32_t size = 580;
  DirectInputGuid instance{};
  DirectInputGuid product{};
  uint32_t deviceType = 0;
  char instanceName[kNameSize] = {};
  char productName[kNameSize] = {};
  DirectInputGuid forceFeedbackDriver{};
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

// One buffered event of a device: where in the extended joystick state it lies (axes, hats,
// buttons: see GamepadDirectX) and its value.
struct DirectInputEvent {
  uint32_t offset = 0;
  uint32_t data = 0;
};

// An opened device; released when destroyed.
class DirectInputDevice {
public:
  virtual ~DirectInputDevice() = default;

  // With the window that the interface found when it was created.
  virtual int32_t SetCooperativeLevel(uint32_t flags) = 0;
  // The extended joystick state (DIJOYSTATE2) as the data format.
  virtual int32_t SetExtendedJoystickFormat() = 0;
  // How many events the device buffers.
  virtual int32_t SetBufferSize(uint32_t events) = 0;
  virtual int32_t Acquire() = 0;
  virtual int32_t GetCapabilities() = 0;
  // Enumerates the objects of the kinds (DirectInputFlags) and counts them.
  virtual int32_t CountObjects(uint32_t kinds, int32_t& count) = 0;
  virtual int32_t Poll() = 0;
  // Takes up to count buffered events, oldest first; count becomes how many were taken.
  virtual int32_t GetDeviceData(DirectInputEvent* events, uint32_t& count) = 0;
};

// The DirectInput 8 interface.
class DirectInputBackend {
public:
  using DeviceFound = std::function<void(const DirectInputDeviceInstance&)>;

  virtual ~DirectInputBackend() = default;

  // Finds the program's window for the devices' cooperation, then creates the interface.
  virtual int32_t Create() = 0;
  // Releases the interface; the devices opened through it stay usable until destroyed.
  virtual void Release() = 0;
  // Calls found for each attached game controller.
  virtual int32_t EnumGameControllers(const DeviceFound& found) = 0;
  virtual int32_t CreateDevice(const DirectInputGuid& instance,
                               std::unique_ptr<DirectInputDevice>& device) = 0;
};

// The system's DirectInput; null where there is none.
std::unique_ptr<DirectInputBackend> CreatePlatformDirectInput();
