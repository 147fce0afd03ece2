#include "core/EmoticonTable.h"

#include <vector>

#include "core/TextUtils.h"

void EmoticonTable::Parse(const std::string& text) {
  m_codes.clear();
  m_enabled.clear();
  for (const std::string& entry : SplitText(text, "&")) {
    const std::vector<std::string> fields = SplitText(entry, "|");
    if (fields.size() != 3) {
      continue;
    }
    m_codes.emplace(fields[0], fields[1]);
    m_enabled[fields[0]] = TextToInt(fields[2]) != 0;
  }
}

bool EmoticonTable::IsEnabled(const std::string& name) const {
  const auto found = m_enabled.find(name);
  return found != m_enabled.end() && found->second;
}

std::string EmoticonTable::ReplaceInText(const std::string& text, bool onlyEnabled) const {
  std::string result = text;
  for (const auto& [name, code] : m_codes) {
    for (const std::string& alternative : SplitText(name, ",")) {
      if (alternative.empty() || (onlyEnabled && !IsEnabled(alternative))) {
        continue;
      }
      // Searching on from inside the inserted code would never end when the code holds the
      // alternative itself; an empty code still moves on by one character.
      const size_t step = code.empty() ? 1 : code.size();
      size_t position = 0;
      while ((position = result.find(alternative, position)) != std::string::npos) {
        result.replace(position, alternative.size(), code);
        position += step;
      }
    }
  }
  return result;
}

std::string EmoticonTable::RemoveDisabled(const std::string& text) const {
  std::string result = text;
  for (const auto& entry : m_codes) {
    for (const std::string& alternative : SplitText(entry.first, ",")) {
      if (!alternative.empty() && !IsEnabled(alternative)) {
        ReplaceAllOccurrences(alternative, "", result);
      }
    }
  }
  return result;
}
