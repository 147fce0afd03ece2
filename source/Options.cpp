// The Options button and the resolution menu it opens, made with the GUI construction kit.
#include "App.h"
#include "SampleStyle.h"

#include "app/GameServices.h"
#include "core/Rect.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "guikit/ResolutionMenu.h"
#include "runtime/LogMessage.h"

namespace {

// In the right column, below the scrolling text box: the label inside a box the margin larger,
// which takes the touches too.
constexpr float kOptionsTop = 500;
constexpr float kOptionsMargin = 10;
// Handed back when the menu closes; the sample has no options menu of its own to return to.
constexpr bool kReturnToOptions = true;

}  // namespace

void App::AddOptionsButton() {
  const float left = GetScreenWidthF() - kColumnMargin - kColumnWidth + kOptionsMargin;
  Entity* button = MakeTextButton(GetEntityRoot(), "Options", left, kOptionsTop + kOptionsMargin, "Options");
  SetEntityTouchPadding(button, Rect(kOptionsMargin, kOptionsMargin, kOptionsMargin, kOptionsMargin));
  AddButtonBackground(button, kButton, kButton, kOptionsMargin, true, 1, FONT_TEXT, false);
  button->GetFunction("OnButtonSelected")->connect([this](VariantList*) { OpenResolutionMenu(); });
}

void App::OpenResolutionMenu() {
  Entity* root = GetEntityRoot();
  if (root->FindEntity("ResolutionMenu") == nullptr) {
    LogMessage("Opening the resolution menu");
    root->AddEntity(new ResolutionMenu(kReturnToOptions, true));
  }
}

void App::GameHook10(const std::string& videoModeName) {
  LogMessage("Video mode chosen: %s", videoModeName.c_str());
}
