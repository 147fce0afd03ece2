#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "core/Signals.h"

// A bounded list of text lines, oldest first. Lines may be added from any thread; the change
// signal fires after the lock is released, so its slots may read the console or add lines.
class Console {
public:
  static constexpr size_t kLineLimit = 125;

  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;

  // Appends a line, dropping the oldest beyond the limit, then fires the change signal.
  void AddLine(std::string text);
  // Removes every line without firing.
  void Clear();

  size_t GetLineCount() const;
  // A copy of line index (0 is the oldest); an empty text beyond the last line.
  std::string GetLine(size_t index) const;

  VoidSignal& ChangeSignal() { return m_changeSignal; }

private:
  VoidSignal m_changeSignal;
  std::deque<std::string> m_lines;
  mutable std::mutex m_lock;
};
