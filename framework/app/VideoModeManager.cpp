/*
 * Keeps the process-wide table of named window sizes and applies one of them at a time.
 * GetVideoModeManager builds the manager once and fills it through AddDefaultVideoModes, which
 * ends by applying "Windows". Every switch passes through ApplyVideoMode, which swaps a mode
 * larger than the desktop for the full-screen one, records the mode and its computed size, sets
 * the emulated platform and orientation and notifies the application. OnWMSize matches a size the
 * user dragged the window to against the listed desktop modes and falls back to the full-screen
 * mode, which is reached by the name "FullscreenMode" rather than through the table.
 */
#include "app/VideoModeManager.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// The single manager; resetting it destroys every mode the table owns.
std::unique_ptr<VideoModeManager> g_manager;

// The first mode added and the one SetVideoMode falls back to; without it SetVideoMode reports an
// error and changes nothing.
constexpr char kWindowsModeName[] = "Windows";

// One row of a per-platform table; a nonzero orientation is forced when the mode is applied.
struct DefaultMode {
  const char* name;
  uint32_t width;
  uint32_t height;
  int32_t orientation;
};

// Desktop modes come before the saved window size and the native desktop size.
const DefaultMode kWindowsModes[] = {
    {"Windows0", 1920, 1080, 0}, {"Windows1", 1600, 900, 0},     {"Windows2", 1440, 900, 0},
    {"Windows3", 1366, 768, 0},  {"Windows Wide", 1280, 800, 0},
};
const DefaultMode kOsxModes[] = {{"OSX", 1024, 768, 0}, {"OSX Wide", 1280, 800, 0}};
// Only these rows force orientation 1; the other tables keep 0 even for rows named "Landscape", so
// those force nothing.
const DefaultMode kIosModes[] = {
    {"iPhone", 320, 480, 0},    {"iPhone Landscape", 480, 320, 1},
    {"iPad", 768, 1024, 0},     {"iPad Landscape", 1024, 768, 1},
    {"iPhone4", 640, 960, 0},   {"iPhone4 Landscape", 960, 640, 1},
    {"iPhone5", 640, 1136, 0},  {"iPhone5 Landscape", 1136, 640, 1},
    {"iPad HD", 1536, 2048, 0}, {"iPad HD Landscape", 2048, 1536, 1},
};
const DefaultMode kWebOsModes[] = {
    {"Pre", 320, 480, 0},
    {"Pre Landscape", 480, 320, 0},
    {"Pixi", 320, 400, 0},
    {"Pre 3", 480, 800, 0},
    {"Pre 3 Landscape", 800, 480, 0},
    {"Touchpad", 768, 1024, 0},
    {"Touchpad Landscape", 1024, 768, 0},
};
const DefaultMode kAndroidModes[] = {
    {"G1", 320, 480, 0},
    {"G1 Landscape", 480, 320, 0},
    {"Nexus One", 480, 800, 0},
    {"Nexus One Landscape", 800, 480, 0},
    {"Droid Landscape", 854, 480, 0},
    {"Xoom Landscape", 1280, 800, 0},
    {"Xoom", 800, 1280, 0},
    {"Galaxy Tab 7.7 Landscape", 1024, 600, 0},
    {"Galaxy Tab 10.1 Landscape", 1280, 800, 0},
    {"Xperia Play Landscape", 854, 480, 0},
    {"LG Optimus G Landscape", 1280, 768, 0},
    {"Cubot", 1280, 720, 0},
    {"Nexus 4 Visible", 1200, 768, 0},
    {"Nexus 7", 1200, 800, 0},
    {"Nexus 7B Visible", 1200, 704, 0},
    {"Nexus 7B", 1920, 1200, 0},
    {"Nexus 5 Visible Landscape", 1794, 1080, 0},
    {"Android HD", 1920, 1080, 0},
    {"Galaxy Note 4", 2560, 1440, 0},
    {"Galaxy Note 5", 3840, 2160, 0},
    {"LG G4 Visible Landscape", 2392, 1440, 0},
};
const DefaultMode kPlaybookModes[] = {{"Playbook", 600, 1024, 0}, {"Playbook Landscape", 1024, 600, 0}};
const DefaultMode kFlashModes[] = {{"Flash", 640, 480, 0}};

}  // namespace

// The current size stays 0 x 0 and no mode is current until a mode is applied.
VideoModeManager::VideoModeManager() {
  // A plain announcement in the form of the checks' reports; it is no error.
  LogMessage("(LOG) VideoModeManager::VideoModeManager:%d: VideoModeManager", __LINE__);
}

