/*
 * Turns window events into queued GUI and system messages and into video-mode changes. The pointer
 * handlers record button state in the shared PlatformState, map client positions and post GUI
 * messages on the system timer; OnMouseMove reads the flags OnMouseButton set. A size change is
 * deferred: OnWindowSizeChanged queues OnWindowSizeMessage and OnDisplayChangeMessage, which later
 * reach the video-mode manager and the network client. A move is timed from OnWindowMoveStarted
 * until ReportWindowMovePause, which SizeMoveTimerTick and OnSizeMoveEnded both call; the tick
 * also runs a whole frame so the application keeps drawing.
 */
#include "app/WindowEvents.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/PlatformState.h"
#include "app/VideoModeManager.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/gpu/Gpu.h"
#include "platform/Clock.h"

namespace {

// Pauses of this length or less are not reported.
constexpr uint32_t kMovePauseReportMs = 300;

void PostPointer(int32_t type, float x, float y, int32_t finger, int32_t modifiers) {
  // Posted with no delay.
  GetMessageManager()->QueueGUIMessageXYII(type, x, y, finger, modifiers, 0, TIMER_SYSTEM);
}

// The game's network client hears of display changes unless a menu that changes the video mode
// is open (it handles the change itself).
bool ShouldTellNetworkClientOfDisplayChange() {
  // The root entity must exist; it is dereferenced.
  Entity* root = AppRootEntity();
  return GameHasNetworkClient() && root->FindEntity("OptionsMenu") == nullptr &&
         root->FindEntity("ResolutionMenu") == nullptr;
}

}  // namespace

void OnMouseButton(int32_t finger, bool down, int32_t x, int32_t y, int32_t modifiers) {
  PlatformState& state = GetPlatformState();
  (finger == 0 ? state.leftButtonDown : state.rightButtonDown) = down;
  MapInputPointI(x, y);
  PostPointer(down ? GUI_MESSAGE_CLICK_START : GUI_MESSAGE_CLICK_END, static_cast<float>(x),
              static_cast<float>(y), finger, modifiers);
}

void OnMouseMove(float x, float y, int32_t modifiers) {
  const PlatformState& state = GetPlatformState();
  // Mapped in place, so every post below carries the mapped position; each held button gets its
  // own move, the raw move always finger 0.
  MapInputPoint(x, y);
  if (state.leftButtonDown) {
    PostPointer(GUI_MESSAGE_CLICK_MOVE, x, y, 0, modifiers);
  }
  if (state.rightButtonDown) {
    PostPointer(GUI_MESSAGE_CLICK_MOVE, x, y, 1, modifiers);
  }
  PostPointer(GUI_MESSAGE_CLICK_MOVE_RAW, x, y, 0, modifiers);
}

void OnMouseWheel(int32_t x, int32_t y, int32_t delta, int32_t modifiers) {
  MapInputPointI(x, y);
  SendMouseWheelMessage(GetMessageManager(), GUI_MESSAGE_MOUSE_WHEEL, x, y, delta, modifiers, 0,
                        TIMER_SYSTEM);
}

void SendMouseWheelMessage(MessageManager* manager, int32_t type, int32_t x, int32_t y, int32_t parm3,
                           int32_t parm4, uint32_t delayMs, int32_t timing) {
  manager->QueueGUIMessageXYII(type, static_cast<float>(x), static_cast<float>(y), parm3, parm4, delayMs,
                               timing);
}

void OnWindowSizeChanged(uint32_t width, uint32_t height, bool displayChanged) {
  // The manager's size is compared now, before the size message below is queued and run.
  if (GetVideoModeManager()->IsCurrentSize(width, height)) {
    GetApp()->RemoveOSMessagesOfKind(OSMESSAGE_VIDEO_MODE_CHANGED);  // the window has that size already
  }
  MessageManager& messages = *GetMessageManager();
  // A minimised window reports no size; as a size it would switch the video mode.
  if (width != 0 && height != 0) {
    VariantList size;
    size[0].SetUInt32(width);
    size[1].SetUInt32(height);
    messages.QueueCallStaticFunction(&OnWindowSizeMessage, 0, &size,
                                     static_cast<int32_t>(AppGameTickRunning()));
  }
  if (displayChanged && ShouldTellNetworkClientOfDisplayChange()) {
    messages.QueueCallStaticFunction(&OnDisplayChangeMessage, 0, nullptr,
                                     static_cast<int32_t>(AppGameTickRunning()));
  }
}

