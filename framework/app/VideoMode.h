#pragma once

#include <cstdint>
#include <string>

#include "core/Signal.h"
#include "platform/DesktopMetrics.h"

// A client size in pixels.
struct VideoSize {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const VideoSize& other) const { return width == other.width && height == other.height; }
  bool operator!=(const VideoSize& other) const { return !(*this == other); }
};

// A named window size and the platform it stands for, so that the program can run at the size
// of a phone or tablet and behave as there. The video-mode manager keeps them by name.
class VideoMode {
public:
  VideoMode(std::string name, uint32_t width, uint32_t height, int32_t platformId, int32_t orientation,
            float aspect);
  VideoMode(const VideoMode&) = delete;
  VideoMode& operator=(const VideoMode&) = delete;
  virtual ~VideoMode() = default;

  // The client size the window gets: the declared one, each side cut to the usable desktop.
  virtual VideoSize GetSize();

  const std::string& GetName() const { return m_name; }
  // An EmulatedPlatformID.
  int32_t GetPlatformId() const { return m_platformId; }
  // 0 none, else the orientation to force.
  int32_t GetOrientation() const { return m_orientation; }
  // 1.0 for "Windows", else 0; shown when the video is set up.
  float GetAspect() const { return m_aspect; }
  // The declared size.
  VideoSize GetDeclaredSize() const { return {m_width, m_height}; }

protected:
  void SetDeclaredSize(uint32_t width, uint32_t height) {
    m_width = width;
    m_height = height;
  }

private:
  std::string m_name;
  int32_t m_platformId;
  int32_t m_orientation;
  float m_aspect;
  uint32_t m_width;
  uint32_t m_height;
};

// The window size that the game keeps in its settings "screenX" and "screenY": 0 x 0 until the
// game sets them, then following every change of either.
class SavedVideoMode : public VideoMode {
public:
  SavedVideoMode();

private:
  void ReadSettings();

  ScopedConnection m_widthConnection;
  ScopedConnection m_heightConnection;
};

// The whole desktop: declared as the desktop's size, it gets the usable area, the largest client
// size that fits beside the taskbar (framed unless full-screen).
class FullscreenVideoMode : public VideoMode {
public:
  FullscreenVideoMode();

  VideoSize GetSize() override;

  // Measures the desktop and the taskbar again (GetFullscreenVideoMode does it on every call).
  void Refresh();

  int32_t GetUsableWidth() const { return m_usableWidth; }
  int32_t GetUsableHeight() const { return m_usableHeight; }
  // All 0 in full-screen mode.
  const ScreenRect& GetTaskbarRect() const { return m_taskbar; }
  // The desktop side that the taskbar runs along: 0 bottom, 1 top, 2 left, 3 right.
  int32_t GetTaskbarEdge() const;

private:
  int32_t m_desktopWidth = 0;
  int32_t m_desktopHeight = 0;
  int32_t m_usableWidth = 0;
  int32_t m_usableHeight = 0;
  ScreenRect m_taskbar;
};

// The one full-screen mode, named "FullscreenMode", measured anew by this call.
FullscreenVideoMode* GetFullscreenVideoMode();
