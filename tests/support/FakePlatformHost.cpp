/*
 * Stands in for the platform layer without a real window: each call is logged as text in order,
 * window creation and destruction only flip a flag, and sleeping moves the test clock. A posted
 * close is held until the next DispatchPendingMessages, which runs the test's message pump first
 * and then sets quitRequested, so a close posted from inside the pump still takes effect in that
 * same dispatch.
 */
#include "support/FakePlatformHost.h"

#include "app/PlatformState.h"
#include "app/WindowEvents.h"
#include "core/TextFormat.h"
#include "support/TestClock.h"

bool FakePlatformHost::CreateMainWindow(const std::string& title, uint32_t style, int32_t width,
                                        int32_t height) {
  // The style is printed as eight upper-case hex digits, so 0xCF0000 is logged as "00CF0000".
  m_calls.push_back(FormatToString("CreateMainWindow %s %08X %dx%d", title.c_str(), style, width, height));
  m_hasWindow = !m_windowFails;
  // The size is kept even when creation is made to fail, and ShowMainWindow reports it later.
  m_width = static_cast<uint32_t>(width);
  m_height = static_cast<uint32_t>(height);
  return m_hasWindow;
}

void FakePlatformHost::ShowMainWindow() {
  m_calls.push_back("ShowMainWindow");
  OnWindowSizeChanged(m_width, m_height, false);
}

bool FakePlatformHost::DestroyMainWindow() {
  m_calls.push_back("DestroyMainWindow");
  // The window counts as gone even when destruction is set to fail.
  m_hasWindow = false;
  return !m_destroyFails;
}

void FakePlatformHost::ShowMessageBox(const std::string& text, const std::string& caption,
                                      MessageBoxKind kind) {
  m_calls.push_back("MessageBox " + caption + ": " + text +
                    (kind == MessageBoxKind::Information ? " (i)" : ""));
}

void FakePlatformHost::Sleep(uint32_t milliseconds) {
  if (milliseconds != 0) {
    m_calls.push_back("Sleep " + std::to_string(milliseconds));
  }
  // A zero-length sleep still moves the clock by 0.1 ms, so a loop that only yields still sees
  // time pass.
  TestClock::Advance(milliseconds == 0 ? 0.1 : milliseconds);
}

void FakePlatformHost::PostCloseMessage() {
  m_calls.push_back("PostCloseMessage");
  m_closePending = true;
}

void FakePlatformHost::DispatchPendingMessages() {
  if (m_pump) {
    m_pump();
  }
  if (m_closePending) {
    m_closePending = false;
    GetPlatformState().quitRequested = true;
  }
}
