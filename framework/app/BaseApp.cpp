/*
 * Base of a game application, tying one live instance to the program's global services. The
 * constructor makes the fonts and root entity, marks the instance live and installs its log and
 * error sinks, game timer, screen listener and video-ready signal. Detach removes them again, but
 * only for the live instance. Init starts the timer and audio once. UpdateFrame and RenderFrame
 * run each frame, and HandleMessage turns queued messages into audio calls or into
 * m_inputEventList, passed to one of the app's signals. Shutdown deletes the object, so it must
 * come from new and must not be used afterwards.
 */
#include "app/BaseApp.h"

#include "app/ButtonCallbackRegistry.h"
#include "app/GameServices.h"
#include "app/VideoModeManager.h"
#include "audio/AudioManager.h"
#include "core/TextFormat.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/AppClock.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

// The application between its construction and its Shutdown.
BaseApp* g_liveApp = nullptr;

// Installed as the log sink only while g_liveApp is set, since Detach removes it before clearing
// the pointer. Each line goes to the console and is appended, ending in CRLF, to log.txt in the
// save folder.
void WriteToAppLog(const char* line) {
  g_liveApp->GetConsole().AddLine(line);
  AppendTextToFile(std::string(line) + "\r\n", GetSaveFolderPath() + "log.txt");
}

void RaiseAppErrorFlag() { g_liveApp->SetErrorFlag(true); }

constexpr float kBytesPerMegabyte = 1048576.0f;
constexpr PackedColor kOverlayColor = 0xFFFFFFFF;
constexpr float kOverlayTextScale = 0.7f;

bool IsValidTouchIndex(int32_t index) { return index >= 0 && index < BaseApp::kTouchRecordCount; }

}  // namespace

// The hooks are installed in this order and removed by Detach in reverse. The keyboard listener
// passes 1 or 0 as argument 0 of the keyboard-active signal.
BaseApp::BaseApp()
    : m_resourceManager(std::make_unique<ResourceManager>()), m_entityRoot(new Entity("Root")) {
  for (std::unique_ptr<MVFont>& font : m_fonts) {
    font = std::make_unique<MVFont>();
  }
  g_liveApp = this;
  SetLogSink(&WriteToAppLog);
  SetErrorSink(&RaiseAppErrorFlag);
  SetAppGameTimer(&m_gameTimer);
  ScreenListener listener;
  listener.sizeChanged = [this] { ScreenSizeChanged(); };
  listener.keyboardActiveChanged = [this](bool active) {
    VariantList arguments;
    arguments[0].SetUInt32(active ? 1 : 0);
    m_keyboardActiveSignal(&arguments);
  };
  SetScreenListener(std::move(listener));
  SetVideoReadySignal(&m_videoReadySignal);
}

BaseApp::~BaseApp() {
  // Detach comes first, so no global hook can reach this object while its members are being
  // destroyed.
  Detach();
  m_entityRoot->DeleteAllChildren();
  delete m_entityRoot;
  m_resourceManager->RemoveAllSurfaceResources();
  // Their textures go before the drawing state's counters are reset.
  for (std::unique_ptr<MVFont>& font : m_fonts) {
    font.reset();
  }
  m_commandLineWords.clear();
  ResetDrawingState();
}

// The timer restarts on every call, even a repeated one. Only the first call registers the message
// handler and starts audio, and later calls log and still return true.
bool BaseApp::Init() {
  m_gameTimer.Restart();
  m_entityRoot->SetName("root");
  if (m_initialized) {
    LogMessage("Why are we initting more than once?");
    return true;
  }
  m_initialized = true;
  GetMessageManager()->SetApplicationHandler(this);
  if (AudioManager* audio = GetAudioManager()) {
    audio->StartUp();
  }
  // The timer is restarted again after audio start-up, so it counts from the end of Init.
  m_gameTimer.Restart();
  return true;
}

void BaseApp::Shutdown() {
  Detach();
  m_initialized = false;
  // Nothing in this object may be touched after this line.
  delete this;
}

