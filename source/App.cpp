#include "App.h"

#include <memory>
#include <string>

#include "app/GameServices.h"
#include "app/KeyTranslation.h"
#include "app/LogMessage.h"
#include "audio/AudioManager.h"
#include "components/ArcadeInputComponent.h"
#include "components/BlinkComponent.h"
#include "components/Button2DComponent.h"
#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "components/InputTextRenderComponent.h"
#include "components/InterpolateComponent.h"
#include "components/OverlayRenderComponent.h"
#include "components/RectRenderComponent.h"
#include "components/ScrollComponent.h"
#include "components/SliderComponent.h"
#include "components/TextBoxRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "components/TouchDragComponent.h"
#include "components/TouchHandlerArcadeComponent.h"
#include "components/TouchHandlerComponent.h"
#include "components/TyperComponent.h"
#include "components/UnderlineRenderComponent.h"
#include "core/Alignment.h"
#include "core/Color.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "entity/Scroll.h"
#include "font/MVFont.h"
#include "graphics/RectI.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "input/GamepadManager.h"
#include "input/GamepadProviderDirectX.h"
#include "platform/windows/ClientStackTrace.h"

namespace {

constexpr float kFrameRateLimit = 60;
constexpr char kSettingsFile[] = "save.dat";
// Made by the build's WAV writer (tools/), beside the program.
constexpr char kMusic[] = "audio/music.wav";

// Colours: red, green and blue in the upper three bytes, alpha in the lowest.
constexpr PackedColor kBackground = 0x382A1EFF;
constexpr PackedColor kPanel = 0x7A5A2EFF;
constexpr PackedColor kPanelEdge = 0xE0C89AFF;
constexpr PackedColor kBar = 0x4FB0F2FF;
constexpr PackedColor kWhite = 0xFFFFFFFF;
constexpr PackedColor kDirectionIdle = 0x5A4226FF;
constexpr PackedColor kTextBox = 0x1C140EC0;
constexpr PackedColor kTrack = 0x1C140EFF;
constexpr PackedColor kThumb = 0xF2C94FFF;
constexpr PackedColor kDragItem = 0x6FCF7FFF;
constexpr PackedColor kShadow = 0x000000FF;
constexpr PackedColor kFixedText = 0xA0E0A0FF;
constexpr PackedColor kHint = 0xFFE080FF;

constexpr char kMenuImage[] = "interface/large/generic_menu.mvtex";
constexpr char kCheckBoxImage[] = "interface/checkbox.mvtex";
constexpr char kPanelImage[] = "interface/nine_slice_box.mvtex";
constexpr char kBarCapsImage[] = "interface/scroll_bar_caps.mvtex";

// The four application fonts, baked from DejaVu at build time: 0 the interface's text (and the
// frame-rate line), 1 the large one taken instead of enlarging font 0, 2 titles, 3 fixed width.
constexpr const char* kFontFiles[BaseApp::kFontCount] = {
    "interface/font_normal.mvfont", "interface/font_large.mvfont", "interface/font_title.mvfont",
    "interface/font_fixed.mvfont"};
enum FontSlot { FONT_TEXT = 0, FONT_LARGE = 1, FONT_TITLE = 2, FONT_FIXED = 3 };

// Wrapped to the panel's width below it; the colour code carries over to the following lines.
constexpr char kParagraph[] =
    "Text is drawn with bitmap fonts that the build bakes from DejaVu TrueType faces. This paragraph "
    "is wrapped to the width of the panel above and every line is centred; `6a colour code carries "
    "over from one line to the next`` until it is popped, and kerning pulls pairs such as To, AV "
    "and Yo closer together.";

// The typed hint, the text field and the text box below them, left of the panel: their margin,
// the hint's top, the hint's typing speed, the longest line the field takes and the shadow of
// the box's text.
constexpr float kEntryMargin = 16;
constexpr float kEntryTop = 40;
constexpr uint32_t kHintTypingMs = 90;
constexpr uint32_t kEntryLengthMax = 40;
constexpr PackedColor kEntryShadow = 0x000000C0;

// A loop of the bar across the panel and a turn of the turning image, and the hint's blink, in
// milliseconds.
constexpr uint32_t kBarPeriodMs = 4000;
constexpr uint32_t kHintBlinkMs = 800;

// The scrolled list: its window (from the screen's right edge), and its rows, more than fit.
constexpr float kListRightMargin = 40;
constexpr Vec2 kListSize(180, 240);
constexpr float kListTop = 60;
constexpr int kListRows = 30;
constexpr float kRowHeight = 26;
constexpr float kRowGap = 4;
// Leaves room for the bar, drawn inside the window.
constexpr float kRowWidth = 156;
constexpr char kListScrollSetting[] = "listScroll";

// Keys that steer the arcade input, each to the direction key it stands for.
struct DirectionKeyBinding {
  uint32_t key;
  uint32_t direction;
};
constexpr DirectionKeyBinding kDirectionKeys[] = {
    {FRAMEWORK_KEY_LEFT, FRAMEWORK_KEY_LEFT},
    {FRAMEWORK_KEY_RIGHT, FRAMEWORK_KEY_RIGHT},
    {FRAMEWORK_KEY_UP, FRAMEWORK_KEY_UP},
    {FRAMEWORK_KEY_DOWN, FRAMEWORK_KEY_DOWN},
    {'A', FRAMEWORK_KEY_LEFT},
    {'D', FRAMEWORK_KEY_RIGHT},
    {'W', FRAMEWORK_KEY_UP},
    {'S', FRAMEWORK_KEY_DOWN},
};
// The side of one square of the cross of directions.
constexpr float kDirectionSquare = 14;

// The banner the advertising service is told about: size in pixels of the unscaled screen, and
// placement.
constexpr Vec2 kBannerSize(640, 100);
constexpr int32_t kBannerPlacement = 2;

// The buttons down the left edge, left of the panel: each plays the framework's click and logs
// "Button \"<label>\" selected". The first clicks on release (or with its hot key) and dims while
// held; the second clicks as soon as it is pressed.
struct SampleButton {
  const char* label;
  uint32_t style;
  int32_t hotKey;
};
constexpr SampleButton kSampleButtons[] = {
    {"Click (P)", BUTTON_STYLE_CLICK_ON_RELEASE, 'P'},
    {"Press", BUTTON_STYLE_CLICK_ON_PRESS, 0},
};
constexpr Vec2 kButtonCorner(16, 180);
constexpr Vec2 kButtonSize(200, 44);
constexpr float kButtonGap = 16;
constexpr PackedColor kButton = 0x3C6E9AFF;

// The B key buys this product.
constexpr int32_t kBuyKey = 'B';
constexpr char kBuyKeyProduct[] = "mv_quarn_gem_bag";

// The slider's track and thumb, and the draggable item, in pixels.
constexpr float kTrackWidth = 180;
constexpr float kTrackHeight = 4;
constexpr Vec2 kThumbSize(14, 22);
constexpr Vec2 kDragItemSize(64, 64);

App* g_app = nullptr;

uint32_t ReadSize(Variant* setting) {
  return setting->GetKind() == VARIANT_UINT32 ? setting->GetUInt32() : 0;
}

void LogPurchaseResult(VariantList* list) {
  LogMessage("Purchase of %s ended: result %u, %s", (*list)[2].GetText().c_str(), (*list)[0].GetUInt32(),
             (*list)[1].GetText().c_str());
}

void LogArcadeKey(VariantList* list) {
  LogMessage("Arcade key %u %s", (*list)[0].GetUInt32(),
             (*list)[1].GetUInt32() == 1 ? "pressed" : "released");
}

}  // namespace

