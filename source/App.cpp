/*
 * Implements the sample application around one instance. The constructor records itself in g_app,
 * binds three framework settings to uint32 entries of the settings store and connects the
 * fullscreen, purchase and raw-key signals. The store is loaded from save.dat in BeforeVideoInit
 * and written back in Shutdown, after the about box's scroll position is copied into it. Init
 * loads fonts, builds the screen, starts the music and asks for prices, and UpdateFrame polls
 * input, refreshes prices and drives both services each frame. GetApp creates the instance on
 * first use, and the free functions reach the store through it.
 */
#include "App.h"

#include <memory>
#include <string>

#include "app/GameServices.h"
#include "audio/AudioManager.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "font/MVFont.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityProperties.h"
#include "input/GamepadManager.h"
#include "input/GamepadProviderDirectX.h"
#include "platform/windows/ClientStackTrace.h"
#include "runtime/LogMessage.h"

namespace {

constexpr float kFrameRateLimit = 60;
constexpr char kSettingsFile[] = "save.dat";
// A MIDI tune and the DLS bank it plays through, made by the build's tools (tools/) beside the
// program.
constexpr char kMusic[] = "audio/music.mid";
constexpr char kMusicBank[] = "audio/music.dls";

constexpr const char* kFontFiles[BaseApp::kFontCount] = {
    "interface/font_normal.mvfont", "interface/font_large.mvfont", "interface/font_title.mvfont",
    "interface/font_fixed.mvfont"};

// The screen fades in from black.
constexpr uint32_t kFadeInMs = 600;

// The banner the advertising service is told about: size in pixels of the unscaled screen, and
// placement.
constexpr Vec2 kBannerSize(640, 100);
constexpr int32_t kBannerPlacement = 2;

// The B key buys this product.
constexpr int32_t kBuyKey = 'B';
constexpr char kBuyKeyProduct[] = "mv_quarn_gem_bag";

// Set by the constructor and cleared by the destructor; GetApp and GetAppIfCreated read it.
App* g_app = nullptr;

// A setting stored as any kind other than uint32 counts as 0, so GameHook12 treats it as no saved
// size.
uint32_t ReadSize(Variant* setting) {
  return setting->GetKind() == VARIANT_UINT32 ? setting->GetUInt32() : 0;
}

// The entries are read as 0 the result code, 1 its text and 2 the product id.
void LogPurchaseResult(VariantList* list) {
  LogMessage("Purchase of %s ended: result %u, %s", (*list)[2].GetText().c_str(), (*list)[0].GetUInt32(),
             (*list)[1].GetText().c_str());
}

}  // namespace

App::App() {
  g_app = this;
  auto bind = [this](const char* name) {
    // Creates the setting as uint32 0 when it is missing, and hands back the address of its stored
    // value.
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
  // kFontFiles has exactly kFontCount entries, one file per font slot.
  for (int32_t slot = 0; slot < kFontCount; ++slot) {
    GetFont(slot)->LoadFromFile(kFontFiles[slot]);
  }
  GetGamepadManager()->AddProvider(std::make_unique<GamepadProviderDirectX>());
  m_iap.LoadConfig();
  AddArcadeInput();
  BuildScene();
  BuildControls();
  BuildShop();
  m_chat.Build(GetEntityRoot());
  AddOptionsButton();
  StartFadeIn(GetEntityRoot(), true, kFadeInMs, 0);
  // The bank is set first, so the tune started next has it.
  GetAudioManager()->SetMidiSoundBank(kMusicBank);
  GetAudioManager()->StartSound(kMusic, true, true, true, false);
  FetchProductList(&m_iap);
  return true;
}

void App::Buy(const std::string& productId) {
  LogMessage("Buying %s", productId.c_str());
  m_iap.BeginPurchase(productId, "");
}

void App::UpdateFrame() {
  BaseApp::UpdateFrame();
  GetGamepadManager()->Poll();
  ShowHeldDirections();
  ShowPrices();
  SetPixelSnap(true);
  m_ads.SetBannerLayout(kBannerSize, kBannerPlacement);
  m_ads.Update();
  m_iap.Update();
}

void App::Shutdown() {
  // The scroll position is stored only if the about box was built; SaveSettings then writes it
  // out.
  if (m_aboutBox != nullptr) {
    m_settings.VarByName(kAboutScrollSetting)->SetVec2(GetScrollProgress(m_aboutBox));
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
  // Entry 1 is 1 for a press; entry 0 is the key code, compared with the character 'B'.
  const bool pressed = (*list)[1].GetUInt32() == 1;
  if (pressed && (*list)[0].GetUInt32() == static_cast<uint32_t>(kBuyKey)) {
    Buy(kBuyKeyProduct);
  }
}

void App::GameHook12(std::string& videoModeName) {
  // Both sizes must be nonzero; with either one at 0 the name is left as the caller gave it.
  if (ReadSize(m_settings.VarByName("screenX")) != 0 && ReadSize(m_settings.VarByName("screenY")) != 0) {
    videoModeName = "SavedVideoMode";
  }
}

BaseApp* GetApp() {
  if (g_app == nullptr) {
    // The constructor stores itself in g_app, so nothing is assigned here.
    new App();
  }
  return g_app;
}

BaseApp* GetAppIfCreated() { return g_app; }

Variant* GetAppSettingVariable(const std::string& name) {
  // Creates the application first, if needed, so the store exists before it is read.
  GetApp();
  return g_app->GetSettings().VarByName(name);
}

// Nothing is done per frame here.
void GameFrameHook() {}