void BaseApp::Detach() {
  // A stale instance that is not the live one leaves the live one's hooks in place.
  if (g_liveApp != this) {
    return;
  }
  GetMessageManager()->SetApplicationHandler(nullptr);
  SetVideoReadySignal(nullptr);
  SetScreenListener(ScreenListener());
  SetAppGameTimer(nullptr);
  SetErrorSink(nullptr);
  SetLogSink(nullptr);
  g_liveApp = nullptr;
}

void BaseApp::UpdateFrame() {
  // The timer advances first, so the hook, messages, audio and update listeners all read this
  // frame's time.
  m_gameTimer.Update();
  GameFrameHook();
  GetMessageManager()->Update();
  if (AudioManager* audio = GetAudioManager()) {
    audio->TickAudio();
  }
  m_updateSignal(nullptr);
}

// Render listeners draw first, with origin (0,0). The overlay is added to the global batcher after
// them, and only when font slot 0 is loaded. The ortho view is set before the batcher submits and
// clears.
void BaseApp::RenderFrame() {
  VariantList arguments;
  arguments[0].SetVec2(Vec2(0, 0));
  m_renderSignal(&arguments);

  RenderBatcher& batcher = GetGlobalBatcher();
  if (m_frameRateOverlay) {
    MVFont& font = *m_fonts[0];
    if (font.IsLoaded()) {
      font.DrawText(2, 2, FormatFrameRateLine(), kOverlayTextScale, kOverlayColor, nullptr, &batcher);
    }
  }
  SetupOrthoView();
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
}

std::string BaseApp::FormatFrameRateLine() {
  AudioManager* audio = GetAudioManager();
  // Audio goes through whole kilobytes. For example, 3,000,000 bytes give 2929 KiB, shown as 2.86.
  // Image and texture bytes divide straight by 1048576, and the last field is always 0.00.
  const int32_t audioKilobytes = audio != nullptr ? audio->GetAudioMemoryBytes() / 1024 : 0;
  return FormatToString("fps: %d - M: %.2f, T: %.2f A: %.2f F: %.2f",
                        static_cast<int>(m_gameTimer.GetFramesPerSecond()),
                        GetImageBytes() / kBytesPerMegabyte, GetTextureBytes() / kBytesPerMegabyte,
                        audioKilobytes / 1024.0f, 0.0f);
}

// The background signals fire once until EnterForeground. On emulated Android, surfaces are
// unloaded instead of sending the ordinary signal, while the any-platform signal fires either way.
// Music pauses on every call.
void BaseApp::EnterBackground() {
  if (!m_inBackground) {
    m_inBackground = true;
    if (GetEmulatedPlatformID() == PLATFORM_ANDROID) {
      UnloadSurfacesSignal()();
    } else {
      m_enterBackgroundSignal(nullptr);
    }
    m_enterBackgroundAnyPlatformSignal(nullptr);
  }
  if (AudioManager* audio = GetAudioManager()) {
    audio->PauseMusicChannel();
  }
}

// Music resumes on every call. Surfaces reload (on Android) and the foreground signal fires only
// when leaving a recorded background state.
void BaseApp::EnterForeground() {
  if (AudioManager* audio = GetAudioManager()) {
    audio->ResumeMusicChannel();
  }
  if (m_inBackground) {
    m_inBackground = false;
    if (GetEmulatedPlatformID() == PLATFORM_ANDROID) {
      LoadSurfacesSignal()();
    }
    m_enterForegroundSignal(nullptr);
  }
}

void BaseApp::MemoryWarning() { LogMessage("Got memory warning"); }

void BaseApp::HandleMessage(const Message& message) {
  // Clearing every slot keeps values from the previous event out of the next signal. Classes other
  // than system and GUI are ignored.
  for (int i = 0; i < VariantList::kSize; ++i) {
    m_inputEventList[i].ResetKindAndSignal();
  }
  if (message.GetClass() == MESSAGE_CLASS_SYSTEM) {
    HandleSystemMessage(message);
  } else if (message.GetClass() == MESSAGE_CLASS_GUI) {
    HandleGuiMessage(message);
  }
}