App::App() {
  g_app = this;
  auto bind = [this](const char* name) {
    return &m_settings.VarByNameOrDefault(name, Variant(uint32_t(0)))->GetUInt32();
  };
  BindSettings(bind("isBorderlessWindowMode"), bind("fullscreen"), bind("useSpacebarForPunch"));
  // The window size of the saved video mode; 0 for none.
  m_settings.VarByNameOrDefault("screenX", Variant(uint32_t(0)));
  m_settings.VarByNameOrDefault("screenY", Variant(uint32_t(0)));
  m_fullscreenConnection = m_settings.VarByName("fullscreen")->ChangeSignal().connect([this](Variant*) {
    OnFullscreenSettingChanged();
  });
  m_iap.PurchaseFinishedSignal().connect(&LogPurchaseResult);
  RawKeySignal().connect([this](VariantList* list) { OnRawKey(list); });
}

App::~App() { g_app = nullptr; }

void App::SaveSettings() {
  if (!m_settings.Save(kSettingsFile, true)) {
    LogMessage("Save save.dat failed!");
  }
}

void App::BeforeVideoInit() { m_settings.Load(kSettingsFile, nullptr, true); }

bool App::Init() {
  if (!BaseApp::Init()) {
    return false;
  }
  GetClientStackTrace();
  SetFrameRateOverlay(true);
  RequestFrameRateLimit(kFrameRateLimit);
  for (int32_t slot = 0; slot < kFontCount; ++slot) {
    GetFont(slot)->LoadFromFile(kFontFiles[slot]);
  }
  GetGamepadManager()->AddProvider(std::make_unique<GamepadProviderDirectX>());
  AddArcadeInput();
  BuildScene();
  BuildTextEntry();
  BuildScrolledList();
  AddDragItemAndSlider(GetEntityRoot());
  AddButtons();
  GetAudioManager()->StartSound(kMusic, true, true, true, false);
  return true;
}

