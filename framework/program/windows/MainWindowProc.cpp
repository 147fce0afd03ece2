/*
 * Routes the main window's messages into the app's platform layer: size, move, keyboard, mouse,
 * wheel and touch messages become calls into the app headers, with modifier bits read from the
 * live key state. Touch support is optional: RegisterTouchInput looks up the touch functions in
 * user32 at run time and stores them in g_touch, and OnTouch falls back to default handling while
 * they are missing. Mouse messages that Windows makes from touch are recognised by their
 * extra-info signature and dropped, so a touch reaches the app once. A 33 ms timer calls
 * SizeMoveTimerTick while the window is being moved or resized.
 */
#include "program/windows/MainWindowProc.h"

#include <memory>
#include <new>

#include <windowsx.h>

#include "app/BaseApp.h"
#include "app/KeyTranslation.h"
#include "app/PlatformState.h"
#include "app/TouchSlotTable.h"
#include "app/VideoModeManager.h"
#include "app/WindowEvents.h"
#include "app/WindowSizing.h"
#include "platform/Clipboard.h"
#include "program/windows/WindowsPlatformHost.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// About 30 ticks per second.
constexpr UINT kSizeMoveTimerMs = 33;
// The mask of the extra-info signature carried by mouse messages that Windows makes from pen or
// touch input.
constexpr LPARAM kTouchSignatureMask = 0xFF515700;
constexpr UINT kTouchMessage = 0x0240;  // WM_TOUCH

// The system's touch record (TOUCHINPUT, 48 bytes), declared here since the functions that fill
// it are looked up at run time.
struct TouchPoint {
  // OnTouch divides by 100 to get pixels.
  LONG x;  // hundredths of a screen pixel
  LONG y;
  HANDLE source;
  DWORD id;
  DWORD flags;
  DWORD mask;
  DWORD time;
  ULONG_PTR extraInfo;
  DWORD contactWidth;
  DWORD contactHeight;
};
// The size matches the 64-bit layout with an 8-byte handle and extra-info field; OnTouch passes
// this size as the record size.
static_assert(sizeof(TouchPoint) == 48, "the system's touch record");

using GetTouchInputInfoFunction = BOOL(WINAPI*)(HANDLE, UINT, TouchPoint*, int);
using CloseTouchInputHandleFunction = BOOL(WINAPI*)(HANDLE);
using RegisterTouchWindowFunction = BOOL(WINAPI*)(HWND, ULONG);

struct TouchFunctions {
  GetTouchInputInfoFunction getTouchInputInfo = nullptr;
  CloseTouchInputHandleFunction closeTouchInputHandle = nullptr;
  RegisterTouchWindowFunction registerTouchWindow = nullptr;
};
// getTouchInputInfo is non-null only when all three functions were found.
TouchFunctions g_touch;
UINT_PTR g_sizeMoveTimer = 0;

// The characters of keys through the keyboard layout of the thread, read once.
class WindowsKeyboard : public KeyboardSystem {
public:
  int32_t VirtualKeyToChar(int32_t key) override {
    BYTE state[256];
    // Virtual key codes run from 1 to 254; the key state lets ToAsciiEx apply Shift and the other
    // held keys.
    if (key < 1 || key > 254 || !GetKeyboardState(state)) {
      return 0;
    }
    // Static, so the layout is read at the first key press and kept for the whole run.
    static const HKL layout = GetKeyboardLayout(0);
    WORD characters[2] = {0, 0};
    const int count = ToAsciiEx(static_cast<UINT>(key), static_cast<UINT>(key), state, characters, 0, layout);
    // Returns the low byte of the first character; a key without one returns its own code, and
    // with Shift held the 'A' key (0x41) gives 'A' rather than 'a'.
    return count != 0 ? static_cast<int32_t>(characters[0] & 0xFF) : key;
  }
  std::string ReadClipboardText() override { return ::ReadClipboardText(); }
};

// The high bit of GetKeyState marks a key that is down.
bool IsKeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

template <typename Function>
Function LookUpUser32(const char* name) {
  // The cast goes through void* to turn the data pointer into a function pointer; a missing name
  // gives null.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32"), name)));
}

void CALLBACK OnSizeMoveTimer(HWND, UINT, UINT_PTR, DWORD) { SizeMoveTimerTick(); }

void StopSizeMoveTimer() {
  if (g_sizeMoveTimer != 0) {
    // The timer was set without a window, so it is killed by its id alone, and the id reset lets
    // the next move start a new one.
    KillTimer(nullptr, g_sizeMoveTimer);
    g_sizeMoveTimer = 0;
  }
}

