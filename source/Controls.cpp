// The left column of the sample's screen: a text field, buttons, check boxes, a slider and an item
// to drag, each made with the GUI construction kit.
#include "App.h"
#include "SampleStyle.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "components/Button2DComponent.h"
#include "components/SliderComponent.h"
#include "components/TouchDragComponent.h"
#include "core/Alignment.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityChoiceFactories.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "runtime/LogMessage.h"

namespace {

// The typed hint at the top, its typing speed, the longest line the field takes, the lines the
// text box keeps and the shadow of its text.
constexpr float kEntryTop = 40;
constexpr float kEntryGap = 8;
constexpr uint32_t kHintTypingMs = 90;
constexpr uint32_t kTyperRepeats = 1;
constexpr uint32_t kEntryLengthMax = 40;
constexpr size_t kTypedLinesKept = 5;
constexpr PackedColor kEntryShadow = 0x000000C0;

// The buttons: each plays the framework's click and logs "Button \"<label>\" selected". The first
// clicks on release (or with its hot key) and dims while held; the second clicks as soon as it is
// pressed.
struct SampleButton {
  const char* label;
  uint32_t style;
  uint32_t hotKey;
};
constexpr SampleButton kSampleButtons[] = {
    {"Click (P)", BUTTON_STYLE_CLICK_ON_RELEASE, 'P'},
    {"Press", BUTTON_STYLE_CLICK_ON_PRESS, 0},
};
// Below the text box, which keeps its last few lines.
constexpr float kButtonsTop = 250;
constexpr Vec2 kButtonSize(kColumnWidth, 44);
constexpr float kButtonGap = 16;
constexpr uint32_t kBevelled = 1;

constexpr float kChoiceStep = 40;
constexpr char kKnobImage[] = "interface/slider_knob.mvtex";
// Room above the slider for its captions.
constexpr float kSliderCaptionRoom = 56;

constexpr PackedColor kDragItem = 0x6FCF7FFF;
constexpr Vec2 kDragItemSize(64, 64);

}  // namespace

void App::BuildControls() {
  BuildTextEntry();
  float top = AddButtons(kButtonsTop);
  top = AddChoices(top);
  AddDragItem(top);
}

void App::BuildTextEntry() {
  Entity* root = GetEntityRoot();
  // A hint typed out again and again above the field.
  Entity* hint = MakeTextLabel(root, "TypedHint", kColumnMargin, kEntryTop, "");
  StartTyperEffect(hint, 0, kHintTypingMs, kTyperRepeats, "Enter, a line, Enter...");
  const float fieldTop = kEntryTop + GetFont(FONT_TEXT)->GetLineHeight(1) + kEntryGap;

  m_textField = MakeTextInput(root, "TextField", kColumnMargin, fieldTop, "", kColumnWidth);
  EntityComponent* field = m_textField->FindComponent("InputTextRender");
  field->GetVar("getFocusOnEnter")->SetUInt32(1);
  field->GetVar("filtering")->SetUInt32(1);
  field->GetVar("inputLengthMax")->SetUInt32(kEntryLengthMax);
  field->GetVar("truncateTextIfNeeded")->SetUInt32(1);
  field->GetVar("placeHolderText")->SetText("Press Enter to type");
  field->GetFunction("OnInputChange")->connect([](VariantList* list) {
    LogMessage("Text field: %s", (*list)[0].GetText().c_str());
  });
  // Behind the field's own handler: an Enter that left the field without focus committed it.
  m_textField->GetFunction("OnInput")->connect([this, field](VariantList* list) {
    const bool enter = (*list)[0].GetInt32() == GUI_MESSAGE_CHAR && ((*list)[2].GetUInt32() & 0xFF) == '\r';
    if (enter && field->GetVar("hasFocus")->GetUInt32() == 0) {
      AddTypedLine();
    }
  });

  const float boxTop = fieldTop + GetEntitySize(m_textField).y + kEntryGap;
  m_textBox = MakeTextBox(root, "TextBox", Vec2(kColumnMargin, boxTop), Vec2(kColumnWidth, 0),
                          "Lines typed in the field above appear here.");
  m_textBox->FindComponent("TextBoxRender")->GetVar("shadowColor")->SetUInt32(kEntryShadow);
}