void App::BuildTextEntry() {
  Entity* root = GetEntityRoot();
  const float width = GetScreenWidthF() / 4 - 2 * kEntryMargin;

  // A hint typed out again and again above the field.
  Entity* hint = root->AddEntity(new Entity("TypedHint"));
  hint->GetVar("pos2d")->SetVec2(Vec2(kEntryMargin, kEntryTop));
  hint->AddComponent(new TextRenderComponent());
  EntityComponent* typer = hint->AddComponent(new TyperComponent());
  typer->GetVar("text")->SetText("Enter, a line, Enter...");
  typer->GetVar("speedMS")->SetUInt32(kHintTypingMs);
  const float fieldTop = kEntryTop + GetFont(FONT_TEXT)->GetLineHeight(1) + kEntryMargin / 2;

  m_textField = root->AddEntity(new Entity("TextField"));
  m_textField->GetVar("pos2d")->SetVec2(Vec2(kEntryMargin, fieldTop));
  m_textField->GetVar("size2d")->SetVec2(Vec2(width, 0));
  EntityComponent* field = m_textField->AddComponent(new InputTextRenderComponent());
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

  m_textBox = root->AddEntity(new Entity("TextBox"));
  const float fieldHeight = m_textField->GetVar("size2d")->GetVec2().y;
  m_textBox->GetVar("pos2d")->SetVec2(Vec2(kEntryMargin, fieldTop + fieldHeight + kEntryMargin));
  EntityComponent* box = m_textBox->AddComponent(new TextBoxRenderComponent());
  m_textBox->GetVar("size2d")->SetVec2(Vec2(width, 0));
  box->GetVar("shadowColor")->SetUInt32(kEntryShadow);
  box->GetVar("text")->SetText("Lines typed in the field above appear here.");
}

void App::AddTypedLine() {
  Variant* typed = m_textField->FindComponent("InputTextRender")->GetVar("text");
  if (typed->GetText().empty()) {
    return;
  }
  const std::string line = typed->GetText();
  typed->SetText(std::string());
  Variant* lines = m_textBox->FindComponent("TextBoxRender")->GetVar("text");
  lines->SetText(lines->GetText() + "\n" + line);
  LogMessage("Text box: %s", line.c_str());
}

void App::BuildScrolledList() {
  Entity* root = GetEntityRoot();
  ScrollAreaSettings settings;
  settings.position = Vec2(GetScreenWidthF() - kListSize.x - kListRightMargin, kListTop);
  settings.size = kListSize;
  settings.useScrollWidth = true;
  m_list = Scroll::ScrollWithName("list", settings);
  root->AddEntity(m_list);
  Entity* content = m_list->GetContent();
  for (int row = 0; row < kListRows; ++row) {
    Entity* entry = content->AddEntity(new Entity("row" + std::to_string(row)));
    entry->GetVar("pos2d")->SetVec2(Vec2(0, row * (kRowHeight + kRowGap)));
    entry->GetVar("size2d")->SetVec2(Vec2(kRowWidth, kRowHeight));
    // From blue at the top to gold at the bottom.
    entry->GetVar("color")->SetUInt32(LerpColor(kBar, 0xE0B040FF, static_cast<float>(row) / (kListRows - 1)));
    entry->AddComponent(new RectRenderComponent());
  }
  const float contentHeight = kListRows * (kRowHeight + kRowGap) - kRowGap;
  m_list->SetScrollBounds(Rect(0, kListSize.y - contentHeight, 0, 0));
  Variant* saved = m_settings.VarByName(kListScrollSetting);
  if (saved->GetKind() == VARIANT_VEC2) {
    VariantList progress = MakeVariantList1(*saved);
    m_list->GetScrollComponent()->GetVariables().CallFunction("SetProgress", &progress);
  }
}