void VideoModeManager::AddDefaultVideoModes() {
  // Generic so that tables of any length pass; each row gets aspect 0, so only "Windows" carries
  // 1.0.
  auto addAll = [this](const auto& modes, int32_t platformId) {
    for (const DefaultMode& mode : modes) {
      AddVideoMode(mode.name, mode.width, mode.height, platformId, mode.orientation, 0.0f);
    }
  };
  AddVideoMode(kWindowsModeName, 1024, 768, PLATFORM_WINDOWS, 0, 1.0f);
  addAll(kWindowsModes, PLATFORM_WINDOWS);
  // Added with InsertVideoMode, which makes no duplicate-name check.
  InsertVideoMode(std::make_unique<SavedVideoMode>());
  int32_t desktopWidth = 0;
  int32_t desktopHeight = 0;
  GetDesktopResolution(desktopWidth, desktopHeight);
  // A negative side is clamped before the unsigned cast: -1 becomes 0, not 4294967295, and a 0
  // side keeps the mode out of GetCustomVideoModes.
  AddVideoMode("Windows Native", static_cast<uint32_t>(std::max(desktopWidth, 0)),
               static_cast<uint32_t>(std::max(desktopHeight, 0)), PLATFORM_WINDOWS, 0, 0.0f);
  addAll(kOsxModes, PLATFORM_OSX);
  addAll(kIosModes, PLATFORM_IOS);
  addAll(kWebOsModes, PLATFORM_WEBOS);
  addAll(kAndroidModes, PLATFORM_ANDROID);
  addAll(kPlaybookModes, PLATFORM_PLAYBOOK);
  addAll(kFlashModes, PLATFORM_FLASH);
  // "Windows" is 1024 x 768; on an 800 x 600 desktop ApplyVideoMode puts the full-screen mode in
  // its place.
  SetVideoMode();
}

void VideoModeManager::AddVideoMode(const std::string& name, uint32_t width, uint32_t height,
                                    int32_t platformId, int32_t orientation, float aspect) {
  // GetVideoMode also answers for "FullscreenMode", so that name is refused too.
  if (GetVideoMode(name) != nullptr) {
    LogWithSource("ERROR", "VideoModeManager::AddVideoMode", __LINE__, "VideoMode '%s' already exists",
                  name.c_str());
    return;
  }
  InsertVideoMode(std::make_unique<VideoMode>(name, width, height, platformId, orientation, aspect));
}

void VideoModeManager::InsertVideoMode(std::unique_ptr<VideoMode> mode) {
  // Copied so the key does not refer into the mode being moved into the map.
  const std::string name = mode->GetName();
  // With a name already present, emplace keeps the old entry and the new mode is destroyed on
  // return.
  m_modes.emplace(name, std::move(mode));
}

VideoMode* VideoModeManager::GetVideoMode(const std::string& name) {
  // Tested before the table, so a table entry of this name would never be returned.
  if (name == "FullscreenMode") {
    return GetFullscreenVideoMode();
  }
  const auto found = m_modes.find(name);
  return found != m_modes.end() ? found->second.get() : nullptr;
}

void VideoModeManager::DeleteAllVideoModes() {
  for (const auto& entry : m_modes) {
    // Cleared when it points into the table, since clearing the map destroys those modes.
    if (entry.second.get() == m_currentMode) {
      m_currentMode = nullptr;
    }
  }
  m_modes.clear();
}

void VideoModeManager::GetCustomVideoModes(std::vector<VideoMode*>& modes) {
  modes.clear();
  FullscreenVideoMode* desktop = GetFullscreenVideoMode();
  modes.push_back(desktop);
  const VideoSize desktopSize = desktop->GetDeclaredSize();
  for (const auto& entry : m_modes) {
    VideoMode* mode = entry.second.get();
    const VideoSize size = mode->GetDeclaredSize();
    const bool fits = size.width <= desktopSize.width && size.height <= desktopSize.height;
    // Nonzero sides skip a saved mode still at 0 x 0; a mode equal to the desktop's size is
    // covered by the full-screen entry. The map iterates by name, so of two modes of one size the
    // first name wins; on a 1920 x 1080 desktop "Windows0" is left out and "Windows" (1024 x 768)
    // is listed.
    if (mode->GetPlatformId() == PLATFORM_WINDOWS && size.width != 0 && size.height != 0 &&
        size != desktopSize && fits && std::none_of(modes.begin(), modes.end(), [&](VideoMode* listed) {
          return listed->GetDeclaredSize() == size;
        })) {
      modes.push_back(mode);
    }
  }
  // Only widths are compared and the sort is stable, so modes of equal width keep their name
  // order.
  std::stable_sort(modes.begin(), modes.end(), [](VideoMode* a, VideoMode* b) {
    return a->GetDeclaredSize().width < b->GetDeclaredSize().width;
  });
}

VideoMode* VideoModeManager::GetRequestedVideoMode() {
  if (GetApp()->IsFullscreen()) {
    return nullptr;
  }
  std::string name;
  // The game fills the name; an empty name or an unknown one gives null.
  GetApp()->GameHook12(name);
  return name.empty() ? nullptr : GetVideoMode(name);
}

void VideoModeManager::SetFullscreenVideoMode() {
  if (GetApp()->IsFullscreen()) {
    ApplyVideoMode(GetVideoMode("FullscreenMode"));
    return;
  }
  if (VideoMode* requested = GetRequestedVideoMode()) {
    ApplyVideoMode(requested);
  } else {
    SetVideoMode();
  }
}

