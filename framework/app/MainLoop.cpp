/*
 * Runs the program on the main thread and makes every operating-system call through PlatformHost.
 * RunProgram does the start-up in a fixed order, then repeats RunFramePass until it returns false.
 * Each pass updates and draws, waits on the frame-rate limiter and drains the application's
 * request queue through DrainOSMessages. Video-mode requests go to HandleVideoChange, which may
 * call InitVideo again to rebuild the window and renderer. PlatformState holds the flags and
 * counters they share.
 */
#include "app/MainLoop.h"

#include <limits>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/PlatformHost.h"
#include "app/PlatformState.h"
#include "app/VideoModeManager.h"
#include "app/WindowStyle.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "core/TextUtils.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/gpu/Gpu.h"
#include "platform/Clock.h"
#include "platform/DesktopMetrics.h"
#include "platform/SocketShim.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

constexpr uint32_t kIdleSleepMs = 50;
constexpr uint16_t kIntelVendorId = 0x8086;
// Past this many windows (and video changes that kept the window) every change makes a new one.
constexpr uint32_t kWindowReuseLimit = 2;

// The limit a request asks for, as a whole number of frames per second; no limit for values that
// are not a positive number, and the largest limit for ones beyond it.
int32_t FrameRateLimitFromRequest(float framesPerSecond) {
  // Written as a negated test so that NaN, zero and negative rates all give 0, no limit.
  if (!(framesPerSecond > 0)) {
    return 0;
  }
  // Clamped before the cast, because converting a float beyond int32_t's range is undefined.
  if (framesPerSecond >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  // Truncates: a request of 59.9 gives a limit of 59.
  return static_cast<int32_t>(framesPerSecond);
}

}  // namespace

int RunProgram(PlatformHost& host, const std::string& commandLine) {
  host.PrepareProcess();
  // Each run starts its log afresh, before anything is logged.
  DeleteFileInSaveFolder("log.txt", true);
  if (!commandLine.empty()) {
    for (const std::string& word : SplitText(commandLine, " ")) {
      GetApp()->AddCommandLineWord(word);
    }
  }
  BaseApp* app = GetApp();
  // Only now: the saved-window-size mode of the table binds to the application's settings.
  GetVideoModeManager();
  app->OnStartup();
  StartSockets();
  SeedRandom(GetSystemTickMilliseconds());
  host.RegisterWindowClass();
  app->BeforeVideoInit();
  GetVideoModeManager()->SetFullscreenVideoMode();

  if (!InitVideo(host)) {
    host.ShowMessageBox("Error initializing the video adapter", "Error", PlatformHost::MessageBoxKind::Plain);
  } else if (!app->Init()) {
    host.ShowMessageBox("Error initializing the game.  Did you unzip everything right?",
                        "Unable to load stuff", PlatformHost::MessageBoxKind::Plain);
  } else {
    // Every pass does its own work; the loop only ends when RunFramePass returns false.
    while (RunFramePass(host)) {
    }
  }
  ShutdownProgram(host);
  return 0;
}