void App::AddButtons() {
  Entity* root = GetEntityRoot();
  Vec2 corner = kButtonCorner;
  for (const SampleButton& sample : kSampleButtons) {
    Entity* button = root->AddEntity(new Entity(sample.label));
    button->GetVar("pos2d")->SetVec2(corner);
    button->GetVar("size2d")->SetVec2(kButtonSize);
    button->GetVar("color")->SetUInt32(kButton);
    auto* box = new RectRenderComponent();
    box->GetVar("visualStyle")->SetUInt32(1);  // bevelled
    button->AddComponent(box);
    button->AddComponent(new TouchHandlerComponent());
    auto* click = new Button2DComponent();
    click->GetVar("buttonStyle")->SetUInt32(sample.style);
    click->AssignHotKey(sample.hotKey);
    button->AddComponent(click);

    const std::string label = sample.label;
    button->GetFunction("OnButtonSelected")->connect([label](VariantList*) {
      LogMessage("Button \"%s\" selected", label.c_str());
    });
    // The label over the box, at the box's alpha, so that it dims with it.
    button->GetFunction("OnRender")->connect([this, button, label](VariantList* list) {
      const Vec2 centre = (*list)[0].GetVec2() + button->GetVar("pos2d")->GetVec2() + kButtonSize / 2;
      const auto alpha = static_cast<uint32_t>(255 * button->GetVar("alpha")->GetFloat());
      GetFont(FONT_TEXT)->DrawTextAligned(centre.x, centre.y, label, ALIGNMENT_CENTER, 1,
                                          (kWhite & ~0xFFu) | alpha, nullptr, nullptr);
    });
    corner.y += kButtonSize.y + kButtonGap;
  }
}

void App::Buy(const std::string& productId) {
  LogMessage("Buying %s", productId.c_str());
  m_iap.BeginPurchase(productId, "");
}

void App::UpdateFrame() {
  BaseApp::UpdateFrame();
  GetGamepadManager()->Poll();
  ShowHeldDirections();
  SetPixelSnap(true);
  m_iap.LoadConfig();
  m_ads.SetBannerLayout(kBannerSize, kBannerPlacement);
  m_ads.Update();
  m_iap.Update();
}

void App::Shutdown() {
  if (m_list != nullptr) {
    m_settings.VarByName(kListScrollSetting)
        ->SetVec2(m_list->GetScrollComponent()->GetVar("progress2d")->GetVec2());
  }
  SaveSettings();
  m_iap.Shutdown();
  BaseApp::Shutdown();
}

void App::HandleMessage(const Message& message) {
  BaseApp::HandleMessage(message);
  m_ads.OnOSMessage(message);
  m_iap.OnOSMessage(message);
}

void App::OnRawKey(VariantList* list) {
  if (GetNativeGUIFocusEntity() != nullptr) {
    return;  // the keys are being typed into the text field
  }
  const bool pressed = (*list)[1].GetUInt32() == 1;
  if (pressed && (*list)[0].GetUInt32() == static_cast<uint32_t>(kBuyKey)) {
    Buy(kBuyKeyProduct);
  }
}

void App::GameHook12(std::string& videoModeName) {
  if (ReadSize(m_settings.VarByName("screenX")) != 0 && ReadSize(m_settings.VarByName("screenY")) != 0) {
    videoModeName = "SavedVideoMode";
  }
}

