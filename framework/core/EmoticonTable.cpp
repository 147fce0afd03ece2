#include "core/EmoticonTable.h"

#include <vector>

#include "core/TextUtils.h"
#include "runtime/LogMessage.h"

namespace {

bool CodeHoldsAnAlternative(const std::string& name, const std::string& code) {
  for (const std::string& alternative : SplitText(name, ",")) {
    if (!alternative.empty() && code.find(alternative) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Replaces every occurrence of alternative in text by code, the search going on one character
// after the start of each replacement, so that the end of a code and the text after it can
// make a new occurrence. Only the part of the last code that is still searched is kept apart
// from the result; since no code holds its own alternative, every replacement consumes text,
// and the work is linear in the text and the result.
std::string ReplaceResumingInside(const std::string& text, const std::string& alternative,
                                  const std::string& code) {
  std::string result;
  std::string window;  // the searched rest of the result, ahead of text[tail]
  size_t tail = 0;
  for (;;) {
    // Only an occurrence that starts in the window can reach into the next few bytes of text.
    const std::string probe = window + text.substr(tail, alternative.size() - 1);
    const size_t inWindow = probe.find(alternative);
    if (inWindow == std::string::npos) {
      result += window;
      window.clear();
      const size_t found = text.find(alternative, tail);
      if (found == std::string::npos) {
        result.append(text, tail, std::string::npos);
        return result;
      }
      result.append(text, tail, found - tail);
      tail = found + alternative.size();
    } else {
      result.append(window, 0, inWindow);
      const size_t windowPart = window.size() - inWindow;
      if (alternative.size() <= windowPart) {
        window.erase(0, inWindow + alternative.size());
      } else {
        tail += alternative.size() - windowPart;
        window.clear();
      }
    }
    window.insert(0, code);
    if (!window.empty()) {
      result += window[0];
      window.erase(0, 1);
    } else if (tail < text.size()) {
      result += text[tail++];
    } else {
      return result;
    }
  }
}

}  // namespace

void EmoticonTable::Parse(const std::string& text) {
  m_codes.clear();
  m_enabled.clear();
  for (const std::string& entry : SplitText(text, "&")) {
    const std::vector<std::string> fields = SplitText(entry, "|");
    if (fields.size() != 3) {
      continue;
    }
    if (CodeHoldsAnAlternative(fields[0], fields[1])) {
      LogMessage("Emoticon %s refused: its code holds one of its own names", fields[0].c_str());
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
      if (!alternative.empty() && (!onlyEnabled || IsEnabled(alternative))) {
        result = ReplaceResumingInside(result, alternative, code);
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

EmoticonTable& GetEmoticonTable() {
  static EmoticonTable table;
  return table;
}
