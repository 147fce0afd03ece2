/*
 * Holds a text as lines and reads lines, delimited fields or keyed fields from them. SetText
 * replaces all lines. Every reader goes through LineAt's bounds check, except the key search,
 * which walks the lines in order.
 */
#include "core/LineTable.h"

#include <algorithm>

#include "core/TextUtils.h"
#include "runtime/ErrorReport.h"

bool LineTable::SetText(const std::string& text) {
  m_lines = SplitText(text, "\n");
  for (std::string& line : m_lines) {
    // Removes carriage returns anywhere in a line, not only at its end, so CRLF text reads like LF
    // text.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  }
  return true;
}

const std::string* LineTable::LineAt(int32_t n) const {
  // A negative n is rejected before the cast, which would otherwise turn it into a huge index.
  return n >= 0 && static_cast<size_t>(n) < m_lines.size() ? &m_lines[static_cast<size_t>(n)] : nullptr;
}

std::string LineTable::GetLine(int32_t n) const {
  const std::string* line = LineAt(n);
  return line != nullptr ? *line : std::string();
}

std::string LineTable::GetLineField(int32_t m, int32_t n, char delimiter) const {
  const std::string* line = LineAt(m);
  if (line == nullptr || line->size() >= kMaxFieldLine) {
    return std::string();
  }
  return DelimitedField(*line, n, delimiter);
}

std::string LineTable::GetFieldByKey(const std::string& key, int32_t n, const std::string& delimiter) const {
  if (m_lines.empty()) {
    ReportError("Load a file first");
    return std::string();
  }
  for (const std::string& line : m_lines) {
    // Empty lines are skipped before front() is read.
    if (line.empty()) {
      continue;
    }
    const std::vector<std::string> fields = SplitText(line, delimiter);
    if (fields.front() == key) {
      return n >= 0 && static_cast<size_t>(n) < fields.size() ? fields[static_cast<size_t>(n)]
                                                              : std::string();
    }
  }
  return std::string();
}

std::vector<std::string> LineTable::SplitLine(int32_t m, const std::string& delimiter) const {
  const std::string* line = LineAt(m);
  return line != nullptr ? SplitText(*line, delimiter) : std::vector<std::string>();
}