void VideoModeManager::SetVideoMode() {
  VideoMode* mode = GetVideoMode(kWindowsModeName);
  if (mode == nullptr) {
    LogWithSource("ERROR", "VideoModeManager::SetVideoMode", __LINE__, "%s", "videoMode != nullptr");
    return;
  }
  ApplyVideoMode(mode);
}

void VideoModeManager::SelectVideoModeByName(const std::string& name) {
  // Re-applying is skipped only in a window whose current mode already has this name; in
  // full-screen mode the mode is always applied again.
  const bool alreadyCurrent =
      !GetApp()->IsFullscreen() && m_currentMode != nullptr && m_currentMode->GetName() == name;
  if (!alreadyCurrent) {
    if (VideoMode* mode = GetVideoMode(name)) {
      ApplyVideoMode(mode);
    } else {
      // An unknown name gives "Windows", yet the game below still hears the requested name.
      SetVideoMode();
    }
  }
  GetApp()->GameHook10(name);
  GetApp()->GameHook16(0);
}

void VideoModeManager::ApplyVideoMode(VideoMode* mode) {
  FullscreenVideoMode* desktop = GetFullscreenVideoMode();
  // The mode must not be null. Declared sizes are compared, not computed ones: "iPad HD Landscape"
  // (2048 x 1536) on a 1920 x 1080 desktop gives the full-screen mode.
  const VideoSize declared = mode->GetDeclaredSize();
  const VideoSize desktopSize = desktop->GetDeclaredSize();
  if (declared.width > desktopSize.width || declared.height > desktopSize.height) {
    mode = desktop;
  }
  // GetSize cuts each side to the usable desktop, so the recorded size can be smaller than the
  // declared one.
  m_currentSize = mode->GetSize();
  SetEmulatedPlatformID(mode->GetPlatformId());
  SetForcedOrientation(mode->GetOrientation());
  m_currentMode = mode;
  GetApp()->NotifyVideoModeChanged();
}

VideoMode* VideoModeManager::FindModeOfSize(const std::vector<VideoMode*>& modes, const VideoSize& size) {
  const auto found =
      std::find_if(modes.begin(), modes.end(), [&](VideoMode* mode) { return mode->GetSize() == size; });
  return found != modes.end() ? *found : nullptr;
}

void VideoModeManager::OnWMSize(uint32_t width, uint32_t height) {
  // Nothing to do when the window already has the applied size.
  if (IsCurrentSize(width, height)) {
    return;
  }
  std::vector<VideoMode*> modes;
  GetCustomVideoModes(modes);
  if (modes.empty()) {
    LogWithSource("ERROR", "VideoModeManager::OnWMSize", __LINE__, "%s", "!outVideoModes.empty()");
    return;
  }
  // Current 1024 x 768 maximised to 1920 x 1040: both sides grew, so the listed mode of 1024 x 768
  // is applied again. When none has that size, an error is logged and the size is matched like any
  // other.
  if (width > m_currentSize.width && height > m_currentSize.height) {
    // Grown both ways (maximised): back to the mode of the current size.
    if (VideoMode* current = FindModeOfSize(modes, m_currentSize)) {
      ApplyVideoMode(current);
      return;
    }
    LogWithSource("ERROR", "VideoModeManager::OnWMSize", __LINE__, "%s",
                  "(actualScreenResolution) video mode not found");
  }
  if (VideoMode* matching = FindModeOfSize(modes, {width, height})) {
    if (matching->GetSize() != m_currentSize) {
      ApplyVideoMode(matching);
    }
    return;
  }
  // No listed mode has the dragged size, so the window goes to the full-screen mode unless it
  // already has that size.
  FullscreenVideoMode* desktop = GetFullscreenVideoMode();
  if (desktop->GetSize() != m_currentSize) {
    ApplyVideoMode(desktop);
  }
}

VideoModeManager* GetVideoModeManager() {
  if (!g_manager) {
    g_manager = std::make_unique<VideoModeManager>();
    g_manager->AddDefaultVideoModes();
    // Installed only after the table is built and "Windows" applied; the function calls back into
    // this one, which by then returns the existing manager.
    SetVideoModeSizeSource([] { return Vec2i(GetVideoModeWidth(), GetVideoModeHeight()); });
  }
  return g_manager.get();
}

void ResetVideoModeManager() {
  // Cleared first: the source calls GetVideoModeManager, which would build a new manager if asked
  // after the reset.
  SetVideoModeSizeSource(nullptr);
  g_manager.reset();
}

// Both create the manager when none exists; the unsigned size is cast to int32.
int32_t GetVideoModeWidth() { return static_cast<int32_t>(GetVideoModeManager()->GetCurrentSize().width); }

int32_t GetVideoModeHeight() { return static_cast<int32_t>(GetVideoModeManager()->GetCurrentSize().height); }
