#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text split into lines (without line ends), with field look-ups for small data files.
class LineTable {
public:
  static constexpr size_t kMaxFieldLine = 4048;

  LineTable() = default;
  explicit LineTable(const std::string& text) { SetText(text); }

  // Splits at every line feed and drops every carriage return. Always true.
  bool SetText(const std::string& text);
  void Clear() { m_lines.clear(); }
  size_t GetLineCount() const { return m_lines.size(); }

  // Line n, or an empty text when there is none.
  std::string GetLine(int32_t n) const;
  // DelimitedField of line m; empty for a missing line or one of kMaxFieldLine characters or more.
  std::string GetLineField(int32_t m, int32_t n, char delimiter) const;
  // Field n of the first non-empty line whose first field is the key; empty when there is no
  // such line or field. Without lines it reports "Load a file first".
  std::string GetFieldByKey(const std::string& key, int32_t n, const std::string& delimiter) const;
  // Line m split at the delimiter; no pieces for a missing line.
  std::vector<std::string> SplitLine(int32_t m, const std::string& delimiter) const;

private:
  const std::string* LineAt(int32_t n) const;

  std::vector<std::string> m_lines;
};
