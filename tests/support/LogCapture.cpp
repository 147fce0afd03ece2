/*
 * Subscribes to the console's change signal and appends the newest line on each change; the scoped
 * connection ends the subscription together with the object.
 */
#include "support/LogCapture.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"

LogCapture::LogCapture() {
  Console& console = GetApp()->GetConsole();
  m_connection = console.ChangeSignal().connect(
      [this, &console] { m_lines.push_back(console.GetLine(console.GetLineCount() - 1)); });
}

bool LogCapture::Contains(const std::string& text) const {
  for (const std::string& line : m_lines) {
    if (line.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}