namespace {

Entity* AddChild(Entity* parent, const char* name, const Vec2& position) {
  Entity* child = parent->AddEntity(new Entity(name));
  child->GetVar("pos2d")->SetVec2(position);
  return child;
}

Entity* AddBox(Entity* parent, const char* name, const Rect& box, PackedColor color) {
  Entity* entity = AddChild(parent, name, Vec2(box.left, box.top));
  entity->GetVar("size2d")->SetVec2(Vec2(box.GetWidth(), box.GetHeight()));
  entity->GetVar("color")->SetUInt32(color);
  entity->AddComponent(new RectRenderComponent());
  return entity;
}

Entity* AddLabel(Entity* parent, const char* name, const Vec2& position, int32_t font,
                 const std::string& text, PackedColor color = kWhite) {
  Entity* label = AddChild(parent, name, position);
  label->GetVar("color")->SetUInt32(color);
  EntityComponent* render = label->AddComponent(new TextRenderComponent());
  render->GetVar("font")->SetUInt32(static_cast<uint32_t>(font));
  render->GetVar("text")->SetText(text);
  return label;
}

// An image of the framework's, all of it or the frame given by (frameX, frameY) of the grid.
EntityComponent* AddImage(Entity* parent, const char* name, const Vec2& position, const char* file) {
  EntityComponent* overlay = AddChild(parent, name, position)->AddComponent(new OverlayRenderComponent());
  overlay->GetVar("fileName")->SetText(file);
  return overlay;
}

// Calls the component's function with the arguments as items 0, 1, ...
template <typename... Arguments>
void Call(EntityComponent* component, const char* function, const Arguments&... arguments) {
  VariantList list;
  int index = 0;
  (list[index++].Set(arguments), ...);
  (*component->GetFunction(function))(&list);
}

// Animates the entity's variable from its value now to target over periodMs, again and again.
template <typename Value>
void AddLoop(Entity* entity, const char* variable, const Value& target, uint32_t periodMs) {
  EntityComponent* loop = entity->AddComponent(new InterpolateComponent());
  loop->GetVar("var_name")->SetText(variable);
  loop->GetVar("target")->Set(target);
  loop->GetVar("on_finish")->SetUInt32(INTERPOLATE_ON_FINISH_LOOP);
  loop->GetVar("duration_ms")->SetUInt32(periodMs);
}

}  // namespace

void App::BuildScene() {
  Entity* root = GetEntityRoot();
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  root->AddComponent(new FocusInputComponent());

  const float width = GetScreenWidthF();
  const float height = GetScreenHeightF();
  AddBox(root, "background", Rect(0, 0, width, height), kBackground);
  const float panelWidth = width / 2;
  const float panelHeight = height / 3;
  const float panelLeft = (width - panelWidth) / 2;
  const float panelTop = (height - panelHeight) / 2;
  const Rect panelBox(panelLeft, panelTop, panelLeft + panelWidth, panelTop + panelHeight);
  Entity* panel = AddBox(root, "panel", panelBox, kPanel);
  EntityComponent* frame = panel->FindComponent("RectRender");
  frame->GetVar("borderColor")->SetUInt32(kWhite);
  frame->GetVar("bmpBorderFileName")->SetText(kPanelImage);

  // A bar filling across the panel.
  Entity* bar = AddBox(panel, "bar", Rect(16, panelHeight - 40, 16, panelHeight - 24), kBar);
  AddLoop(bar, "size2d", Vec2(panelWidth - 32, 16), kBarPeriodMs);
  AddImages(panel);
  AddDirectionCross(panel, Vec2(panelWidth - 48, panelHeight - 72));
  AddBox(root, "divider", Rect(panelBox.left, panelBox.bottom + 24, panelBox.right, panelBox.bottom + 25),
         kPanelEdge);
  const float textBottom = AddTexts(panelBox);

  // Drawn over the tree: the paragraph wrapped to the panel's width, then the advertising banner.
  Entity* paragraph = AddChild(root, "paragraph", Vec2(panelBox.left, textBottom));
  paragraph->Connect(*paragraph->GetFunction("OnRender"), [this, paragraph, panelWidth](VariantList* list) {
    const Vec2 corner = (*list)[0].GetVec2() + paragraph->GetVar("pos2d")->GetVec2();
    RectI box(static_cast<int32_t>(corner.x), static_cast<int32_t>(corner.y),
              static_cast<int32_t>(corner.x + panelWidth), static_cast<int32_t>(GetScreenHeightF()));
    GetFont(FONT_TEXT)->DrawWrappedInRect(box, kParagraph, true, false, kWhite, 1, false, kTextBox);
  });
  Entity* banner = AddChild(root, "banner", Vec2());
  banner->Connect(*banner->GetFunction("OnRender"), [this](VariantList*) { m_ads.DrawBannerArea(); });
}