LRESULT OnSizing(HWND window, UINT message, WPARAM edge, LPARAM lParam) {
  // Without the aspect lock Windows sizes the window in the default way.
  if (!IsAspectLockApplied(IsKeyHeld(VK_SHIFT))) {
    return DefWindowProcA(window, message, edge, lParam);
  }
  const VideoSize size = GetVideoModeManager()->GetCurrentSize();
  RECT windowRect;
  RECT clientRect;
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &clientRect);
  // The frame sizes are the border and caption, measured as the window size minus the client size.
  const int32_t frameWidth = (windowRect.right - windowRect.left) - (clientRect.right - clientRect.left);
  const int32_t frameHeight = (windowRect.bottom - windowRect.top) - (clientRect.bottom - clientRect.top);
  RECT* dragged = reinterpret_cast<RECT*>(lParam);
  ScreenRect rect = {dragged->left, dragged->top, dragged->right, dragged->bottom};
  ApplyAspectLock(static_cast<int32_t>(edge),
                  static_cast<float>(size.width) / static_cast<float>(size.height), frameWidth, frameHeight,
                  rect);
  *dragged = {rect.left, rect.top, rect.right, rect.bottom};
  // Returning 1 tells Windows the dragged rectangle was changed.
  return 1;
}

LRESULT OnTouch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_touch.getTouchInputInfo == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // The low word of wParam holds the number of touch points.
  const UINT count = LOWORD(wParam);
  // nothrow: a failed allocation falls back to default handling instead of throwing out of the
  // window procedure.
  std::unique_ptr<TouchPoint[]> points(new (std::nothrow) TouchPoint[count]);
  const HANDLE touches = reinterpret_cast<HANDLE>(lParam);
  if (!points || !g_touch.getTouchInputInfo(touches, count, points.get(), sizeof(TouchPoint))) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  const int32_t modifiers = GetModifierKeyBits();
  for (UINT i = 0; i < count; ++i) {
    // From hundredths of a screen pixel to whole pixels, then into client coordinates.
    POINT position = {points[i].x / 100, points[i].y / 100};
    ScreenToClient(window, &position);
    HandleTouchPoint(GetPlatformState().touchSlots, points[i].id, points[i].flags,
                     static_cast<float>(position.x), static_cast<float>(position.y), modifiers);
  }
  // The handle is closed only after the points were read; on the paths above it is handed on to
  // DefWindowProcA.
  if (!g_touch.closeTouchInputHandle(touches)) {
    LogMessage("Error closing..");
  }
  return 0;
}

LRESULT OnMouseWheelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The wheel's position is in screen coordinates, taken from where the message was sent rather
  // than from lParam.
  const DWORD position = GetMessagePos();
  POINT point = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (ScreenToClient(window, &point)) {
    OnMouseWheel(point.x, point.y, GET_WHEEL_DELTA_WPARAM(wParam), GetModifierKeyBits());
  }
  // Wheel messages still reach default processing after the app has seen them.
  return DefWindowProcA(window, message, wParam, lParam);
}

void OnSystemCommand(WPARAM command) {
  PlatformState& state = GetPlatformState();
  // The low four bits are used by the system, so they are masked off before the command is
  // compared.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      LogMessage("App minimized.");
      state.minimised = true;
      break;
    case SC_RESTORE:
      LogMessage("App maximized");
      state.minimised = false;
      break;
    // Only logged: after the break the message reaches DefWindowProcA, which sends WM_CLOSE,
    // handled in MainWindowProc.
    case SC_CLOSE: LogMessage("App shutting down from getting the X clicked"); break;
    case SC_MOVE: OnWindowMoveStarted(); break;
    default: break;
  }
}

}  // namespace

int32_t GetModifierKeyBits() {
  return (IsKeyHeld(VK_CONTROL) ? MODIFIER_CONTROL : 0) | (IsKeyHeld(VK_MENU) ? MODIFIER_ALT : 0) |
         (IsKeyHeld(VK_SHIFT) ? MODIFIER_SHIFT : 0);
}

