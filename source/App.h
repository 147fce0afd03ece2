#pragma once

#include <string>

#include "app/BaseApp.h"
#include "core/Rect.h"
#include "core/Signal.h"
#include "core/VariantDB.h"
#include "store/AdManager.h"
#include "store/IAPManager.h"

class ArcadeInputComponent;
class Entity;
class Scroll;

// The sample game application: the least that a game built on the framework does. It keeps its
// settings in "save.dat" in the save folder, binds the framework's three settings to them,
// limits the frame rate, installs the crash reporter, runs the advertising and purchase services,
// loops its music, shows buttons that click with a sound and a scene built as a tree of
// entities with the standard components: the framework's images whole, scaled, turning and
// animated, a nine-slice panel, and text in each of its four fonts with colour codes, a shadow, a
// wave and a wrapped paragraph. The B key buys the gem bag; the answer is logged. The arrow keys,
// W, A, S, D and the first game controller steer an arcade input, whose held directions light a
// cross on the panel. Beside it a scrolled list of coloured rows, longer than its window, shows its
// scroll bar; the wheel and drags move it, and where it stood is kept in the settings ("listScroll").
// On the left, below a hint that a typer types out, a text field takes focus with Enter;
// Enter again adds the typed line to the text box below it.
// An item that the pointer drags and a slider sit beside the panel.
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
  // Installs the crash reporter, shows the frame-rate line, limits the frame rate, loads the four
  // fonts, finds the game controllers, sets up the arcade input, builds the scene, adds the
  // buttons and starts the music.
  bool Init() override;
  void UpdateFrame() override;
  // Saves the settings and ends the purchase service, then the application ends.
  void Shutdown() override;
  // The platform's answers reach the advertising and purchase services this way.
  void HandleMessage(const Message& message) override;
  // "SavedVideoMode" when the settings hold a window size ("screenX", "screenY").
  void GameHook12(std::string& videoModeName) override;

private:
  // The scene is a tree of entities under the root: a background, a framed panel with a bar that
  // fills, images and an animation, labels round it and a wrapped paragraph below.
  void BuildScene();
  // The buttons down the left edge, over the scene.
  void AddButtons();
  // The framework's images whole, scaled, turning, animated and as a scroll bar, on the panel.
  void AddImages(Entity* panel);
  // A title, a large line, colour codes, fixed-width text, a wave and a blinking hint; returns
  // the y below them.
  float AddTexts(const Rect& panel);
  // An entity with an arcade input steered by the keys and the first controller.
  void AddArcadeInput();
  // The cross of the four directions on the parent, centred on the point.
  void AddDirectionCross(Entity* parent, const Vec2& centre);
  // Lights the squares of the directions the arcade input holds.
  void ShowHeldDirections();

  void OnRawKey(VariantList* list);
  // The typed hint, the text field and the text box it writes into, in the entity tree.
  void BuildTextEntry();
  // Moves the field's text, when there is any, to a new line of the text box.
  void AddTypedLine();
  // The scrolled list, in the entity tree (which gets its focus components here), scrolled to where
  // the settings say it was.
  void BuildScrolledList();
  // A slider whose progress fills its track, and a box that the pointer drags about.
  void AddDragItemAndSlider(Entity* root);

  VariantDB m_settings;
  // Owned by the entity tree.
  Scroll* m_list = nullptr;
  // Owned by their entities in the tree.
  ArcadeInputComponent* m_arcade = nullptr;
  Entity* m_directionSquares[4] = {};
  // Owned by the entity tree.
  Entity* m_textField = nullptr;
  Entity* m_textBox = nullptr;
  ScopedConnection m_fullscreenConnection;
  AdManager m_ads;
  IAPManager m_iap;
};
