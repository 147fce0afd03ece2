#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/InputTrackInfo.h"
#include "app/OSMessage.h"
#include "core/MessageManager.h"
#include "core/Signals.h"
#include "core/VariantList.h"
#include "graphics/DrawingState.h"
#include "runtime/Console.h"
#include "runtime/GameTimer.h"

class Entity;
class MVFont;
class ResourceManager;

// The framework's application object. The game derives its application from it; exactly one
// exists per process, created on first use by GetApp().
//
// The platform layer drives it: the start-up hooks (OnStartup, BeforeVideoInit, Init), one
// UpdateFrame and one RenderFrame per frame, EnterBackground and EnterForeground around
// inactivity and video changes, Shutdown at exit. The MessageManager hands it every input and
// system message, which it turns into signals that the entity tree listens to. It asks the
// platform layer for things through a queue of OSMessage records.
//
// The layers below it reach it only through what it installs there while it is alive: the log
// and error sinks (its console, "log.txt", its error flag), its GameTimer as the AppClock, the
// screen listener, the video-ready signal of the entities and, once initialised, itself as the
// MessageManager's application handler.
class BaseApp : public MessageHandler {
public:
  static constexpr int32_t kTouchRecordCount = 12;
  // The record of the synthetic touch of sent fake input; not counted as an active touch.
  static constexpr int32_t kFakeTouchIndex = 11;
  static constexpr int32_t kFontCount = 4;

  BaseApp();
  BaseApp(const BaseApp&) = delete;
  BaseApp& operator=(const BaseApp&) = delete;
  // Deletes the entity tree, then every cached surface and the fonts, then resets the drawing
  // state.
  virtual ~BaseApp();

  // ---- Hooks of the platform layer, in the order of a run ----

  // Right after the command-line words were handed over; the result is not used.
  virtual bool OnStartup() { return true; }
  // Before the start-up video mode is chosen: the game loads its settings here.
  virtual void BeforeVideoInit() {}
  // Once the window and the renderer exist: restarts the clocks, names the root entity "root"
  // and starts the audio manager; a second call only logs. False ends the program.
  virtual bool Init();
  // One frame: advances the clocks, runs the game's frame hook, delivers the messages that are
  // due, ticks the audio, then fires UpdateSignal with a null list.
  virtual void UpdateFrame();
  // Fires RenderSignal with item 0 the Vec2 (0, 0), draws the frame-rate line when the overlay
  // is on, sets up the 2D view and flushes the global batcher.
  virtual void RenderFrame();
  // Once per change of the background flag: fires the background signals. Pauses the music on
  // every call.
  virtual void EnterBackground();
  // Resumes the music on every call; once per change of the background flag: fires the
  // foreground signals.
  virtual void EnterForeground();
  // Called each time the screen size is set.
  virtual void ScreenSizeChanged() {}
  // Alt+Enter, polled once per pass of the frame loop.
  virtual void ToggleFullscreen() {}
  // Clears the alive and initialised flags and destroys the application.
  virtual void Shutdown();
  // Receives every delivered message of the system and GUI classes.
  void HandleMessage(const Message& message) override;
  // Only logs "Got memory warning"; the framework never calls it.
  virtual void MemoryWarning();

  // The resolution menu selected the named video mode.
  virtual void GameHook10(const std::string& /*videoModeName*/) {}
  // The name of the video mode that the game wants when windowed; empty for none.
  virtual void GameHook12(std::string& /*videoModeName*/) {}
  // Called with 0 right after GameHook10.
  virtual void GameHook16(int32_t /*value*/) {}

  // ---- State ----

  bool IsInitialized() const { return m_initialized; }

  // Raised by ReportError and LogWithSource; never cleared by the framework.
  bool GetErrorFlag() const { return m_errorFlag; }
  void SetErrorFlag(bool flag) { m_errorFlag = flag; }

  // While set, RenderFrame draws the frame rate and the memory counters with font 0.
  bool IsFrameRateOverlayShown() const { return m_frameRateOverlay; }
  void SetFrameRateOverlay(bool shown) { m_frameRateOverlay = shown; }

  Console& GetConsole() { return m_console; }

  GameTimer& GetGameTimer() { return m_gameTimer; }
  // The game tick for timing 1 (TIMER_GAME), else the system tick.
  uint32_t GetTickMs(int32_t timing) const;
  uint32_t GetGameTickMs() const { return m_gameTimer.GetGameTickMs(); }
  // The smoothed frame delta.
  int32_t GetFrameDeltaMs() const { return m_gameTimer.GetFrameDeltaMs(); }
  bool IsGameTickRunning() const { return !m_gameTimer.IsPaused(); }