void BaseApp::HandleSystemMessage(const Message& message) {
  AudioManager* audio = GetAudioManager();
  // Without an audio manager, every system message is dropped.
  if (audio == nullptr) {
    return;
  }
  Variant value(message.GetValue());
  const std::string& name = message.GetName();
  switch (message.GetType()) {
    case SYSTEM_MESSAGE_PLAY_SOUND: audio->StartSound(name, false, false, true, false); break;
    case SYSTEM_MESSAGE_VIBRATE: audio->VibrateDevice(value.GetUInt32()); break;
    case SYSTEM_MESSAGE_PLAY_MUSIC:
      // Music, preload and stream names go through AudioFileNameForPlatform, plain sounds do not.
      // Streaming differs from playing music only in StartSound's last flag.
      audio->StartSound(AudioFileNameForPlatform(name), true, true, true, false);
      break;
    case SYSTEM_MESSAGE_PRELOAD_SOUND:
      audio->CacheSound(AudioFileNameForPlatform(name), false, false, true, false);
      break;
    case SYSTEM_MESSAGE_ENABLE_SOUND: audio->EnableSound(value.GetUInt32() != 0); break;
    case SYSTEM_MESSAGE_STREAM_MUSIC:
      audio->StartSound(AudioFileNameForPlatform(name), true, true, true, true);
      break;
    default: break;
  }
}

// Fills arguments 0 to 3 (type, position, finger, parm4) and returns whether the signal should
// fire. Fingers outside the records, and moves of a finger that is not down, are dropped.
bool BaseApp::HandlePointerMessage(const Message& message) {
  const int32_t type = message.GetType();
  const int32_t finger = message.GetParm3();
  if (!IsValidTouchIndex(finger)) {
    LogMessage("Input message %d for finger %d ignored: no such finger", type, finger);
    return false;
  }
  TouchInputTrackInfo& touch = m_touches[finger];
  const Vec2 position(message.GetParm1(), message.GetParm2());
  switch (type) {
    case GUI_MESSAGE_CLICK_START:
      touch.SetDown(true);
      touch.SetPosition(position);
      // A new press clears the record's handled state and secondary claim left from the previous
      // press.
      touch.MarkHandled(false, nullptr);
      touch.SetSecondaryClaim(false, nullptr);
      break;
    case GUI_MESSAGE_CLICK_END: touch.SetDown(false); break;
    case GUI_MESSAGE_CLICK_MOVE:
      if (!touch.IsDown()) {
        return false;
      }
      touch.SetPosition(position);
      break;
    default:  // GUI_MESSAGE_CLICK_MOVE_RAW
      if (!touch.IsDown()) {
        return false;
      }
      break;
  }
  m_inputEventList[0].SetInt32(type);
  m_inputEventList[1].SetVec2(position);
  m_inputEventList[2].SetUInt32(static_cast<uint32_t>(finger));
  m_inputEventList[3].SetUInt32(static_cast<uint32_t>(message.GetParm4()));
  return true;
}

