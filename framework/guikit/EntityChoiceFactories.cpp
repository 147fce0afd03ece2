/*
 * Builds check boxes and sliders out of image, button, rect and text entities, and keeps their
 * state in entity variables. A check box's "checked" is written by MakeCheckbox and by
 * SetCheckboxState. SetCheckboxState asks GroupAllows about the parent's group limits before any
 * change, then shows the new state by overlay frame or, for icon members, by alpha. MakeSlider
 * lays out a bar and three captions as siblings of a slider entity whose child knob a
 * SliderComponent drives, all named from the slider's name. SetSliderX finds those pieces again by
 * the same names, so the naming in the two functions must stay in step.
 */
#include "guikit/EntityChoiceFactories.h"

#include <cstdint>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/SliderComponent.h"
#include "core/Alignment.h"
#include "core/Rect.h"
#include "core/TextUtils.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/DesignScale.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityLayout.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "runtime/ErrorReport.h"

namespace {

const char kCheckboxImage[] = "interface/checkbox.mvtex";
// Name prefixes that make a check box a group member; only the icon prefix changes how the state
// is shown.
const char kIconPrefix[] = "input_checkicon|";
const char kBoxPrefix[] = "input_checkbox|";

bool IsGroupMember(const Entity* entity) {
  return StartsWith(entity->GetName(), kIconPrefix) || StartsWith(entity->GetName(), kBoxPrefix);
}

// Counts the parent's group members whose "checked" is non-zero. The entity being changed is still
// in its old state here, so it counts when it is checked.
uint32_t CountCheckedMembers(Entity* parent) {
  uint32_t count = 0;
  for (Entity* child : parent->GetChildren()) {
    count += IsGroupMember(child) && GetCheckboxState(child) ? 1 : 0;
  }
  return count;
}

// Whether the parent's limit (its variable of that name; 0 or absent: none) allows the change.
bool GroupAllows(Entity* entity, const char* limitName, bool check) {
  Entity* parent = entity->GetParent();
  if (parent == nullptr) {
    return true;
  }
  const uint32_t limit = parent->GetVar(limitName)->GetUInt32();
  if (limit == 0) {
    return true;
  }
  const uint32_t checked = CountCheckedMembers(parent);
  // Checking needs room below the maximum, and unchecking needs more checked boxes than the
  // minimum. With min_checks 1 and one box checked, 1 > 1 is false, so the last box cannot be
  // unchecked. With max_checks 2 and two checked, 2 < 2 refuses a third.
  return check ? checked < limit : checked > limit;
}

// Moves only x and keeps the y of "pos2d". A null entity is skipped, so missing slider pieces are
// passed over.
void SetX(Entity* entity, float x) {
  if (entity != nullptr) {
    Variant* position = entity->GetVar("pos2d");
    position->SetVec2(Vec2(x, position->GetVec2().y));
  }
}

}  // namespace

Entity* MakeCheckbox(Entity* parent, const std::string& name, const std::string& text, float x, float y,
                     bool checked, int32_t fontId, float fontScale, bool plainImage) {
  // Turns off linear filtering on the shared checkbox texture before a box uses it. A failed load
  // is reported, but the box is still built.
  if (SurfaceAnim* surface = AppResourceManager()->GetSurfaceResourceAnim(kCheckboxImage, true)) {
    surface->SetLinearFiltering(false);
  } else {
    ReportError(
        "Um, the couldn't be loaded.  Rebuild resources?  Filename is hardcoded to be "
        "interface/checkbox.mvtex right now.");
  }
  Entity* box = plainImage ? MakeImage(parent, name, kCheckboxImage, x, y)
                           : MakeImageButton(parent, name, kCheckboxImage, x, y);
  // Two frames across one row: frame x 0 shows unchecked and 1 shows checked.
  SetOverlayAnimGrid(box, 2, 1);
  box->GetVar("checked")->SetUInt32(checked ? 1 : 0);
  SetEntityTouchPadding(box, Rect(5, 5, 5, 5));
  const float letterHeight = GetApp()->GetFont(fontId)->MeasureTextSize("W", fontScale).y;
  // The box is scaled to a square twice the height of "W" in the label's font; a letter height of
  // 12 gives a 24 by 24 box.
  ScaleEntityToSize(box, Vec2(2 * letterHeight, 2 * letterHeight), false, false);
  // A checked start shows frame (1, 0) at once, with no delay.
  if (checked) {
    SetOverlayFrame(box, 0, 1, 0);
  }
  if (!plainImage) {
    // Item 1 of the signal's list is the clicked entity. The toggle goes through SetCheckboxState,
    // so group limits apply and the box bobs.
    box->GetFunction("OnButtonSelected")->connect([](VariantList* list) {
      Entity* clicked = list->Get(1).GetEntity();
      SetCheckboxState(clicked, !GetCheckboxState(clicked), true);
    });
  }
  const Vec2 boxSize = GetEntitySize(box);
  // The label is a child of the box, placed ScaleXFrom480(8) right of the box and ScaleYFrom320(3)
  // down.
  Entity* label = MakeTextLabel(box, "_text" + name, boxSize.x + ScaleXFrom480(8), ScaleYFrom320(3), text);
  SetEntityFont(label, static_cast<uint32_t>(fontId), fontScale);
  const Vec2 labelSize = GetEntitySize(label);
  // The box's size becomes the sum of its own size and its label's, so it spans both; box and
  // label widths of 24 and 60 give 84.
  SetEntitySize(box, Vec2(boxSize.x + labelSize.x, boxSize.y + labelSize.y));
  box->SetGuiKind(ENTITY_GUI_KIND_CHECK_BOX);
  return box;
}

