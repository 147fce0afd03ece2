#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/VideoMode.h"

// The table of named video modes, the current mode and the current client size. Applying a mode
// only records it and queues a video-mode-changed request (BaseApp::NotifyVideoModeChanged); the
// frame loop then rebuilds the view or the window.
class VideoModeManager {
public:
  // Logs "VideoModeManager"; the table starts empty (GetVideoModeManager fills it).
  VideoModeManager();
  VideoModeManager(const VideoModeManager&) = delete;
  VideoModeManager& operator=(const VideoModeManager&) = delete;

  // The default table (desktop, phone and tablet sizes, the saved window size and the native
  // desktop size), then applies "Windows".
  void AddDefaultVideoModes();
  // A duplicate name (also "FullscreenMode") is refused with an error report.
  void AddVideoMode(const std::string& name, uint32_t width, uint32_t height, int32_t platformId,
                    int32_t orientation, float aspect);
  void InsertVideoMode(std::unique_ptr<VideoMode> mode);
  // "FullscreenMode" gives the refreshed full-screen mode, any other name the table's entry or
  // null.
  VideoMode* GetVideoMode(const std::string& name);
  // Empties the table; no mode is current afterwards.
  void DeleteAllVideoModes();

  // The modes offered for a window, by ascending width: the full-screen mode, then each desktop
  // mode of the table that fits the desktop, is not the desktop's size and has a size not yet
  // listed.
  void GetCustomVideoModes(std::vector<VideoMode*>& modes);
  // Null in full-screen mode; otherwise the mode the game names (BaseApp::GameHook12), if any.
  VideoMode* GetRequestedVideoMode();

  // The start-up choice: the full-screen mode in full-screen mode, else the requested mode, else
  // "Windows".
  void SetFullscreenVideoMode();
  // Applies "Windows".
  void SetVideoMode();
  // The resolution menu's switch; tells the game through GameHook10 and GameHook16 in any case.
  void SelectVideoModeByName(const std::string& name);
  // A mode larger than the desktop gives the full-screen mode instead. Records the mode and its
  // size, sets the emulated platform and orientation, and queues the change.
  void ApplyVideoMode(VideoMode* mode);
  // The window's client size changed (the user resized it).
  void OnWMSize(uint32_t width, uint32_t height);
  bool IsCurrentSize(uint32_t width, uint32_t height) const {
    return m_currentSize == VideoSize{width, height};
  }

  VideoMode* GetCurrentMode() const { return m_currentMode; }
  VideoSize GetCurrentSize() const { return m_currentSize; }

private:
  // The first listed mode whose size is the given one, or null.
  static VideoMode* FindModeOfSize(const std::vector<VideoMode*>& modes, const VideoSize& size);

  VideoSize m_currentSize;
  std::map<std::string, std::unique_ptr<VideoMode>> m_modes;
  VideoMode* m_currentMode = nullptr;
};

// The process-wide manager, made with its default table on the first call (the application must
// exist by then: the saved mode reads its settings).
VideoModeManager* GetVideoModeManager();
// Deletes the manager; the next GetVideoModeManager makes a new one (the test harness calls it).
void ResetVideoModeManager();

// The current client size.
int32_t GetVideoModeWidth();
int32_t GetVideoModeHeight();
