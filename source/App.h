#pragma once

#include <string>

#include <boost/signals2/connection.hpp>

#include "app/BaseApp.h"
#include "core/Rect.h"
#include "core/VariantDB.h"
#include "graphics/SurfaceAnim.h"
#include "store/AdManager.h"
#include "store/IAPManager.h"

// The sample game application: the least that a game built on the framework does. It keeps its
// settings in "save.dat" in the save folder, binds the framework's three settings to them,
// limits the frame rate, installs the crash reporter, runs the advertising and purchase services,
// loops its music, shows buttons that click with a sound and draws a simple scene each frame:
// the framework's images whole, scaled, turning and animated, a nine-slice panel, and text in
// each of its four fonts with colour codes and a wrapped paragraph. The B key buys the gem bag;
// the answer is logged.
class App : public BaseApp {
public:
  App();
  ~App() override;

  // The settings store, saved as "save.dat".
  VariantDB& GetSettings() { return m_settings; }
  // Writes the settings to "save.dat" in the save folder; logs "Save save.dat failed!" when the
  // file cannot be written.
  void SaveSettings();

  AdManager& GetAdManager() { return m_ads; }
  // Prices for display: GetIAPManager().FormatPrice(store name).
  IAPManager& GetIAPManager() { return m_iap; }
  // Starts buying the product; "Purchase of <id> ended: ..." is logged when the answer comes.
  void Buy(const std::string& productId);

  // Loads "save.dat" from the save folder.
  void BeforeVideoInit() override;
  // Installs the crash reporter, shows the frame-rate line, limits the frame rate, fetches the
  // scene's images, loads the four fonts, starts the music and adds the buttons.
  bool Init() override;
  void UpdateFrame() override;
  void RenderFrame() override;
  // Saves the settings and ends the purchase service, then the application ends.
  void Shutdown() override;
  // The platform's answers reach the advertising and purchase services this way.
  void HandleMessage(const Message& message) override;
  // "SavedVideoMode" when the settings hold a window size ("screenX", "screenY").
  void GameHook12(std::string& videoModeName) override;

private:
  // The entity tree's focus components on the root, and the buttons.
  void AddButtons();
  void DrawScene();
  void DrawImages(float left, float top);
  // A title, a large line, colour codes, fixed-width text and a wrapped paragraph round the panel.
  void DrawTexts(const Rect& panel);

  void OnRawKey(VariantList* list);

  VariantDB m_settings;
  // The scene's images, owned by the image cache; null when a file is missing.
  SurfaceAnim* m_menu = nullptr;
  SurfaceAnim* m_checkBox = nullptr;
  SurfaceAnim* m_box = nullptr;
  SurfaceAnim* m_barCaps = nullptr;
  boost::signals2::scoped_connection m_fullscreenConnection;
  AdManager m_ads;
  IAPManager m_iap;
};
