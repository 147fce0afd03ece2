#pragma once

#include <string>

#include "app/BaseApp.h"
#include "core/Signal.h"
#include "core/VariantDB.h"

// The sample game application: the least that a game built on the framework does. It keeps its
// settings in "save.dat" in the save folder, binds the framework's three settings to them,
// limits the frame rate, installs the crash reporter and draws a simple scene each frame.
class App : public BaseApp {
public:
  App();
  ~App() override;

  // The settings store, saved as "save.dat".
  VariantDB& GetSettings() { return m_settings; }
  // Writes the settings to "save.dat" in the save folder; logs "Save save.dat failed!" when the
  // file cannot be written.
  void SaveSettings();

  // Loads "save.dat" from the save folder.
  void BeforeVideoInit() override;
  // Installs the crash reporter, shows the frame-rate line and limits the frame rate.
  bool Init() override;
  void UpdateFrame() override;
  void RenderFrame() override;
  // Saves the settings, then the application ends.
  void Shutdown() override;
  // "SavedVideoMode" when the settings hold a window size ("screenX", "screenY").
  void GameHook12(std::string& videoModeName) override;

private:
  void DrawScene();

  VariantDB m_settings;
  ScopedConnection m_fullscreenConnection;
};
