#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's menu services of the test programs (app/GameServices.h): they record what they are
// given; the harness empties the records and sets the left offset back to 0 after every test.

// One AddButtonBackground call; the button by its name at the call.
struct ButtonBackgroundCall {
  std::string button;
  uint32_t color = 0;
  uint32_t secondColor = 0;
  float margin = 0;
  bool firstFlag = false;
  float fontScale = 0;
  uint32_t fontId = 0;
  bool secondFlag = false;
};
std::vector<ButtonBackgroundCall>& ButtonBackgroundCalls();

// One OnResolutionMenuClosed call: the return flag and the mode-chosen value.
struct ResolutionMenuClose {
  uint32_t returnFlag = 0;
  uint32_t modeChosen = 0;
  bool operator==(const ResolutionMenuClose& other) const {
    return returnFlag == other.returnFlag && modeChosen == other.modeChosen;
  }
};
std::vector<ResolutionMenuClose>& ResolutionMenuCloses();

// What GetMenuLeftOffset answers.
void SetTestMenuLeftOffset(float offset);

// Empties the records and sets the offset back to 0.
void ResetTestGameMenus();