void App::AddTypedLine() {
  Variant* typed = m_textField->FindComponent("InputTextRender")->GetVar("text");
  if (typed->GetText().empty()) {
    return;
  }
  const std::string line = typed->GetText();
  typed->SetText(std::string());
  Variant* lines = m_textBox->FindComponent("TextBoxRender")->GetVar("text");
  std::string shown = lines->GetText() + "\n" + line;
  // The oldest lines make room for the newest.
  size_t newlines = std::count(shown.begin(), shown.end(), '\n');
  while (newlines-- >= kTypedLinesKept) {
    shown.erase(0, shown.find('\n') + 1);
  }
  lines->SetText(shown);
  LogMessage("Text box: %s", line.c_str());
  m_chat.Post(line);
}

float App::AddButtons(float top) {
  Entity* root = GetEntityRoot();
  for (const SampleButton& sample : kSampleButtons) {
    // A bevelled box with the button's label in the middle; the label takes the touches over all of
    // the box.
    Entity* box = MakeRect(root, Vec2(kColumnMargin, top), kButtonSize, kButton, kBevelled);
    box->SetName(std::string(sample.label) + " box");
    Entity* button = MakeTextButton(box, sample.label, kButtonSize.x / 2, kButtonSize.y / 2, sample.label,
                                    false, sample.hotKey);
    SetEntityAlignment(button, ALIGNMENT_CENTER);
    SetButtonStyle(button, sample.style);
    const Vec2 margin = (kButtonSize - GetEntitySize(button)) / 2;
    SetEntityTouchPadding(button, Rect(margin.x, margin.y, margin.x, margin.y));
    const std::string label = sample.label;
    button->GetFunction("OnButtonSelected")->connect([label](VariantList*) {
      LogMessage("Button \"%s\" selected", label.c_str());
    });
    top += kButtonSize.y + kButtonGap;
  }
  return top;
}

float App::AddChoices(float top) {
  Entity* root = GetEntityRoot();
  AudioManager* audio = GetAudioManager();
  Entity* music = MakeCheckbox(root, "music", "Music", kColumnMargin, top, true);
  music->Connect(music->GetVar("checked")->ChangeSignal(),
                 [audio](Variant* checked) { audio->EnableMusic(checked->GetUInt32() != 0); });
  top += kChoiceStep;
  Entity* frameRate =
      MakeCheckbox(root, "frameRate", "Frame rate", kColumnMargin, top, IsFrameRateOverlayShown());
  frameRate->Connect(frameRate->GetVar("checked")->ChangeSignal(),
                     [this](Variant* checked) { SetFrameRateOverlay(checked->GetUInt32() != 0); });
  top += kChoiceStep + kSliderCaptionRoom;

  SliderComponent* volume =
      MakeSlider(root, kColumnMargin, top, kColumnWidth, kKnobImage, "Quiet", "Music", "Loud", "volume");
  Variant* progress = volume->GetVar("progress");
  progress->SetFloat(audio->GetMusicVolume());
  volume->GetParent()->Connect(progress->ChangeSignal(),
                               [audio](Variant* value) { audio->SetMusicVolume(value->GetFloat()); });
  return top + kChoiceStep;
}

void App::AddDragItem(float top) {
  // The item follows the finger that drags it.
  Entity* item = MakeRect(GetEntityRoot(), Vec2(kColumnMargin + 40, top), kDragItemSize, kDragItem);
  item->SetName("dragItem");
  ClearTouchPadding(item);
  EntityComponent* drag = item->AddComponent(new TouchDragComponent());
  item->Connect(*drag->GetFunction("OnTouchDragUpdate"),
                [item](VariantList* list) { SetEntityPos(item, GetEntityPos(item) + (*list)[1].GetVec2()); });
}
