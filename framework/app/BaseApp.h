#pragma once

#include <cstdint>

#include "app/Console.h"
#include "app/GameTimer.h"
#include "core/Signals.h"

class Entity;
class Message;

// The framework's application object. The game derives its application from it; exactly one
// exists per process, created on first use by GetApp().
class BaseApp {
public:
  BaseApp();
  BaseApp(const BaseApp&) = delete;
  BaseApp& operator=(const BaseApp&) = delete;
  // Deletes the entity tree.
  virtual ~BaseApp();

  // Restarts the clocks and names the root entity "root"; a second call only logs.
  virtual bool Init();
  // Clears the alive and initialised flags and destroys the application.
  virtual void Shutdown();
  // One frame: advances the clocks, runs the game's frame hook, delivers the messages that are
  // due, then fires UpdateSignal with a null list.
  virtual void UpdateFrame();
  // Fires RenderSignal with item 0 the Vec2 (0, 0).
  virtual void RenderFrame();
  // Receives every delivered message of the system and GUI classes.
  virtual void HandleMessage(const Message& message);

  bool IsInitialized() const { return m_initialized; }

  // Raised by ReportError and LogWithSource; never cleared by the framework.
  bool GetErrorFlag() const { return m_errorFlag; }
  void SetErrorFlag(bool flag) { m_errorFlag = flag; }

  Console& GetConsole() { return m_console; }

  GameTimer& GetGameTimer() { return m_gameTimer; }
  // The game tick for timing 1 (TIMER_GAME), else the system tick.
  uint32_t GetTickMs(int32_t timing) const;
  uint32_t GetGameTickMs() const { return m_gameTimer.GetGameTickMs(); }
  // The smoothed frame delta.
  int32_t GetFrameDeltaMs() const { return m_gameTimer.GetFrameDeltaMs(); }
  bool IsGameTickRunning() const { return !m_gameTimer.IsPaused(); }

  // The root of the GUI tree, owned by the application.
  Entity* GetEntityRoot() { return m_entityRoot; }

  // Fired every frame with a null list: slots must not read it.
  VariantListSignal& UpdateSignal() { return m_updateSignal; }
  VariantListSignal& RenderSignal() { return m_renderSignal; }
  // Fired when a GUI message of type GUI_MESSAGE_VIDEO_READY arrives.
  VoidSignal& VideoReadySignal() { return m_videoReadySignal; }
  // Fired by SetKeyboardActive when the on-screen keyboard flag changes; [0] the flag (uint32).
  VariantListSignal& KeyboardActiveSignal() { return m_keyboardActiveSignal; }

  // Called by SetupScreenInfo each time the screen size is set.
  virtual void ScreenSizeChanged() {}

  // While set (by the game), drawing rounds positions up to whole pixels.
  bool GetPixelSnap() const { return m_pixelSnap; }
  void SetPixelSnap(bool snap) { m_pixelSnap = snap; }
  // The GPU's PCI vendor id, stored by InitRenderDevice.
  uint16_t GetGpuVendorId() const { return m_gpuVendorId; }
  void SetGpuVendorId(uint16_t vendorId) { m_gpuVendorId = vendorId; }

private:
  // Destroyed last, which ends every connection to them.
  VoidSignal m_videoReadySignal;
  VariantListSignal m_updateSignal;
  VariantListSignal m_renderSignal;
  VariantListSignal m_keyboardActiveSignal;

  bool m_errorFlag = false;
  bool m_initialized = false;
  GameTimer m_gameTimer;
  Console m_console;
  Entity* m_entityRoot;
  bool m_pixelSnap = false;
  uint16_t m_gpuVendorId = 0;
};

// Whether an application object exists and has not shut down.
bool IsAppAlive();

// The application's root entity.
Entity* AppRootEntity();
// BaseApp::GetTickMs of the application; 0 while no application is alive.
uint32_t AppTickMs(int32_t timing);
// 1 while the game tick runs, else 0 (also while no application is alive); callers pass it as
// the timing of messages that follow the game.
uint32_t AppGameTickRunning();
