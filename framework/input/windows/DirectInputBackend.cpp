// DirectInput 8 over dinput8.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>

#include <cstring>
#include <vector>

#include "input/DirectInputBackend.h"

namespace {

// Input and result of the window search: the module to match, and the window found (null if none).
struct WindowSearch {
  HINSTANCE module;
  HWND window;
};

// Takes the first visible top-level window of this program. Programs built alike load at the
// same address, so the instance handle alone could name another program's window: the process
// must match too.
BOOL CALLBACK FindAppWindowCallback(HWND window, LPARAM parameter) {
  // The parameter is the address of the WindowSearch made in Create.
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == GetCurrentProcessId() &&
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == search->module &&
      IsWindowVisible(window)) {
    search->window = window;
    // Returning FALSE stops EnumWindows at the first match.
    return FALSE;
  }
  return TRUE;
}

// The counter points to the int32_t that CountObjects set to zero; each object enumerated adds
// one.
BOOL CALLBACK CountObjectCallback(LPCDIDEVICEOBJECTINSTANCEA, LPVOID counter) {
  ++*static_cast<int32_t*>(counter);
  return DIENUM_CONTINUE;
}

// Copies the DirectInput record field by field. The GUIDs are copied byte for byte into arrays of
// their size, and the name fields are copied whole, whether or not they hold a 0 byte.
DirectInputDeviceInstance CopyInstance(const DIDEVICEINSTANCEA& from) {
  DirectInputDeviceInstance to;
  to.size = from.dwSize;
  std::memcpy(to.instance.data(), &from.guidInstance, to.instance.size());
  std::memcpy(to.product.data(), &from.guidProduct, to.product.size());
  to.deviceType = from.dwDevType;
  std::memcpy(to.instanceName, from.tszInstanceName, sizeof to.instanceName);
  std::memcpy(to.productName, from.tszProductName, sizeof to.productName);
  std::memcpy(to.forceFeedbackDriver.data(), &from.guidFFDriver, to.forceFeedbackDriver.size());
  to.usagePage = from.wUsagePage;
  to.usage = from.wUsage;
  return to;
}

// The found parameter is the DeviceFound passed to EnumGameControllers. It runs during
// EnumDevices, once per attached controller, and enumeration always continues.
BOOL CALLBACK GameControllerFoundCallback(LPCDIDEVICEINSTANCEA instance, LPVOID found) {
  (*static_cast<const DirectInputBackend::DeviceFound*>(found))(CopyInstance(*instance));
  return DIENUM_CONTINUE;
}

class DirectInputDeviceWindows : public DirectInputDevice {
public:
  // Takes over one reference to the device and releases it on destruction; copying is deleted so
  // the reference is released once.
  DirectInputDeviceWindows(IDirectInputDevice8A* device, HWND window) : m_device(device), m_window(window) {}
  DirectInputDeviceWindows(const DirectInputDeviceWindows&) = delete;
  DirectInputDeviceWindows& operator=(const DirectInputDeviceWindows&) = delete;
  ~DirectInputDeviceWindows() override { m_device->Release(); }

  // Uses the window found by Create, which is null when no visible window of this process was
  // found.
  int32_t SetCooperativeLevel(uint32_t flags) override {
    return m_device->SetCooperativeLevel(m_window, flags);
  }
  // The DIJOYSTATE2 layout, whose offsets GamepadDirectX decodes.
  int32_t SetExtendedJoystickFormat() override { return m_device->SetDataFormat(&c_dfDIJoystick2); }

  // DIPH_DEVICE with dwObj 0 sets the property for the whole device; GetDeviceData returns
  // buffered events only once a buffer size is set.
  int32_t SetBufferSize(uint32_t events) override {
    DIPROPDWORD property = {};
    property.diph.dwSize = sizeof property;
    property.diph.dwHeaderSize = sizeof property.diph;
    property.diph.dwObj = 0;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = events;
    return m_device->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
  }