void BaseApp::HandleGuiMessage(const Message& message) {
  VariantList& list = m_inputEventList;
  const int32_t type = message.GetType();
  switch (type) {
    case GUI_MESSAGE_CLICK_START:
    case GUI_MESSAGE_CLICK_END:
      if (HandlePointerMessage(message)) {
        m_inputSignal(&list);
      }
      break;
    case GUI_MESSAGE_CLICK_MOVE:
    case GUI_MESSAGE_CLICK_MOVE_RAW:
      if (HandlePointerMessage(message)) {
        (m_separateMove != 0 ? m_inputMoveSignal : m_inputSignal)(&list);
      }
      break;
    case GUI_MESSAGE_VEC3:
    case GUI_MESSAGE_TRACKBALL: {
      Variant value(message.GetValue());
      list[0].SetInt32(type);
      list[1].SetVec3(value.GetVec3());
      (type == GUI_MESSAGE_VEC3 ? m_vec3EventSignal : m_trackballSignal)(&list);
      break;
    }
    case GUI_MESSAGE_CHAR:
      list[0].SetInt32(type);
      list[1].SetVec2(Vec2(0, 0));
      list[2].SetUInt32(static_cast<uint32_t>(message.GetParm1()));
      list[3].SetUInt32(static_cast<uint32_t>(message.GetParm4()));
      m_inputSignal(&list);
      break;
    case GUI_MESSAGE_REPLACE_TEXT:
    case GUI_MESSAGE_PASTE:
      list[0].SetInt32(type);
      list[1].SetVec2(Vec2(0, 0));
      list[2].Assign(message.GetValue());
      m_inputSignal(&list);
      break;
    case GUI_MESSAGE_CODE:
      list[0].SetFloat(static_cast<float>(GUI_MESSAGE_CODE));
      list[1].SetVec2(Vec2(0, 0));
      list[2].SetUInt32(static_cast<uint32_t>(message.GetParm1()));
      m_inputSignal(&list);
      break;
    case GUI_MESSAGE_CONNECTION_READY:
      list[0].SetInt32(type);
      list[1].SetVec2(Vec2(message.GetParm1(), message.GetParm2()));
      m_connectionReadySignal(&list);
      break;
    case GUI_MESSAGE_RAW_KEY:
      list[0].SetUInt32(static_cast<uint32_t>(message.GetParm1()));
      list[1].SetUInt32(static_cast<uint32_t>(message.GetParm2()));
      list[2].SetUInt32(static_cast<uint32_t>(message.GetParm3()));
      list[3].SetUInt32(static_cast<uint32_t>(message.GetParm4()));
      m_rawKeySignal(&list);
      // Keys typed into a text field are the field's: they click no hot key and step no chat tab.
      if (GetNativeGUIFocusEntity() == nullptr) {
        ButtonCallbackRegistry::Instance().Dispatch(static_cast<int32_t>(message.GetParm1()),
                                                    message.GetParm2() != 0 ? 1 : 0);
      }
      break;
    case GUI_MESSAGE_KEYBOARD_41:
    case GUI_MESSAGE_KEYBOARD_42:
      list[0].SetInt32(type);
      m_keyboardSignal(&list);
      break;
    case GUI_MESSAGE_SET_VERSION: m_versionText = message.GetSecondText(); break;
    case GUI_MESSAGE_MOUSE_WHEEL:
      m_mouse.MarkHandled(false, nullptr);
      list[0].SetInt32(type);
      list[1].SetVec2(Vec2(message.GetParm1(), message.GetParm2()));
      list[2].SetInt32(message.GetParm3());
      list[3].SetUInt32(static_cast<uint32_t>(message.GetParm4()));
      m_inputSignal(&list);
      break;
    case GUI_MESSAGE_ENTER:
    case GUI_MESSAGE_TAB:
      list[0].SetInt32(type);
      m_inputSignal(&list);
      break;
    case GUI_MESSAGE_VIDEO_READY: m_videoReadySignal(); break;
    default: break;
  }
}

uint32_t BaseApp::GetTickMs(int32_t timing) const {
  // Any value other than TIMER_GAME gives system ticks.
  return timing == TIMER_GAME ? m_gameTimer.GetGameTickMs() : m_gameTimer.GetSystemTickMs();
}

MVFont* BaseApp::GetFont(int32_t index) const {
  // A slot out of range gives null instead of indexing past the array.
  return index >= 0 && index < kFontCount ? m_fonts[static_cast<size_t>(index)].get() : nullptr;
}

void BaseApp::RemoveOSMessagesOfKind(int32_t kind) {
  for (auto it = m_osMessages.begin(); it != m_osMessages.end();) {
    // erase returns the following element, so the iterator steps forward by hand only past kept
    // messages.
    it = it->type == kind ? m_osMessages.erase(it) : it + 1;
  }
}

