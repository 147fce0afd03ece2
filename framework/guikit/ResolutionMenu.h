#pragma once

#include <map>
#include <string>

#include "entity/Entity.h"

class Scroll;
class VariantList;

// The full-screen menu of window sizes: one check box per video mode that the program offers
// (VideoModeManager::GetCustomVideoModes), the current one ticked, and a "Back" button that
// Escape also presses. Choosing a box switches to that mode at once; after the video is set up
// again the menu rebuilds itself for the new screen. Leaving slides it out, deletes it and tells
// the game (OnResolutionMenuClosed) its return flag and whether a mode was chosen meanwhile.
// Named "ResolutionMenu", which the window procedure looks for.
class ResolutionMenu : public Entity {
public:
  // The game's options menu makes it and adds it to a parent; it builds itself then.
  ResolutionMenu(bool returnFlag, bool slideIn);

  void OnAdded() override;
  // A fresh menu under the same parent, with the same return flag and no slide-in.
  void RecreateSelf() override;

  // Refills the area's "scroll_child" with the title and a check box per mode.
  void AddScrollContent(Scroll* scroll);
  // "OnButtonSelected" of the check boxes and of "Back": item 1 the clicked entity.
  void OnSelect(VariantList* list);
  // Slides the menu out and deletes it; the close is reported once, however often it is asked.
  void OnExit();

private:
  // Check-box name -> video mode name.
  std::map<std::string, std::string> m_modeNames;
  bool m_slideIn;
  bool m_returnFlag;
  bool m_closing = false;
};
