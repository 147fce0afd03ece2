/*
 * Every accessor takes the same mutex, so lines can be added from other threads while the main
 * thread reads them by index.
 */
#include "runtime/Console.h"

#include <utility>

void Console::AddLine(std::string text) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(std::move(text));
    // The 126th line pushes out the oldest, keeping exactly 125.
    while (m_lines.size() > kLineLimit) {
      m_lines.pop_front();
    }
  }
  m_changeSignal();
}

void Console::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_lines.clear();
}

size_t Console::GetLineCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lines.size();
}

std::string Console::GetLine(size_t index) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return index < m_lines.size() ? m_lines[index] : std::string();
}