void BaseApp::RequestFrameRateLimit(float framesPerSecond) {
  // Zero passes and is queued, while negative rates are dropped.
  if (!(framesPerSecond >= 0)) {  // also false for NaN
    return;
  }
  OSMessage request;
  request.type = OSMESSAGE_FRAME_RATE_LIMIT;
  request.x = framesPerSecond;
  QueueOSMessage(request);
}

void BaseApp::NotifyVideoModeChanged() {
  OSMessage request;
  request.type = OSMESSAGE_VIDEO_MODE_CHANGED;
  QueueOSMessage(request);
}

void BaseApp::OnFullscreenSettingChanged() { GetVideoModeManager()->SetFullscreenVideoMode(); }

TouchInputTrackInfo* BaseApp::GetTouchInputTrackInfo(int32_t index) {
  // An out-of-range index gets the kFakeTouchIndex record rather than null, so callers always
  // receive a record.
  return &m_touches[IsValidTouchIndex(index) ? index : kFakeTouchIndex];
}

int32_t BaseApp::CountActiveTouches() const {
  int32_t count = 0;
  // Only records below kFakeTouchIndex are counted.
  for (int32_t i = 0; i < kFakeTouchIndex; ++i) {
    count += m_touches[i].IsDown() ? 1 : 0;
  }
  return count;
}

// Loops over every record, unlike CountActiveTouches. Each finger still down gets a queued click
// end at its last position, and it stays down until that message is handled.
void BaseApp::ReleaseAllTouches() {
  for (int32_t i = 0; i < kTouchRecordCount; ++i) {
    const TouchInputTrackInfo& touch = m_touches[i];
    if (touch.IsDown()) {
      LogMessage("Finger %d is down, sending fake release", i);
      GetMessageManager()->QueueGUIMessageXYI(GUI_MESSAGE_CLICK_END, touch.GetPosition().x,
                                              touch.GetPosition().y, i, 0, TIMER_SYSTEM);
    }
  }
}

MouseInputTrackInfo* BaseApp::GetMouseInputTrackInfo(int32_t index) {
  // Only index 0 exists; any other reports an error and returns null.
  if (index != 0) {
    ReportError("Trying to get MouseInputTrackInfo of size %d by index %d which is out of range", 1, index);
    return nullptr;
  }
  return &m_mouse;
}

KeyboardInputTrackInfo* BaseApp::GetKeyboardInputTrackInfo(int32_t index) {
  if (index != 0) {
    ReportError("Trying to get KeyboardInputTrackInfo of size %d by index %d which is out of range", 1,
                index);
    return nullptr;
  }
  return &m_keyboard;
}

bool BaseApp::IsMouseInputHandled(int32_t index) {
  const MouseInputTrackInfo* mouse = GetMouseInputTrackInfo(index);
  // An invalid index reads as not handled.
  return mouse != nullptr && mouse->IsHandled();
}

bool BaseApp::GetPixelSnap() const { return IsPixelSnapping(); }

void BaseApp::SetPixelSnap(bool snap) { SetPixelSnapping(snap); }

uint16_t BaseApp::GetGpuVendorId() const { return GetRenderDeviceVendorId(); }

void BaseApp::SetGpuVendorId(uint16_t vendorId) { SetRenderDeviceVendorId(vendorId); }

void BaseApp::BindSettings(const uint32_t* borderlessWindowMode, const uint32_t* fullscreen,
                           const uint32_t* spacebarForPunch) {
  // The pointers are stored rather than the values, so the settings they point at must outlive
  // their use through this app.
  m_borderlessWindowMode = borderlessWindowMode;
  m_fullscreen = fullscreen;
  m_spacebarForPunch = spacebarForPunch;
}

// True from an application's construction until its Detach, run by Shutdown or the destructor.
bool IsAppAlive() { return g_liveApp != nullptr; }

Entity* AppRootEntity() { return GetApp()->GetEntityRoot(); }

ResourceManager* AppResourceManager() { return GetApp()->GetResourceManager(); }

// Reads argument 2 as an int32, as set for example by a mouse-wheel message, and converts it.
float InputEventIntParmAsFloat(VariantList* list) { return static_cast<float>((*list)[2].GetInt32()); }
