// Hello: the smallest complete game on Corvel (docs/GETTING_STARTED.md). A window with a label, a
// button that plays a sound and counts its clicks in the settings file "save.dat", an image, and
// music.
#include <string>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "audio/AudioManagerFMOD.h"
#include "core/Alignment.h"
#include "core/VariantDB.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityFocus.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

constexpr char kSettingsFile[] = "save.dat";
constexpr const char* kFonts[BaseApp::kFontCount] = {
    "interface/font_normal.mvfont", "interface/font_large.mvfont", "interface/font_title.mvfont",
    "interface/font_fixed.mvfont"};

class HelloApp;
HelloApp* g_app = nullptr;  // made by GetApp, deleted by BaseApp::Shutdown at exit
MessageManager g_messages;
AudioManagerFMOD g_audio;

class HelloApp : public BaseApp {
public:
  ~HelloApp() override { g_app = nullptr; }
  VariantDB& Settings() { return m_settings; }

  // Before the window opens: the settings of the last run (none on the first).
  void BeforeVideoInit() override { m_settings.Load(kSettingsFile, nullptr, true); }

  bool Init() override {
    if (!BaseApp::Init()) {
      return false;
    }
    RequestFrameRateLimit(60);  // else the frame loop runs as fast as it can
    for (int32_t slot = 0; slot < kFontCount; ++slot) {
      GetFont(slot)->LoadFromFile(kFonts[slot]);  // no text shows before its font is loaded
    }
    Entity* root = GetEntityRoot();
    EnsureFocusComponents(root, false, 0, 0);  // the tree gets the frame's update, drawing and input
    MakeRect(root, Vec2(0, 0), Vec2(GetScreenWidthF(), GetScreenHeightF()), 0x203040FF);

    m_label = MakeTextLabel(root, "label", 40, 40, "");
    SetEntityFont(m_label, 1, 1);  // font slot 1, the large one
    ShowClicks();

    Entity* box = MakeRect(root, Vec2(40, 120), Vec2(200, 48), 0x3C6E9AFF);
    Entity* button = MakeTextButton(box, "button", 100, 24, "Click me");
    SetEntityAlignment(button, ALIGNMENT_CENTER);
    button->GetFunction("OnButtonSelected")->connect([this](VariantList*) { OnClick(); });

    MakeImage(root, "badge", "hello/badge.mvtex", 40, 200);

    // The bank first: the music reads it when it starts.
    GetAudioManager()->SetMidiSoundBank("audio/hello/music.dls");
    GetAudioManager()->StartSound("audio/hello/music.mid", true, true, true, false);  // loops, as music
    return true;
  }

  // At exit: the settings go back to "save.dat".
  void Shutdown() override {
    if (!m_settings.Save(kSettingsFile, true)) {
      LogMessage("Save save.dat failed!");
    }
    BaseApp::Shutdown();
  }

private:
  Variant* Clicks() { return m_settings.VarByNameOrDefault("clicks", Variant(uint32_t(0))); }

  void ShowClicks() { SetEntityText(m_label, "Hello! Clicks: " + std::to_string(Clicks()->GetUInt32())); }

  void OnClick() {
    Clicks()->SetUInt32(Clicks()->GetUInt32() + 1);
    ShowClicks();
    GetAudioManager()->StartEffect("audio/hello/chime.wav");
    LogMessage("Clicked %u times", Clicks()->GetUInt32());
  }

  VariantDB m_settings;
  Entity* m_label = nullptr;
};

}  // namespace

// ---- What the framework asks of every game ----

BaseApp* GetApp() {
  if (g_app == nullptr) {
    g_app = new HelloApp();
  }
  return g_app;
}
std::string GetAppName() { return CORVEL_APP_NAME; }  // "Hello Corvel": corvel_add_game's NAME
Variant* GetAppSettingVariable(const std::string& name) {
  return static_cast<HelloApp*>(GetApp())->Settings().VarByName(name);
}
MessageManager* GetMessageManager() { return &g_messages; }
AudioManager* GetAudioManager() { return &g_audio; }
float GetWorldWeldScale() { return 1; }
void GameFrameHook() {}
bool GameHasNetworkClient() { return false; }
void NetworkClientDisplayChanged(int32_t) {}
