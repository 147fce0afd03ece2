/*
 * Shows a short-lived message: a label in a translucent black box near the screen's middle. The
 * box slides up from the bottom edge, stays for the display time, then fades out and is deleted.
 * QueuePopupTextMessage defers the work to ShowPopupTextMessage through the message manager,
 * passing the text and display time as items 0 and 1. The box raises itself to the top of the
 * input and draw order as the fade begins.
 */
#include "guikit/PopupTextMessage.h"

#include "core/Alignment.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityFocus.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "runtime/AppClock.h"

namespace {

// Black at alpha 170.
constexpr uint32_t kBoxColor = 170;
// Deletion is scheduled at displayMs + this, so the box goes exactly when the fade ends.
constexpr uint32_t kFadeOutMs = 1000;
constexpr uint32_t kSlideInMs = 600;

// Renews the box's focus components, so that its update, render and input come after every
// connection made since it appeared: it is drawn on top and hit first.
void MoveToTop(VariantList* list) {
  Entity* box = list->Get(0).GetEntity();
  RemoveFocusComponents(box);
  EnsureFocusComponents(box, false, 0, 0);
}

}  // namespace

void QueuePopupTextMessage(const std::string& text, uint32_t displayMs, uint32_t delayMs) {
  VariantList arguments = MakeVariantList2(Variant(text), Variant(displayMs));
  GetMessageManager()->QueueCallStaticFunction(&ShowPopupTextMessage, delayMs, &arguments, TIMER_SYSTEM);
}

void ShowPopupTextMessage(VariantList* list) {
  const uint32_t displayMs = list->Get(1).GetUInt32();
  // The label is built without a parent and is added to the box once the box exists.
  Entity* label = MakeTextLabel(nullptr, "", 0, 0, list->Get(0).GetText());
  // Font 1 at 0.66 is applied before the size is read, so the box matches the scaled text.
  SetEntityFont(label, 1, 0.66f);
  const Vec2 screen = GetScreenSize();
  const Vec2 textSize = GetEntitySize(label);
  const Vec2 middle(screen.x / 2, screen.y / 2);
  Entity* box = MakeRectFromBounds(
      nullptr, Rect(middle.x, middle.y, middle.x + textSize.x, middle.y + textSize.y), kBoxColor, 0);
  // The box is anchored at its top centre, so it is centred horizontally on the middle of the
  // screen.
  SetEntityAlignment(box, ALIGNMENT_UPPER_CENTER);
  box->AddEntity(label);
  EnsureFocusComponents(box, false, 0, 0);

  const int32_t timing = ResolveTiming(kDefaultTiming);
  StartFadeOut(box, true, kFadeOutMs, displayMs, timing);
  ScheduleEntityDeletion(box, displayMs + kFadeOutMs, timing);
  // The box slides from the bottom edge at the screen's horizontal middle to its place over 600
  // ms.
  SlideEntityInFromPos(box, Vec2(middle.x, screen.y), kSlideInMs, kKitCurveSmoothStep, 0);

  box->GetFunction("MoveToTop")->connect(&MoveToTop);
  VariantList self = MakeVariantList1(Variant(box));
  // MoveToTop runs 1 ms after the display time, as the fade-out begins.
  GetMessageManager()->QueueCallEntityFunction(box, displayMs + 1, "MoveToTop", &self, TIMER_SYSTEM);
}