bool InitVideo(PlatformHost& host) {
  PlatformState& state = GetPlatformState();
  VideoModeManager& videoModes = *GetVideoModeManager();
  const int32_t width = GetVideoModeWidth();
  const int32_t height = GetVideoModeHeight();
  const VideoMode* mode = videoModes.GetCurrentMode();
  LogMessage("Setting native video mode to %d, %d - Fullscreen: %d Aspect Ratio: %.2f", width, height,
             GetApp()->IsFullscreen() ? 1 : 0, mode != nullptr ? mode->GetAspect() : 0.0f);

  const uint32_t style = GetWindowStyleForVideoMode();
  ScreenRect window = {0, 0, width, height};
  // The window is created with the adjusted rectangle's width and height, not with the raw mode
  // size.
  AdjustWindowRectForStyle(window, style);
  state.active = true;
  if (host.HasMainWindow()) {
    LogWithSource("WARNING", "InitVideo", __LINE__, "%s",
                  ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> Destroy!!!!!!!!!!!!!!!");
    // A window left by an earlier video set-up is destroyed before the new one is made.
    host.DestroyMainWindow();
  }
  if (!host.CreateMainWindow(GetAppName(), style, window.Width(), window.Height())) {
    LogMessage("InitVideo: the main window could not be made");
    return false;
  }
  gpu::PlatformData platform;
  platform.nativeWindow = host.GetNativeWindow();
  gpu::SetPlatformData(platform);
  if (!InitRenderDevice(width, height, static_cast<int32_t>(gpu::RendererType::Direct3D9))) {
    LogMessage("InitVideo: the renderer did not start");
    return false;
  }
  host.ShowMainWindow();
  SetupScreenInfo(width, height, GetScreenOrientation());
  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  // Counts toward kWindowReuseLimit in HandleVideoChange.
  ++state.windowCreationCount;
  return true;
}

bool RunFramePass(PlatformHost& host) {
  PlatformState& state = GetPlatformState();
  BaseApp* app = GetApp();
  if (state.altEnterToggleAllowed && host.IsAltEnterHeld()) {
    LogMessage("Toggle fullscreen");
    app->ToggleFullscreen();
  }
  // Checked after the Alt+Enter toggle and before any update, so a pass after the close request
  // does no work.
  if (state.quitRequested) {
    return false;
  }
  const bool drawing = state.active && !state.minimised;
  if (state.active) {
    host.TrackCursorInsideWindow();
    app->UpdateFrame();
    if (drawing) {
      app->RenderFrame();
    }
  } else {
    // An inactive window is neither updated nor drawn; the thread sleeps 50 ms instead.
    host.Sleep(kIdleSleepMs);
  }
  state.frameRateLimiter.WaitForNextFrame([&host](uint32_t milliseconds) { host.Sleep(milliseconds); });
  if (!DrainOSMessages(host)) {
    return false;
  }
  host.DispatchPendingMessages();
  if (drawing && !state.firstFrameLogged) {
    state.firstFrameLogged = true;
    LogMessage("%s", kFirstFrameLogLine);
  }
  // Sleep(0) gives up the rest of the time slice at the end of every pass.
  host.Sleep(0);
  return true;
}

bool DrainOSMessages(PlatformHost& host) {
  PlatformState& state = GetPlatformState();
  BaseApp* app = GetApp();
  std::deque<OSMessage>& queue = app->GetOSMessages();
  while (!queue.empty()) {
    const OSMessage request = queue.front();
    // Each request is removed before it is acted on, so a handler that changes the queue never
    // meets the request it is handling.
    queue.pop_front();
    switch (request.type) {
      case OSMESSAGE_KEYBOARD_OFF: SetKeyboardActive(false); break;
      case OSMESSAGE_CONNECTION_REQUEST:
        GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_CONNECTION_READY, 1.0f, 0.0f, 0, TIMER_SYSTEM);
        break;
      case OSMESSAGE_FRAME_RATE_LIMIT:
        state.frameRateLimiter.SetLimit(FrameRateLimitFromRequest(request.x));
        break;
      case OSMESSAGE_QUIT:
      case OSMESSAGE_FINISH_APP: host.PostCloseMessage(); break;
      case OSMESSAGE_VIDEO_MODE_REFRESH:
        app->RemoveOSMessagesOfKind(OSMESSAGE_VIDEO_MODE_REFRESH);
        // The return leaves the rest of the queue for the next pass and skips the gpu::Frame
        // below, because HandleVideoChange submits a frame itself.
        return HandleVideoChange(host);
      case OSMESSAGE_VIDEO_MODE_CHANGED: return HandleVideoChange(host);
      default: break;
    }
  }
  if (state.active && !state.minimised) {
    gpu::Frame();
  }
  return true;
}

bool HandleVideoChange(PlatformHost& host) {
  PlatformState& state = GetPlatformState();
  BaseApp* app = GetApp();
  gpu::Frame();
  app->RenderFrame();
  state.active = true;
  // While minimised, the change ends here: textures stay as they are and the window is not
  // rebuilt.
  if (state.minimised) {
    return true;
  }
  app->EnterBackground();
  app->UnloadSurfacesSignal()();
  // windowCreationCount is 1 after start-up. The first change raises it to 2, the second to 3, and
  // the third finds 3 > 2 and rebuilds. An Intel vendor id rebuilds on every change.
  if (state.windowCreationCount > kWindowReuseLimit || app->GetGpuVendorId() == kIntelVendorId) {
    ShutdownRenderDevice();
    // Cleared while the renderer is down; a successful InitVideo sets it again.
    state.active = false;
    if (!InitVideo(host)) {
      host.ShowMessageBox("Error changing video mode", "Error", PlatformHost::MessageBoxKind::Plain);
      return false;
    }
  } else {
    ++state.windowCreationCount;
  }
  SetupOrthoView();
  app->EnterForeground();
  app->LoadSurfacesSignal()();
  return true;
}

void ShutdownProgram(PlatformHost& host) {
  // The application's hooks run only if it still exists; the renderer, window and sockets are
  // released in any case.
  if (IsAppAlive()) {
    BaseApp* app = GetApp();
    app->EnterBackground();
    app->Shutdown();
  }
  ShutdownRenderDevice();
  if (host.HasMainWindow() && !host.DestroyMainWindow()) {
    host.ShowMessageBox("Could Not Release hWnd.", "SHUTDOWN ERROR",
                        PlatformHost::MessageBoxKind::Information);
  }
  StopSockets();
}
