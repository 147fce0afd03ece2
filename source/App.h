#pragma once

#include <string>
#include <vector>

#include "ChatLobby.h"
#include "app/BaseApp.h"
#include "core/Rect.h"
#include "core/Signal.h"
#include "core/VariantDB.h"
#include "store/AdManager.h"
#include "store/IAPManager.h"

class ArcadeInputComponent;
class Entity;

// The sample game application: the least that a game built on the framework does. It keeps its
// settings in "save.dat" in the save folder, binds the framework's three settings to them,
// limits the frame rate, installs the crash reporter, runs the advertising and purchase services,
// loops its music (a MIDI tune through its own DLS bank), and builds its screen with the GUI construction
// kit, fading in:
// - in the centre, a panel with the framework's images whole, scaled, turning and animated, and
//   text in each of its four fonts with colour codes, a shadow, a wave and a wrapped paragraph;
// - on the left, a text field (Enter takes focus, Enter again adds the line to the text box below
//   it), buttons that click with a sound, check boxes for the music and the frame-rate line, a
//   music volume slider and an item that the pointer drags;
// - on the right, a price list with a Buy button per product (the faked answer is logged; B buys
//   the gem bag too), and a scrolling text box, where it stood kept in the settings
//   ("aboutScroll"), and below it the chat lobby: tabs over a log display of chat lines, into
//   which the text field's lines go; and an Options button that opens the framework's
//   resolution menu.
// The arrow keys, W, A, S, D and the first game controller steer an arcade input, whose held
// directions light a cross on the panel.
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
  // fonts, finds the game controllers, sets up the arcade input, builds the screen, starts the
  // music and asks the purchase service for its prices.
  bool Init() override;
  void UpdateFrame() override;
  // Saves the settings and ends the purchase service, then the application ends.
  void Shutdown() override;
  // The platform's answers reach the advertising and purchase services this way.
  void HandleMessage(const Message& message) override;
  // "SavedVideoMode" when the settings hold a window size ("screenX", "screenY").
  void GameHook12(std::string& videoModeName) override;
  // Logs "Video mode chosen: <name>" for the resolution menu's choice.
  void GameHook10(const std::string& videoModeName) override;

private:
  // The centre (Scene.cpp): a background, a framed panel with a bar that fills, images and an
  // animation, labels round it, a wrapped paragraph below and the advertising banner.
  void BuildScene();
  void AddImages(Entity* panel);
  // A title, a large line, colour codes, fixed-width text, a wave and a blinking hint; returns
  // the y below them.
  float AddTexts(const Rect& panel);
  // The cross of the four directions on the parent, centred on the point.
  void AddDirectionCross(Entity* parent, const Vec2& centre);
  // Lights the squares of the directions the arcade input holds.
  void ShowHeldDirections();
  // An entity with an arcade input steered by the keys and the first controller.
  void AddArcadeInput();

  // The left column (Controls.cpp), from the top: the typed hint, the text field and the text box
  // it writes into, the buttons, the check boxes, the volume slider and the draggable item.
  void BuildControls();
  void BuildTextEntry();
  // Moves the field's text, when there is any, to a new line of the text box.
  void AddTypedLine();
  // Each takes the y to start at and returns the y below what it added.
  float AddButtons(float top);
  float AddChoices(float top);
  void AddDragItem(float top);

  // The right column (Shop.cpp): the price list with its Buy buttons, and below it the scrolling
  // text box, scrolled to where the settings say it was.
  void BuildShop();
  void BuildAboutBox(float top);
  // Shows the prices as the purchase service formats them now; logs the list when it changes.
  void ShowPrices();

  // Options.cpp: the button below the right column that opens the resolution menu (one at a time).
  void AddOptionsButton();
  void OpenResolutionMenu();

  void OnRawKey(VariantList* list);

  // The setting that keeps where the scrolling text box stood.
  static constexpr const char* kAboutScrollSetting = "aboutScroll";

  VariantDB m_settings;
  // Owned by their entities in the tree.
  ArcadeInputComponent* m_arcade = nullptr;
  Entity* m_directionSquares[4] = {};
  Entity* m_textField = nullptr;
  Entity* m_textBox = nullptr;
  Entity* m_aboutBox = nullptr;
  std::vector<Entity*> m_priceLabels;
  std::string m_shownPrices;
  ChatLobby m_chat;
  ScopedConnection m_fullscreenConnection;
  AdManager m_ads;
  IAPManager m_iap;
};