bool IsTouchGeneratedMouseMessage() {
  // While the app is inactive every mouse button message counts as touch-made and is dropped as
  // well.
  return !GetPlatformState().active || (GetMessageExtraInfo() & kTouchSignatureMask) == kTouchSignatureMask;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PlatformState& state = GetPlatformState();
  switch (message) {
    case WM_SIZE:
    case WM_DISPLAYCHANGE:
      // Both messages carry the new width and height in the low and high words of lParam; the flag
      // tells them apart.
      OnWindowSizeChanged(LOWORD(lParam), HIWORD(lParam), message == WM_DISPLAYCHANGE);
      break;
    case WM_PAINT:
      // BeginPaint and EndPaint validate the update region, so Windows stops sending WM_PAINT for
      // it.
      if (GetUpdateRect(window, nullptr, FALSE)) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
      }
      return 1;
    case WM_ACTIVATE: return 1;
    case WM_CLOSE:
      state.quitRequested = true;  // the window stays until the frame loop has ended
      return 1;
    case WM_WINDOWPOSCHANGING: ReportWindowMovePause(); break;
    // The timer also stops when a button comes up over the frame.
    case WM_NCLBUTTONUP: StopSizeMoveTimer(); break;
    case WM_ENTERSIZEMOVE:
      // Guarded so that only one timer runs at a time.
      if (g_sizeMoveTimer == 0) {
        g_sizeMoveTimer = SetTimer(nullptr, 0, kSizeMoveTimerMs, OnSizeMoveTimer);
      }
      break;
    case WM_EXITSIZEMOVE:
      StopSizeMoveTimer();
      OnSizeMoveEnded();
      break;
    case WM_SYSCOMMAND: OnSystemCommand(wParam); break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        LogMessage("WM command escape");
      }
      break;
    case WM_KEYDOWN:
      if (state.active) {
        static WindowsKeyboard keyboard;
        // Bit 30 is the key's previous state, set on auto-repeat.
        const bool repeat = (lParam & (1 << 30)) != 0;
        // When HandleKeyDown returns false the message ends here; otherwise it goes on to
        // DefWindowProcA.
        if (!HandleKeyDown(keyboard, static_cast<int32_t>(wParam), repeat, GetModifierKeyBits())) {
          return 1;
        }
      }
      break;
    case WM_KEYUP: HandleKeyUp(static_cast<int32_t>(wParam), GetModifierKeyBits()); break;
    case WM_MOUSEMOVE:
      // Mouse moves made from touch are skipped, as for the buttons.
      if (state.active && (GetMessageExtraInfo() & kTouchSignatureMask) != kTouchSignatureMask) {
        OnMouseMove(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)),
                    GetModifierKeyBits());
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
      if (!IsTouchGeneratedMouseMessage()) {
        const bool right =
            message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK || message == WM_RBUTTONUP;
        const bool down = message != WM_LBUTTONUP && message != WM_RBUTTONUP;
        // Button 0 is left, 1 right; a double click counts as a press.
        OnMouseButton(right ? 1 : 0, down, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), GetModifierKeyBits());
      }
      break;
    case WM_MOUSEWHEEL: return OnMouseWheelMessage(window, message, wParam, lParam);
    case WM_SIZING: return OnSizing(window, message, wParam, lParam);
    // The touch message is matched by its number, kept as a constant in this file.
    case kTouchMessage: return OnTouch(window, message, wParam, lParam);
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CenterWindowOnDesktop(HWND window) {
  RECT windowRect;
  RECT desktopRect;
  GetWindowRect(window, &windowRect);
  GetWindowRect(GetDesktopWindow(), &desktopRect);
  const ScreenRect windowArea = {windowRect.left, windowRect.top, windowRect.right, windowRect.bottom};
  const ScreenRect desktopArea = {desktopRect.left, desktopRect.top, desktopRect.right, desktopRect.bottom};
  // The window keeps its size; only its position changes.
  const Vec2i position = GetCenteredWindowPosition(windowArea, desktopArea);
  // Flags 0: the window moves to that place and comes to the top of the z-order.
  SetWindowPos(window, HWND_TOP, position.x, position.y, windowArea.Width(), windowArea.Height(), 0);
}

void RegisterTouchInput() {
  g_touch.getTouchInputInfo = LookUpUser32<GetTouchInputInfoFunction>("GetTouchInputInfo");
  if (g_touch.getTouchInputInfo == nullptr) {
    return;
  }
  g_touch.closeTouchInputHandle = LookUpUser32<CloseTouchInputHandleFunction>("CloseTouchInputHandle");
  g_touch.registerTouchWindow = LookUpUser32<RegisterTouchWindowFunction>("RegisterTouchWindow");
  // All three functions are needed; clearing getTouchInputInfo keeps OnTouch on the default path.
  if (g_touch.closeTouchInputHandle == nullptr || g_touch.registerTouchWindow == nullptr) {
    g_touch.getTouchInputInfo = nullptr;
    ReportError("Error finding multitouch functions, weird, because GetTouchInputInfo was there");
    return;
  }
  // The main window must already exist; flags 0 ask for the default touch behaviour.
  if (!g_touch.registerTouchWindow(GetMainWindowHandle(), 0)) {
    // Reported, not asked about in a modal box: nothing depends on the answer, and systems
    // without touch support (wine among them) would stop at the box on every start.
    ReportError("Error registering for multitouch events (%lu)", GetLastError());
  }
}

void TrackCursorInsideWindow() {
  POINT cursor;
  if (!GetCursorPos(&cursor)) {
    return;
  }
  HWND window = GetMainWindowHandle();
  RECT client;
  GetClientRect(window, &client);
  POINT topLeft = {client.left, client.top};
  POINT bottomRight = {client.right, client.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  // The client edges count as inside on all four sides.
  const bool inside = cursor.x >= topLeft.x && cursor.x <= bottomRight.x && cursor.y >= topLeft.y &&
                      cursor.y <= bottomRight.y;
  OnCursorInsideCheck(inside);
}
