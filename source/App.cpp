#include "App.h"

#include <memory>
#include <string>

#include "app/GameServices.h"
#include "app/KeyTranslation.h"
#include "app/LogMessage.h"
#include "audio/AudioManager.h"
#include "components/ArcadeInputComponent.h"
#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "components/RectRenderComponent.h"
#include "components/ScrollComponent.h"
#include "core/Alignment.h"
#include "core/Color.h"
#include "core/Message.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/NineSliceBox.h"
#include "graphics/RectI.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "input/GamepadManager.h"
#include "input/GamepadProviderDirectX.h"
#include "platform/windows/ClientStackTrace.h"

namespace {

constexpr float kFrameRateLimit = 60;
constexpr char kSettingsFile[] = "save.dat";
// Made by the build's WAV writer (tools/), beside the program.
constexpr char kClickSound[] = "audio/click.wav";
constexpr char kMusic[] = "audio/music.wav";

// Colours: red, green and blue in the upper three bytes, alpha in the lowest.
constexpr PackedColor kBackground = 0x382A1EFF;
constexpr PackedColor kPanel = 0x7A5A2EFF;
constexpr PackedColor kPanelEdge = 0xE0C89AFF;
constexpr PackedColor kBar = 0x4FB0F2FF;
constexpr PackedColor kWhite = 0xFFFFFFFF;
constexpr PackedColor kDirectionIdle = 0x5A4226FF;
constexpr PackedColor kTextBox = 0x1C140EC0;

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

// A loop of the bar across the panel and a turn of the turning image, in milliseconds of the
// game tick; the check box shows each of its two frames this long.
constexpr uint32_t kBarPeriodMs = 4000;
constexpr uint32_t kFramePeriodMs = 600;

// The banner the advertising service is told about: size in pixels of the unscaled screen, and
// placement.
constexpr Vec2 kBannerSize(640, 100);
constexpr int32_t kBannerPlacement = 2;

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

// The B key buys this product.
constexpr int32_t kBuyKey = 'B';
constexpr char kBuyKeyProduct[] = "mv_quarn_gem_bag";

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

App* g_app = nullptr;

uint32_t ReadSize(Variant* setting) {
  return setting->GetKind() == VARIANT_UINT32 ? setting->GetUInt32() : 0;
}

void LogArcadeKey(VariantList* list) {
  LogMessage("Arcade key %u %s", (*list)[0].GetUInt32(),
             (*list)[1].GetUInt32() == 1 ? "pressed" : "released");
}

void LogPurchaseResult(VariantList* list) {
  LogMessage("Purchase of %s ended: result %u, %s", (*list)[2].GetText().c_str(), (*list)[0].GetUInt32(),
             (*list)[1].GetText().c_str());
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
  InputSignal().connect([](VariantList* event) {
    if ((*event)[0].GetKind() == VARIANT_INT32 && (*event)[0].GetInt32() == GUI_MESSAGE_CLICK_START) {
      GetAudioManager()->StartEffect(kClickSound);
    }
  });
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
  GetGamepadManager()->AddProvider(std::make_unique<GamepadProviderDirectX>());
  AddArcadeInput();
  for (int32_t slot = 0; slot < kFontCount; ++slot) {
    GetFont(slot)->LoadFromFile(kFontFiles[slot]);
  }
  ResourceManager* images = AppResourceManager();
  m_menu = images->GetSurfaceResourceAnim("interface/large/generic_menu.mvtex", true);
  m_checkBox = images->GetSurfaceResourceAnim("interface/checkbox.mvtex", true);
  m_box = images->GetSurfaceResourceAnim("interface/nine_slice_box.mvtex", true);
  m_barCaps = images->GetSurfaceResourceAnim("interface/scroll_bar_caps.mvtex", true);
  if (m_checkBox != nullptr) {
    m_checkBox->SetFrameGrid(2, 1);
    m_checkBox->SetLinearFiltering(false);
  }
  if (m_box != nullptr) {
    m_box->SetFrameGrid(3, 3);
  }
  if (m_barCaps != nullptr) {
    m_barCaps->SetFrameGrid(1, 2);
  }
  BuildScrolledList();
  GetAudioManager()->StartSound(kMusic, true, true, true, false);
  return true;
}

void App::BuildScrolledList() {
  Entity* root = GetEntityRoot();
  if (root->FindComponent("FocusUpdate") == nullptr) {
    root->AddComponent(new FocusUpdateComponent());
    root->AddComponent(new FocusRenderComponent());
    root->AddComponent(new FocusInputComponent());
  }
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

void App::AddArcadeInput() {
  Entity* player = AppRootEntity()->AddEntity(new Entity("Player"));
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

void App::Buy(const std::string& productId) {
  LogMessage("Buying %s", productId.c_str());
  m_iap.BeginPurchase(productId, "");
}

void App::UpdateFrame() {
  BaseApp::UpdateFrame();
  GetGamepadManager()->Poll();
  SetPixelSnap(true);
  m_iap.LoadConfig();
  m_ads.SetBannerLayout(kBannerSize, kBannerPlacement);
  m_ads.Update();
  m_iap.Update();
}

void App::RenderFrame() {
  // Drawn first, so that the frame's flush of the batcher takes the scene's batched images too.
  DrawScene();
  m_ads.DrawBannerArea();
  BaseApp::RenderFrame();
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

void App::DrawScene() {
  const float width = GetScreenWidthF();
  const float height = GetScreenHeightF();
  FillRectWithColor(kBackground, 0, 0, width, height);
  const float panelWidth = width / 2;
  const float panelHeight = height / 3;
  const float left = (width - panelWidth) / 2;
  const float top = (height - panelHeight) / 2;
  const Rect panel(left, top, left + panelWidth, top + panelHeight);
  if (m_box != nullptr) {
    DrawNineSliceBox(panel, kPanel, *m_box, kWhite, false, false);
  } else {
    FillRect(panel, kPanel);
    OutlineRect(panel, kPanelEdge, 4);
  }
  const float progress = static_cast<float>(GetGameTickMs() % kBarPeriodMs) / kBarPeriodMs;
  FillRectWithColor(kBar, left + 16, top + panelHeight - 40, (panelWidth - 32) * progress, 16);
  DrawLineSegment(kPanelEdge, left, top + panelHeight + 24, left + panelWidth, top + panelHeight + 24);
  DrawImages(left, top);
  DrawArcadeDirections(left + panelWidth - 48, top + panelHeight - 72);
  DrawTexts(panel);
}

void App::DrawTexts(const Rect& panel) {
  const float centre = (panel.left + panel.right) / 2;
  GetFont(FONT_TITLE)
      ->DrawTextAligned(centre, panel.top * 0.3f, "Blockvale", ALIGNMENT_UPPER_CENTER, 1, kWhite, nullptr,
                        nullptr);
  GetFont(FONT_LARGE)
      ->DrawTextAligned(centre, panel.top * 0.62f, "`4Bitmap fonts`` in `3four`` slots",
                        ALIGNMENT_UPPER_CENTER, 0.8f, kWhite, nullptr, nullptr);

  MVFont& text = *GetFont(FONT_TEXT);
  float y = panel.bottom + 40;
  text.DrawText(panel.left, y,
                "Colour codes: `1red`` `2green`` `3blue`` `4gold`` `5purple`` and back to white", 1, kWhite,
                nullptr, nullptr);
  y += text.GetLineHeight(1) + 4;
  GetFont(FONT_FIXED)
      ->DrawText(panel.left, y, "font 3> fixed width 0123456789 {}[]", 1, 0xA0E0A0FF, nullptr, nullptr);
  y += GetFont(FONT_FIXED)->GetLineHeight(1) + 12;
  RectI box(static_cast<int32_t>(panel.left), static_cast<int32_t>(y), static_cast<int32_t>(panel.right),
            static_cast<int32_t>(GetScreenHeightF()));
  text.DrawWrappedInRect(box, kParagraph, true, false, kWhite, 1, false, kTextBox);
}

void App::DrawArcadeDirections(float centreX, float centreY) {
  bool held[4] = {};
  if (m_arcade != nullptr) {
    m_arcade->ReadDirectionPressFlags(held[ARCADE_DIRECTION_LEFT], held[ARCADE_DIRECTION_RIGHT],
                                      held[ARCADE_DIRECTION_UP], held[ARCADE_DIRECTION_DOWN]);
  }
  // Where each direction's square lies from the centre, in squares.
  const Vec2 offsets[4] = {Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)};
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    const float x = centreX + (offsets[direction].x - 0.5f) * kDirectionSquare;
    const float y = centreY + (offsets[direction].y - 0.5f) * kDirectionSquare;
    FillRectWithColor(held[direction] ? kBar : kDirectionIdle, x, y, kDirectionSquare - 2,
                      kDirectionSquare - 2);
  }
}

void App::DrawImages(float left, float top) {
  const uint32_t tick = GetGameTickMs();
  const float row = top + 24;
  if (m_menu != nullptr) {
    // Whole, then at half size turning about its centre.
    m_menu->DrawAt(left + 24, row);
    const Vec2 centre(left + 220, row + 40);
    const float degrees = 360.0f * static_cast<float>(tick % kBarPeriodMs) / kBarPeriodMs;
    m_menu->DrawScaled(centre.x, centre.y, Vec2(0.5f, 0.5f), ALIGNMENT_CENTER, kWhite, degrees, centre,
                       nullptr, false, false);
  }
  if (m_checkBox != nullptr) {
    // Its two frames in turn, then the checked one twice as large through the batcher.
    m_checkBox->DrawFrame(left + 290, row, static_cast<int32_t>(tick / kFramePeriodMs % 2), 0, kWhite, 0,
                          Vec2());
    m_checkBox->DrawFrameScaled(left + 340, row, 1, 0, Vec2(2, 2), ALIGNMENT_UPPER_LEFT, kWhite, 0, Vec2(),
                                false, false, &GetGlobalBatcher(), -1);
  }
  if (m_barCaps != nullptr) {
    // A scroll bar: the two caps with a filled middle, in the bar's colour.
    const float x = left + 420;
    const float capHeight = m_barCaps->GetFrameHeight();
    m_barCaps->DrawFrame(x, row, 0, 0, kBar, 0, Vec2());
    FillRectWithColor(kBar, x, row + capHeight, m_barCaps->GetFrameWidth(), 64);
    m_barCaps->DrawFrame(x, row + capHeight + 64, 0, 1, kBar, 0, Vec2());
  }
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
