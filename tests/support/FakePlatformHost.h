#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/PlatformHost.h"

// A platform without windows for the host tests of the start-up, the frame loop and shutdown.
// It records its calls in order ("CreateMainWindow Blockvale 1024x768", "Sleep 50", ...;
// Sleep(0) and DispatchPendingMessages are left out, being in every pass), its sleeping moves
// the test clock on (0 ms as 0.1 ms, as a yield takes a little time), and a close request
// reaches the platform state when the pending messages are dispatched, as WM_CLOSE does. Its
// windows have no frame: a shown window reports its size as its client size, as a new window
// does to its window procedure.
class FakePlatformHost : public PlatformHost {
public:
  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }

  // Whether making the window fails.
  void SetWindowFails(bool fails) { m_windowFails = fails; }
  void SetDestroyFails(bool fails) { m_destroyFails = fails; }
  void SetAltEnterHeld(bool held) { m_altEnterHeld = held; }
  // Runs in every DispatchPendingMessages, as the window procedure would for pending messages.
  void SetMessagePump(std::function<void()> pump) { m_pump = std::move(pump); }

  void PrepareProcess() override { m_calls.push_back("PrepareProcess"); }
  void RegisterWindowClass() override { m_calls.push_back("RegisterWindowClass"); }
  bool HasMainWindow() override { return m_hasWindow; }
  bool CreateMainWindow(const std::string& title, uint32_t style, int32_t width, int32_t height) override;
  void* GetNativeWindow() override { return m_hasWindow ? this : nullptr; }
  void ShowMainWindow() override;
  bool DestroyMainWindow() override;
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) override;
  bool IsAltEnterHeld() override { return m_altEnterHeld; }
  void TrackCursorInsideWindow() override {}
  void Sleep(uint32_t milliseconds) override;
  void PostCloseMessage() override;
  void DispatchPendingMessages() override;

private:
  std::vector<std::string> m_calls;
  bool m_hasWindow = false;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  bool m_windowFails = false;
  bool m_destroyFails = false;
  bool m_altEnterHeld = false;
  bool m_closePending = false;
  std::function<void()> m_pump;
};
