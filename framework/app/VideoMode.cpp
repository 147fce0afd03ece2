/*
 * Defines the video modes that size the window. Their sides are clamped to the desktop area left
 * free by the taskbar and window frame. GetFullscreenVideoMode holds one fullscreen mode and
 * measures the desktop again on every call. The other modes read that measurement to limit their
 * own sizes. SavedVideoMode takes its declared size from the screenX and screenY settings and
 * reads them again whenever either one changes.
 */
#include "app/VideoMode.h"

#include <algorithm>
#include <cstdlib>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/WindowStyle.h"
#include "core/Variant.h"
#include "runtime/EmulatedPlatform.h"

namespace {

// Non-positive pixel counts become 0 and never wrap to a huge unsigned side.
uint32_t ToSide(int32_t pixels) { return pixels > 0 ? static_cast<uint32_t>(pixels) : 0; }

}  // namespace

VideoMode::VideoMode(std::string name, uint32_t width, uint32_t height, int32_t platformId,
                     int32_t orientation, float aspect)
    : m_name(std::move(name)),
      m_platformId(platformId),
      m_orientation(orientation),
      m_aspect(aspect),
      m_width(width),
      m_height(height) {}

// Each call measures the desktop again through GetFullscreenVideoMode; the result is this mode's
// size cut to the usable area.
VideoSize VideoMode::GetSize() {
  const FullscreenVideoMode* desktop = GetFullscreenVideoMode();
  return {std::min(m_width, ToSide(desktop->GetUsableWidth())),
          std::min(m_height, ToSide(desktop->GetUsableHeight()))};
}

SavedVideoMode::SavedVideoMode() : VideoMode("SavedVideoMode", 0, 0, PLATFORM_WINDOWS, 0, 0.0f) {
  m_widthConnection =
      GetAppSettingVariable("screenX")->ChangeSignal().connect([this](Variant*) { ReadSettings(); });
  m_heightConnection =
      GetAppSettingVariable("screenY")->ChangeSignal().connect([this](Variant*) { ReadSettings(); });
}

void SavedVideoMode::ReadSettings() {
  auto read = [](const char* name) {
    Variant* setting = GetAppSettingVariable(name);
    // A setting that holds anything but a uint32 reads as 0.
    return setting->GetKind() == VARIANT_UINT32 ? setting->GetUInt32() : 0u;
  };
  SetDeclaredSize(read("screenX"), read("screenY"));
}

FullscreenVideoMode::FullscreenVideoMode() : VideoMode("FullscreenMode", 0, 0, PLATFORM_WINDOWS, 0, 0.0f) {}

VideoSize FullscreenVideoMode::GetSize() { return {ToSide(m_usableWidth), ToSide(m_usableHeight)}; }

void FullscreenVideoMode::Refresh() {
  GetDesktopResolution(m_desktopWidth, m_desktopHeight);
  const bool fullscreen = GetApp()->IsFullscreen();
  // In fullscreen the taskbar counts as an empty rectangle, so the whole desktop is usable.
  m_taskbar = fullscreen ? ScreenRect() : GetDesktopMetrics().GetTaskbarRect();
  const int32_t taskbarWidth = std::abs(m_taskbar.Width());
  const int32_t taskbarHeight = std::abs(m_taskbar.Height());
  Vec2i usable(m_desktopWidth, m_desktopHeight);
  // Example: on a 1920×1080 desktop, a 1920×40 taskbar matches the width, so the usable height
  // drops to 1040 before the window frame is subtracted.
  if (taskbarHeight == m_desktopHeight) {
    usable.x -= taskbarWidth;  // along the full height: on the left or right
  }
  if (taskbarWidth == m_desktopWidth) {
    usable.y -= taskbarHeight;  // along the full width: on the top or bottom
  }
  SubtractWindowFrameFromSize(usable);
  m_usableWidth = usable.x;
  m_usableHeight = usable.y;
  // The declared size is the whole desktop, while GetSize returns the usable area.
  SetDeclaredSize(ToSide(m_desktopWidth), ToSide(m_desktopHeight));
}

int32_t FullscreenVideoMode::GetTaskbarEdge() const {
  // Measured against the desktop: the usable area has the window frame taken off, which a
  // taskbar's length never matches.
  if (std::abs(m_taskbar.Width()) == m_desktopWidth) {
    // A horizontal taskbar at the top gives 1, at the bottom 0. A vertical one on the left gives
    // 2, on the right 3. A taskbar that spans neither side gives 0.
    return m_taskbar.top == 0 ? 1 : 0;
  }
  if (std::abs(m_taskbar.Height()) == m_desktopHeight) {
    return m_taskbar.left == 0 ? 2 : 3;
  }
  return 0;
}

FullscreenVideoMode* GetFullscreenVideoMode() {
  // Built once on first use; every call refreshes the measurements before returning the same
  // object.
  static FullscreenVideoMode mode;
  mode.Refresh();
  return &mode;
}