void OnWindowSizeMessage(VariantList* arguments) {
  GetVideoModeManager()->OnWMSize((*arguments)[0].GetUInt32(), (*arguments)[1].GetUInt32());
}

void OnDisplayChangeMessage(VariantList*) {
  // Checked again when the message runs, since a menu may have opened after it was queued.
  if (ShouldTellNetworkClientOfDisplayChange()) {
    NetworkClientDisplayChanged(1);
  }
}

void OnWindowMoveStarted() {
  PlatformState& state = GetPlatformState();
  state.moveTimed = true;
  state.moveStartTime = GetSystemTickMilliseconds();
}

void ReportWindowMovePause() {
  PlatformState& state = GetPlatformState();
  if (!state.moveTimed) {
    return;
  }
  state.moveTimed = false;
  // Move begun at 1000 and reported at 1400: 400 ms, more than 300, so it is posted; at 1250
  // nothing is posted, but the move is forgotten all the same.
  const uint32_t elapsed = GetSystemTickMilliseconds() - state.moveStartTime;
  if (elapsed > kMovePauseReportMs && IsAppAlive()) {
    GetMessageManager()->QueueSystemMessageVariant(SYSTEM_MESSAGE_WINDOW_MOVE_PAUSE, Variant(elapsed), 0,
                                                   TIMER_SYSTEM);
  }
}

void SizeMoveTimerTick() {
  // The first tick after a move began reports it, so a long move is reported once.
  ReportWindowMovePause();
  if (IsAppAlive()) {
    GetApp()->UpdateFrame();
    gpu::Frame();
    GetApp()->RenderFrame();
  }
}

void OnSizeMoveEnded() {
  ReportWindowMovePause();
  GetApp()->ScreenSizeChanged();
}

void OnCursorInsideCheck(bool inside) {
  PlatformState& state = GetPlatformState();
  if (inside) {
    // Only the change from inside to outside releases touches, so repeated checks outside release
    // them once.
    state.cursorInside = true;
  } else if (state.cursorInside) {
    state.cursorInside = false;
    GetApp()->ReleaseAllTouches();  // no press stays stuck when the mouse leaves the window
  }
}

Vec2i GetCenteredWindowPosition(const ScreenRect& window, const ScreenRect& desktop) {
  // Whole-pixel halves: a 1280 x 820 window on a 1920 x 1080 desktop gives (320, 130).
  Vec2i position(desktop.Width() / 2 - window.Width() / 2, desktop.Height() / 2 - window.Height() / 2);
  VideoMode* mode = GetVideoModeManager()->GetCurrentMode();
  // A mode that got its declared size was not cut to the usable area, so it needs no shift.
  if (mode == nullptr || mode->GetSize() == mode->GetDeclaredSize()) {
    return position;
  }
  const FullscreenVideoMode* fullscreen = GetFullscreenVideoMode();
  const int32_t halfWidth = fullscreen->GetTaskbarRect().Width() / 2;
  const int32_t halfHeight = fullscreen->GetTaskbarRect().Height() / 2;
  switch (fullscreen->GetTaskbarEdge()) {
    // Bottom taskbar 1920 x 40: y drops by 20, giving 110; edge 3 and any value outside 0 to 2
    // shift left.
    case 0: position.y -= halfHeight; break;
    case 1: position.y += halfHeight; break;
    case 2: position.x += halfWidth; break;
    default: position.x -= halfWidth; break;
  }
  return position;
}
