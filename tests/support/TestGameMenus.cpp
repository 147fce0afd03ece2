#include "support/TestGameMenus.h"

#include "app/GameServices.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

float g_menuLeftOffset = 0;

}  // namespace

std::vector<ButtonBackgroundCall>& ButtonBackgroundCalls() {
  static std::vector<ButtonBackgroundCall> calls;
  return calls;
}

std::vector<ResolutionMenuClose>& ResolutionMenuCloses() {
  static std::vector<ResolutionMenuClose> closes;
  return closes;
}

void SetTestMenuLeftOffset(float offset) { g_menuLeftOffset = offset; }

void ResetTestGameMenus() {
  ButtonBackgroundCalls().clear();
  ResolutionMenuCloses().clear();
  g_menuLeftOffset = 0;
}

float GetMenuLeftOffset() { return g_menuLeftOffset; }

void AddButtonBackground(Entity* button, uint32_t color, uint32_t secondColor, float margin, bool firstFlag,
                         float fontScale, uint32_t fontId, bool secondFlag) {
  // Keeps the name rather than the pointer, so the record stays readable after the entity is gone.
  ButtonBackgroundCalls().push_back(
      {button->GetName(), color, secondColor, margin, firstFlag, fontScale, fontId, secondFlag});
}

void OnResolutionMenuClosed(VariantList* list) {
  // The list's first two items are read as unsigned 32-bit values.
  ResolutionMenuCloses().push_back({list->Get(0).GetUInt32(), list->Get(1).GetUInt32()});
}