bool GetCheckboxState(Entity* entity) {
  return entity != nullptr && entity->GetVar("checked")->GetUInt32() != 0;
}

void SetCheckboxState(Entity* entity, bool check, bool bob) {
  if (bob) {
    BobEntityOnce(entity, -10, 0, 100);
  }
  // The bob comes before the limit check, so a refused change still bobs. Checking tests
  // max_checks and unchecking tests min_checks.
  if (!GroupAllows(entity, check ? "max_checks" : "min_checks", check)) {
    return;
  }
  entity->GetVar("checked")->SetUInt32(check ? 1 : 0);
  // Icons fade to 0.3 alpha when unchecked instead of switching frame.
  if (StartsWith(entity->GetName(), kIconPrefix)) {
    entity->GetVar("alpha")->SetFloat(check ? 1.0f : 0.3f);
  } else {
    SetOverlayFrame(entity, 0, check ? 1 : 0, 0);
  }
}

SliderComponent* MakeSlider(Entity* parent, float x, float y, float width, const std::string& knobImage,
                            const std::string& leftCaption, const std::string& middleCaption,
                            const std::string& rightCaption, const std::string& name) {
  const std::string sliderName = name.empty() ? "SliderEnt" : name;
  // A white bar 3 pixels tall; its name, built from the slider's name, is what SetSliderX looks
  // up.
  Entity* bar = MakeRectFromBounds(parent, Rect(x, y, x + width, y + 3), 0xFFFFFFFF, 0);
  bar->SetName(sliderName + "sliderBackground");

  // Captions sit one font-0 line plus ScaleForLargeScreen(15) above the bar's top.
  const float captionY = y - (GetApp()->GetFont(0)->GetLineHeight(1.0f) + ScaleForLargeScreen(15));
  MakeTextLabel(parent, sliderName + "txt1", x, captionY, leftCaption);
  Entity* middle = MakeTextLabel(parent, sliderName + "txt2", x + width / 2, captionY, middleCaption);
  middle->GetVar("alignment")->SetUInt32(ALIGNMENT_UPPER_CENTER);
  Entity* right = MakeTextLabel(parent, sliderName + "txt3", x + width, captionY, rightCaption);
  right->GetVar("alignment")->SetUInt32(ALIGNMENT_UPPER_RIGHT);

  // The slider entity is a sibling of the bar and captions, and the knob is its child. The
  // component learns which entity it drives through its "sliderButton".
  Entity* slider = parent->AddEntity(new Entity(sliderName));
  auto* component = static_cast<SliderComponent*>(slider->AddComponent(new SliderComponent()));
  Entity* knob = MakeImageButton(slider, "sliderButton", knobImage, 0, 0);
  SetButtonStyle(knob, 1);
  ApplyButtonVisualStyle(knob, 0);
  // The knob is drawn at 0.7 scale on screens not above 480.
  const float knobScale = IsScreenAbove480() ? 1.0f : 0.7f;
  knob->GetVar("scale2d")->SetVec2(Vec2(knobScale, knobScale));
  // An empty "onClickAudioFile" gives the knob no click sound.
  knob->FindComponent("Button2D")->GetVar("onClickAudioFile")->SetText("");

  const float knobWidth = GetEntitySize(knob).x;
  // The track is inset from the bar by the knob's width. With width 200 and a 40-wide knob, it
  // starts at x + 10 and is 180 wide.
  slider->GetVar("pos2d")->SetVec2(Vec2(x + knobWidth / 4, y));
  slider->GetVar("size2d")->SetVec2(Vec2(width - knobWidth / 2, 0));
  knob->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  component->GetVar("sliderButton")->SetEntity(knob);
  slider->SetGuiKind(ENTITY_GUI_KIND_SLIDER);
  return component;
}

void SetSliderX(Entity* slider, float x) {
  Entity* parent = slider == nullptr ? nullptr : slider->GetParent();
  if (parent == nullptr) {
    return;
  }
  const std::string& name = slider->GetName();
  Entity* bar = parent->FindEntity(name + "sliderBackground");
  // The bar's width is read before any piece moves. Without a bar the width is 0, and all three
  // captions go to x.
  const float barWidth = bar == nullptr ? 0 : bar->GetVar("size2d")->GetVec2().x;
  SetX(bar, x);
  SetX(parent->FindEntity(name + "txt1"), x);
  SetX(parent->FindEntity(name + "txt2"), x + barWidth / 2);
  SetX(parent->FindEntity(name + "txt3"), x + barWidth);
  // The track keeps its quarter-knob inset from MakeSlider; without a knob the slider entity
  // itself stays put.
  if (Entity* knob = slider->FindEntity("sliderButton")) {
    SetX(slider, x + knob->GetVar("size2d")->GetVec2().x / 4);
  }
}