float App::AddTexts(const Rect& panel) {
  Entity* root = GetEntityRoot();
  const float centre = (panel.left + panel.right) / 2;
  Entity* title = AddLabel(root, "title", Vec2(centre, panel.top * 0.3f), FONT_TITLE, "Blockvale");
  title->GetVar("alignment")->SetUInt32(ALIGNMENT_UPPER_CENTER);
  title->FindComponent("TextRender")->GetVar("shadowColor")->SetUInt32(kShadow);
  Entity* slots = AddLabel(root, "slots", Vec2(centre, panel.top * 0.62f), FONT_LARGE,
                           "`4Bitmap fonts`` in `3four`` slots");
  slots->GetVar("alignment")->SetUInt32(ALIGNMENT_UPPER_CENTER);
  slots->GetVar("scale2d")->SetVec2(Vec2(0.8f, 0.8f));

  const float lineStep = GetFont(FONT_TEXT)->GetLineHeight(1) + 4;
  float y = panel.bottom + 40;
  AddLabel(root, "colours", Vec2(panel.left, y), FONT_TEXT,
           "Colour codes: `1red`` `2green`` `3blue`` `4gold`` `5purple`` and back to white");
  y += lineStep;
  AddLabel(root, "fixed", Vec2(panel.left, y), FONT_FIXED, "font 3> fixed width 0123456789 {}[]", kFixedText);
  y += lineStep + 8;
  Entity* wave = AddLabel(root, "wave", Vec2(panel.left, y), FONT_TEXT, "a line of text riding on a wave");
  wave->FindComponent("TextRender")->GetVar("style")->SetUInt32(1);

  // A blinking, underlined hint at the panel's right.
  Entity* hint = AddLabel(root, "hint", Vec2(panel.right, y), FONT_TEXT, "Press B to buy the gem bag", kHint);
  hint->GetVar("alignment")->SetUInt32(ALIGNMENT_UPPER_RIGHT);
  hint->AddComponent(new UnderlineRenderComponent());
  hint->GetVar("blinkSpeedMS")->SetUInt32(kHintBlinkMs);
  hint->AddComponent(new BlinkComponent());
  return y + lineStep + 16;
}

void App::AddImages(Entity* panel) {
  const float row = 24;
  // Whole, then at half size turning about its centre.
  AddImage(panel, "menu", Vec2(24, row), kMenuImage);
  EntityComponent* turning = AddImage(panel, "turningMenu", Vec2(220, row + 40), kMenuImage);
  Entity* turningEntity = turning->GetParent();
  turningEntity->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  turningEntity->GetVar("scale2d")->SetVec2(Vec2(0.5f, 0.5f));
  AddLoop(turningEntity, "rotation", 360.0f, kBarPeriodMs);

  // The check box's two frames in turn, then the checked one twice as large, unfiltered.
  if (SurfaceAnim* checkBox = AppResourceManager()->GetSurfaceResourceAnim(kCheckBoxImage, true)) {
    checkBox->SetLinearFiltering(false);
  }
  EntityComponent* toggling = AddImage(panel, "checkBox", Vec2(290, row), kCheckBoxImage);
  Call(toggling, "SetupAnim", uint32_t{2}, uint32_t{1});
  Call(toggling, "SetupAnimFrames", uint32_t{2}, Vec2(0, 0), Vec2(1, 0));
  EntityComponent* checked = AddImage(panel, "checked", Vec2(340, row), kCheckBoxImage);
  checked->GetParent()->GetVar("scale2d")->SetVec2(Vec2(2, 2));
  Call(checked, "SetupAnim", uint32_t{2}, uint32_t{1});
  checked->GetVar("frameX")->SetUInt32(1);

  // A scroll bar: the two caps with a filled middle, in the bar's colour.
  const float x = 420;
  EntityComponent* topCap = AddImage(panel, "barTop", Vec2(x, row), kBarCapsImage);
  Call(topCap, "SetupAnim", uint32_t{1}, uint32_t{2});
  const Vec2 cap = topCap->GetVar("frameSize2d")->GetVec2();
  AddBox(panel, "barMiddle", Rect(x, row + cap.y, x + cap.x, row + cap.y + 64), kBar);
  EntityComponent* bottomCap = AddImage(panel, "barBottom", Vec2(x, row + cap.y + 64), kBarCapsImage);
  Call(bottomCap, "SetupAnim", uint32_t{1}, uint32_t{2});
  bottomCap->GetVar("frameY")->SetUInt32(1);
  for (EntityComponent* image : {topCap, bottomCap}) {
    image->GetParent()->GetVar("color")->SetUInt32(kBar);
  }
}