  // The font in slot 0 to 3, empty until the game loads it (slot 0 draws the overlay); null for
  // any other index.
  MVFont* GetFont(int32_t index) const;

  // The image cache.
  ResourceManager* GetResourceManager() const { return m_resourceManager.get(); }

  // ---- Requests to the platform layer ----

  // Appends a copy at the back of the queue.
  void QueueOSMessage(const OSMessage& message) { m_osMessages.push_back(message); }
  // Removes every queued record of the kind, keeping the order of the others.
  void RemoveOSMessagesOfKind(int32_t kind);
  // The queue, drained from the front by the platform layer.
  std::deque<OSMessage>& GetOSMessages() { return m_osMessages; }
  // Queues a frame-rate limit request (0: no limit); a negative value or NaN queues nothing.
  void RequestFrameRateLimit(float framesPerSecond);
  // Queues a video-mode-changed request.
  void NotifyVideoModeChanged();
  // Asks the video-mode manager for the start-up mode again; the game calls it when its
  // "fullscreen" setting changes.
  void OnFullscreenSettingChanged();

  // ---- Command line ----

  void AddCommandLineWord(const std::string& word) { m_commandLineWords.push_back(word); }
  std::vector<std::string> CopyCommandLineWords() const { return m_commandLineWords; }

  // ---- Input records ----

  // Records 0 to 11; any other index gives record 11.
  TouchInputTrackInfo* GetTouchInputTrackInfo(int32_t index);
  // How many of the records 0 to 10 are down.
  int32_t CountActiveTouches() const;
  // Queues a release (GUI type 1) for every finger still down, at its position, logging each.
  void ReleaseAllTouches();
  // Index 0 gives the only record; any other reports an error and gives null (false).
  MouseInputTrackInfo* GetMouseInputTrackInfo(int32_t index);
  KeyboardInputTrackInfo* GetKeyboardInputTrackInfo(int32_t index);
  bool IsMouseInputHandled(int32_t index);

  // While non-zero, move events (GUI types 2 and 3) fire InputMoveSignal instead of InputSignal.
  int32_t GetSeparateMoveFlag() const { return m_separateMove; }
  void SetSeparateMoveFlag(int32_t flag) { m_separateMove = flag; }

  // ---- Counters and flags that other layers keep here ----

  // Bytes of CPU-side images and of GPU textures, shown by the overlay as "M:" and "T:"; the
  // drawing code keeps them in the drawing state.
  int32_t GetImageBytes() const { return GetDrawingState().imageBytes; }
  void AddImageBytes(int32_t bytes) { GetDrawingState().imageBytes += bytes; }
  int32_t GetTextureBytes() const { return GetDrawingState().textureBytes; }
  void AddTextureBytes(int32_t bytes) { GetDrawingState().textureBytes += bytes; }

  bool IsInBackground() const { return m_inBackground; }

  // Replaced by a GUI message of type 47.
  const std::string& GetVersionText() const { return m_versionText; }

  // While set (by the game), drawing rounds positions up to whole pixels. Kept by the render
  // device (IsPixelSnapping).
  bool GetPixelSnap() const;
  void SetPixelSnap(bool snap);

  // The GPU's PCI vendor id, stored by InitRenderDevice (GetRenderDeviceVendorId).
  uint16_t GetGpuVendorId() const;
  void SetGpuVendorId(uint16_t vendorId);

  // The game binds three of its settings; each query is true when its setting is bound and
  // non-zero. The values must outlive the application.
  void BindSettings(const uint32_t* borderlessWindowMode, const uint32_t* fullscreen,
                    const uint32_t* spacebarForPunch);
  bool IsFullscreen() const { return IsBoundSettingSet(m_fullscreen); }
  bool IsBorderlessWindowMode() const { return IsBoundSettingSet(m_borderlessWindowMode); }
  bool UsesSpacebarForPunch() const { return IsBoundSettingSet(m_spacebarForPunch); }

  // The root of the GUI tree, owned by the application.
  Entity* GetEntityRoot() { return m_entityRoot; }

  // ---- Signals ----
  // Slots get the handler's own list (a null list where noted: slots must not read it); a slot
  // that keeps anything of it copies it.

