#pragma once

#include <string>
#include <vector>

#include "core/Signal.h"

// Records every line logged while it lives (through the test application's console).
class LogCapture {
public:
  LogCapture();

  const std::vector<std::string>& Lines() const { return m_lines; }
  // Whether some captured line contains the text.
  bool Contains(const std::string& text) const;

private:
  std::vector<std::string> m_lines;
  ScopedConnection m_connection;
};