  int32_t Acquire() override { return m_device->Acquire(); }

  // The capabilities are read and dropped; only the result is returned.
  int32_t GetCapabilities() override {
    DIDEVCAPS capabilities = {};
    capabilities.dwSize = sizeof capabilities;
    return m_device->GetCapabilities(&capabilities);
  }

  int32_t CountObjects(uint32_t kinds, int32_t& count) override {
    // Reset so that the count covers only this enumeration.
    count = 0;
    return m_device->EnumObjects(CountObjectCallback, &count, kinds);
  }

  int32_t Poll() override { return m_device->Poll(); }

  // The records vector is reused across calls and resized to the count asked for. On return, count
  // is the number taken, at most the number asked for, and 0 when the call failed; e.g. 16 asked
  // with 5 buffered gives 5. Results that succeed with a warning still copy their events.
  int32_t GetDeviceData(DirectInputEvent* events, uint32_t& count) override {
    m_records.resize(count);
    DWORD taken = count;
    const HRESULT result = m_device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_records.data(), &taken, 0);
    count = FAILED(result) ? 0 : static_cast<uint32_t>(taken < count ? taken : count);
    for (uint32_t i = 0; i < count; ++i) {
      events[i].offset = m_records[i].dwOfs;
      events[i].data = m_records[i].dwData;
    }
    return result;
  }

private:
  IDirectInputDevice8A* m_device;
  HWND m_window;
  std::vector<DIDEVICEOBJECTDATA> m_records;
};

class DirectInputWindows : public DirectInputBackend {
public:
  DirectInputWindows() = default;
  DirectInputWindows(const DirectInputWindows&) = delete;
  DirectInputWindows& operator=(const DirectInputWindows&) = delete;
  ~DirectInputWindows() override { Release(); }

  // Releases any earlier interface so that a second Create holds only one. The window is searched
  // again each time and kept for devices created later.
  int32_t Create() override {
    Release();
    const HINSTANCE module = GetModuleHandleA(nullptr);
    WindowSearch search = {module, nullptr};
    EnumWindows(FindAppWindowCallback, reinterpret_cast<LPARAM>(&search));
    m_window = search.window;
    return DirectInput8Create(module, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                              reinterpret_cast<void**>(&m_directInput), nullptr);
  }

  // Does nothing once released, so Close and the destructor may both call it.
  void Release() override {
    if (m_directInput != nullptr) {
      m_directInput->Release();
      m_directInput = nullptr;
    }
  }

  // Lists only attached controllers. The callback receives found through the void pointer and only
  // calls it.
  int32_t EnumGameControllers(const DeviceFound& found) override {
    if (m_directInput == nullptr) {
      return DIERR_NOTINITIALIZED;
    }
    return m_directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, GameControllerFoundCallback,
                                      const_cast<DeviceFound*>(&found), DIEDFL_ATTACHEDONLY);
  }

  int32_t CreateDevice(const DirectInputGuid& instance, std::unique_ptr<DirectInputDevice>& device) override {
    if (m_directInput == nullptr) {
      return DIERR_NOTINITIALIZED;
    }
    // The GUID is rebuilt from the bytes CopyInstance copied; on failure, device is left as it
    // was.
    GUID guid;
    std::memcpy(&guid, instance.data(), sizeof guid);
    IDirectInputDevice8A* created = nullptr;
    const HRESULT result = m_directInput->CreateDevice(guid, &created, nullptr);
    if (SUCCEEDED(result)) {
      device = std::make_unique<DirectInputDeviceWindows>(created, m_window);
    }
    return result;
  }

private:
  IDirectInput8A* m_directInput = nullptr;
  HWND m_window = nullptr;
};

}  // namespace

// The backend comes without an interface; until Create succeeds, enumeration and device creation
// return DIERR_NOTINITIALIZED.
std::unique_ptr<DirectInputBackend> CreatePlatformDirectInput() {
  return std::make_unique<DirectInputWindows>();
}