  // Pointer, key, character, wheel, paste, Enter and Tab events.
  VariantListSignal& InputSignal() { return m_inputSignal; }
  // A GUI message of type 57: the video has been set up (again).
  VoidSignal& VideoReadySignal() { return m_videoReadySignal; }
  // Moves while the separate-move flag is set.
  VariantListSignal& InputMoveSignal() { return m_inputMoveSignal; }
  // The platform's answer to a connection request.
  VariantListSignal& ConnectionReadySignal() { return m_connectionReadySignal; }
  // Every frame, null list.
  VariantListSignal& UpdateSignal() { return m_updateSignal; }
  // Every frame, [0] the Vec2 (0, 0).
  VariantListSignal& RenderSignal() { return m_renderSignal; }
  // Null list; not on the Android platform.
  VariantListSignal& EnterBackgroundSignal() { return m_enterBackgroundSignal; }
  // Null list; on every platform, right after the previous one.
  VariantListSignal& EnterBackgroundAnyPlatformSignal() { return m_enterBackgroundAnyPlatformSignal; }
  // Null list.
  VariantListSignal& EnterForegroundSignal() { return m_enterForegroundSignal; }
  VariantListSignal& Vec3EventSignal() { return m_vec3EventSignal; }
  VariantListSignal& TrackballSignal() { return m_trackballSignal; }
  // Fired by the key input components only.
  VariantListSignal& ArcadeInputSignal() { return m_arcadeInputSignal; }
  // Key presses and releases: [0] key code, [1] 1 or 0, [3] modifier bits. Each is then
  // dispatched to the ButtonCallbackRegistry's handlers of that whole code (state 1 pressed).
  VariantListSignal& RawKeySignal() { return m_rawKeySignal; }
  VariantListSignal& KeyboardSignal() { return m_keyboardSignal; }
  // Before and after a video change: textures are released and reloaded. They are the drawing
  // state's signals, which the surfaces reach; the application's end disconnects their slots.
  VoidSignal& UnloadSurfacesSignal() { return GetDrawingState().unloadSurfaces; }
  VoidSignal& LoadSurfacesSignal() { return GetDrawingState().loadSurfaces; }
  // The on-screen keyboard flag changed; [0] the flag (uint32).
  VariantListSignal& KeyboardActiveSignal() { return m_keyboardActiveSignal; }

private:
  // Withdraws everything installed in the lower layers; from then on the application is not alive.
  void Detach();
  static bool IsBoundSettingSet(const uint32_t* setting) { return setting != nullptr && *setting != 0; }
  void HandleSystemMessage(const Message& message);
  void HandleGuiMessage(const Message& message);
  // GUI types 0 to 3: updates the finger's record and fires; false when the message is dropped.
  bool HandlePointerMessage(const Message& message);
  // The string drawn by the frame-rate overlay.
  std::string FormatFrameRateLine();

  // Destroyed last, which ends every connection to them.
  VariantListSignal m_inputSignal;
  VoidSignal m_videoReadySignal;
  VariantListSignal m_inputMoveSignal;
  VariantListSignal m_connectionReadySignal;
  VariantListSignal m_updateSignal;
  VariantListSignal m_renderSignal;
  VariantListSignal m_enterBackgroundSignal;
  VariantListSignal m_enterBackgroundAnyPlatformSignal;
  VariantListSignal m_enterForegroundSignal;
  VariantListSignal m_vec3EventSignal;
  VariantListSignal m_trackballSignal;
  VariantListSignal m_arcadeInputSignal;
  VariantListSignal m_rawKeySignal;
  VariantListSignal m_keyboardSignal;
  VariantListSignal m_keyboardActiveSignal;

  bool m_errorFlag = false;
  bool m_frameRateOverlay = false;
  bool m_initialized = false;
  GameTimer m_gameTimer;
  Console m_console;
  std::array<std::unique_ptr<MVFont>, kFontCount> m_fonts;
  std::deque<OSMessage> m_osMessages;
  std::unique_ptr<ResourceManager> m_resourceManager;
  int32_t m_separateMove = 0;
  bool m_inBackground = false;
  std::vector<std::string> m_commandLineWords;
  Entity* m_entityRoot;
  std::array<TouchInputTrackInfo, kTouchRecordCount> m_touches;
  MouseInputTrackInfo m_mouse;
  KeyboardInputTrackInfo m_keyboard;
  std::string m_versionText = "No default Version";
  const uint32_t* m_borderlessWindowMode = nullptr;
  const uint32_t* m_fullscreen = nullptr;
  const uint32_t* m_spacebarForPunch = nullptr;
  // Filled anew for every input message.
  VariantList m_inputEventList;
};

// Whether an application object exists and has not shut down.
bool IsAppAlive();

// The application's root entity.
Entity* AppRootEntity();
// The application's image cache.
ResourceManager* AppResourceManager();

// Item 2 of an input-event list read as an int32, as a float (the wheel delta, for instance).
float InputEventIntParmAsFloat(VariantList* list);