void App::AddDragItemAndSlider(Entity* root) {
  const float left = 24;
  // Below the buttons of the left column.
  const float top = GetScreenHeightF() / 2;

  // The slider: its progress fills the track from the left.
  AddBox(root, "sliderTrack", Rect(left, top, left + kTrackWidth, top + kTrackHeight), kTrack);
  Entity* fill = AddBox(root, "sliderFill", Rect(left, top, left, top + kTrackHeight), kBar);
  Entity* slider = root->AddEntity(new Entity("slider"));
  slider->GetVar("pos2d")->SetVec2(Vec2(left - kThumbSize.x / 2, top + kTrackHeight / 2 - kThumbSize.y / 2));
  slider->GetVar("size2d")->SetVec2(Vec2(kTrackWidth, 0));
  Entity* thumb = AddBox(slider, "sliderThumb", Rect(0, 0, kThumbSize.x, kThumbSize.y), kThumb);
  // The thumb keeps its finger however far it is dragged along the track.
  thumb->GetVar("touchPadding")->SetRect(Rect(kTrackWidth, 20, kTrackWidth, 20));
  thumb->AddComponent(new TouchHandlerArcadeComponent());
  EntityComponent* sliderComponent = slider->AddComponent(new SliderComponent());
  sliderComponent->GetVar("sliderButton")->SetEntity(thumb);
  Variant* progress = sliderComponent->GetVar("progress");
  fill->Connect(progress->ChangeSignal(), [fill](Variant* value) {
    fill->GetVar("size2d")->SetVec2(Vec2(value->GetFloat() * kTrackWidth, kTrackHeight));
  });
  progress->SetFloat(0.35f);

  // The item follows the finger that drags it.
  const Vec2 itemCorner(left + 40, top + 60);
  const Rect itemBox(itemCorner.x, itemCorner.y, itemCorner.x + kDragItemSize.x,
                     itemCorner.y + kDragItemSize.y);
  Entity* item = AddBox(root, "dragItem", itemBox, kDragItem);
  item->GetVar("touchPadding")->SetRect(Rect(0, 0, 0, 0));
  EntityComponent* drag = item->AddComponent(new TouchDragComponent());
  item->Connect(*drag->GetFunction("OnTouchDragUpdate"), [item](VariantList* list) {
    Variant* position = item->GetVar("pos2d");
    position->SetVec2(position->GetVec2() + (*list)[1].GetVec2());
  });
}

BaseApp* GetApp() {
  if (g_app == nullptr) {
    new App();
  }
  return g_app;
}

BaseApp* GetAppIfCreated() { return g_app; }

Variant* GetAppSettingVariable(const std::string& name) {
  GetApp();
  return g_app->GetSettings().VarByName(name);
}

void GameFrameHook() {}

void App::AddArcadeInput() {
  Entity* player = GetEntityRoot()->AddEntity(new Entity("Player"));
  m_arcade = static_cast<ArcadeInputComponent*>(player->AddComponent(new ArcadeInputComponent()));
  for (const DirectionKeyBinding& binding : kDirectionKeys) {
    m_arcade->AddKeyBindingByValues("steer", binding.key, binding.direction, false, 0);
  }
  GamepadManager* pads = GetGamepadManager();
  if (Gamepad* pad = pads->GetPad(pads->GetDefaultPadIndex())) {
    pad->AttachArcadeInput(m_arcade, true, true);
  }
  ArcadeInputSignal().connect(&LogArcadeKey);
}

void App::AddDirectionCross(Entity* parent, const Vec2& centre) {
  // Where each direction's square lies from the centre, in squares.
  const Vec2 offsets[4] = {Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)};
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    const float x = centre.x + (offsets[direction].x - 0.5f) * kDirectionSquare;
    const float y = centre.y + (offsets[direction].y - 0.5f) * kDirectionSquare;
    m_directionSquares[direction] = AddBox(
        parent, "direction", Rect(x, y, x + kDirectionSquare - 2, y + kDirectionSquare - 2), kDirectionIdle);
  }
}

void App::ShowHeldDirections() {
  bool held[4] = {};
  if (m_arcade != nullptr) {
    m_arcade->ReadDirectionPressFlags(held[ARCADE_DIRECTION_LEFT], held[ARCADE_DIRECTION_RIGHT],
                                      held[ARCADE_DIRECTION_UP], held[ARCADE_DIRECTION_DOWN]);
  }
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    if (m_directionSquares[direction] != nullptr) {
      m_directionSquares[direction]->GetVar("color")->SetUInt32(held[direction] ? kBar : kDirectionIdle);
    }
  }
}
