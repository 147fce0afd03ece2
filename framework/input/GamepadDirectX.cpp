/*
 * Turns one DirectInput game controller into a Gamepad. Open creates the device on the backend
 * given at construction, sets the extended joystick format and an event buffer, and acquires the
 * device. It then passes the axis and button counts, the product name and the key codes to the
 * base class. Poll reads the buffered events in batches and decodes each one by its offset in the
 * extended joystick state, as an axis, one of the hats or a button. Without an open device Poll
 * reads no events but still runs the base poll.
 */
#include "input/GamepadDirectX.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "runtime/ErrorReport.h"

namespace {

// Events taken per GetDeviceData call; Poll repeats the call until one returns none.
constexpr uint32_t kEventsPerRead = 16;

// Where the values lie in the extended joystick state.
constexpr uint32_t kFirstHatOffset = 32;
constexpr uint32_t kLastHatOffset = 47;
constexpr uint32_t kFirstButtonOffset = 48;
constexpr uint32_t kLastButtonOffset = 175;

// Key codes of buttons 0 to 7; the others keep the pad's default.
constexpr uint32_t kButtonKeyCodes[] = {500039, 500038, 500036, 500037, 500042, 500043, 500040, 500041};

// The axis that the value at the offset sets; -1 for none.
int32_t AxisAtOffset(uint32_t offset) {
  // Offsets step by 4 because each axis is a 32-bit field; e.g. offset 24, the first slider, sets
  // axis 3.
  switch (offset) {
    case 0: return 0;  // X, Y, Z
    case 4: return 1;
    case 8: return 2;
    case 12: return 5;  // rotations about X, Y, Z
    case 16: return 6;
    case 20: return 7;
    case 24: return 3;  // sliders
    case 28: return 4;
    default: return -1;
  }
}

// The device reports axes from 0 to 65535.
float AxisValue(uint32_t data) { return static_cast<float>(static_cast<int32_t>(data)) / 32767 - 1; }

// Matches substrings and is case-sensitive, so a name holding "XBOX" in capitals counts but "Xbox
// One" does not.
bool NameMarksXboxPad(const std::string& name) {
  return name.find("Xbox 360 Wireless") != std::string::npos || name.find("XBOX") != std::string::npos;
}

}  // namespace

GamepadDirectX::GamepadDirectX(GamepadProvider* provider, DirectInputBackend& directInput,
                               const DirectInputDeviceInstance& instance)
    : m_directInput(directInput), m_instance(instance) {
  SetProvider(provider);
}

GamepadDirectX::~GamepadDirectX() { Close(); }

bool GamepadDirectX::Open() {
  // Events cannot be read without the first three steps, so their failure makes Open return false;
  // the later steps only report, and Open still succeeds.
  if (DirectInputFailed(m_directInput.CreateDevice(m_instance.instance, m_device)) || m_device == nullptr) {
    ReportError("Unable to open directinput device");
    return false;
  }
  if (DirectInputFailed(m_device->SetCooperativeLevel(DIRECT_INPUT_COOPERATION))) {
    ReportError("Unable to the set cooperative level");
    return false;
  }
  if (DirectInputFailed(m_device->SetExtendedJoystickFormat())) {
    ReportError("Unable to set device dataformat");
    return false;
  }
  if (DirectInputFailed(m_device->SetBufferSize(kBufferedEvents))) {
    ReportError("Unable to set buffer size attribute on device");
  }
  if (DirectInputFailed(m_device->Acquire())) {
    ReportError("Unable to acquire device");
  }
  if (DirectInputFailed(m_device->GetCapabilities())) {
    ReportError("Unable to getcaps of direct input");
  }
  // Each count stays 0 when its enumeration fails.
  int32_t axisCount = 0;
  int32_t buttonCount = 0;
  if (DirectInputFailed(m_device->CountObjects(DIRECT_INPUT_OBJECTS_AXES, axisCount))) {
    ReportError("Unable to enumerate joystick axis");
  }
  if (DirectInputFailed(m_device->CountObjects(DIRECT_INPUT_OBJECTS_BUTTONS, buttonCount))) {
    ReportError("Unable to enumerate joystickbuttons");
  }
  SetObjectCounts(buttonCount, axisCount);
  // The driver's name need not end within its field.
  const char* productName = m_instance.productName;
  // The search stops at the end of the field, so a name that fills the field without a 0 byte is
  // taken whole.
  const std::string name(productName,
                         std::find(productName, productName + DirectInputDeviceInstance::kNameSize, '\0'));
  SetName(name);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kButtonKeyCodes)); ++i) {
    SetButtonKeyCode(i, kButtonKeyCodes[i]);
  }
  if (NameMarksXboxPad(name)) {
    // Axes 5 and 6 are the rotations about X and Y (offsets 12 and 16).
    SetRightStickAxes(5, 6);
  }
  return true;
}

void GamepadDirectX::Close() { m_device.reset(); }

void GamepadDirectX::Poll() {
  if (m_device != nullptr) {
    m_device->Poll();
    DirectInputEvent events[kEventsPerRead];
    // A lost or unacquired device is acquired again, but that batch still ends the loop as a
    // failure; the next Poll reads from the acquired device.
    for (;;) {
      uint32_t count = kEventsPerRead;
      const int32_t result = m_device->GetDeviceData(events, count);
      if (result == DIRECT_INPUT_INPUT_LOST || result == DIRECT_INPUT_NOT_ACQUIRED) {
        m_device->Acquire();
      }
      if (DirectInputFailed(result) || count == 0) {
        break;
      }
      // The min keeps the index inside events even if the backend reports more than were asked
      // for.
      for (uint32_t i = 0; i < std::min(count, kEventsPerRead); ++i) {
        ApplyEvent(events[i]);
      }
    }
  }
  Gamepad::Poll();
}

void GamepadDirectX::ApplyEvent(const DirectInputEvent& event) {
  const int32_t axis = AxisAtOffset(event.offset);
  if (axis >= 0) {
    GamepadSetAxis(*this, axis, AxisValue(event.data));
  } else if (event.offset >= kFirstHatOffset && event.offset <= kLastHatOffset) {
    // A low word of 0xFFFF means the hat is centred. Otherwise the data is hundredths of a degree,
    // divided as integers: 9000 gives 90 and 4550 gives 45. All four hat fields feed the same hat.
    ApplyHatAngle((event.data & 0xFFFF) == 0xFFFF ? kHatCentred : static_cast<float>(event.data / 100));
  } else if (event.offset >= kFirstButtonOffset && event.offset <= kLastButtonOffset) {
    // Any nonzero low byte counts as pressed; the button index is the offset past 48, so offset 50
    // is button 2.
    EmitButton((event.data & 0xFF) != 0, static_cast<int32_t>(event.offset - kFirstButtonOffset));
  }
}
