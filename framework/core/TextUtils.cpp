/*
 * Splits, searches, rewrites and converts byte strings with plain find and substr, keeping no
 * state between calls. PopFirstField builds on SplitText, so it shares its handling of empty texts
 * and trailing delimiters.
 */
#include "core/TextUtils.h"

#include <cstdint>
#include <cstdlib>

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) {
    return pieces;
  }
  if (delimiter.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(delimiter, start);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + delimiter.size();
  }
}

void SplitByCharacter(const std::string& text, std::vector<std::string>& out, char delimiter) {
  size_t start = 0;
  // The loop stops at the end of the text rather than after a last delimiter, which is why "a,b,"
  // adds only a and b: start reaches 4 and the loop ends.
  while (start < text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == std::string::npos) {
      end = text.size();
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string PopFirstField(std::string& text, const std::string& delimiter) {
  const std::vector<std::string> pieces = SplitText(text, delimiter);
  text.clear();
  if (pieces.empty()) {
    return std::string();
  }
  // The delimiter goes in only once the rebuilt text is non-empty, so leading empty pieces vanish
  // while later ones stay: "a,b,,c" pops a and leaves "b,,c".
  for (size_t i = 1; i < pieces.size(); ++i) {
    if (!text.empty()) {
      text += delimiter;
    }
    text += pieces[i];
  }
  return pieces.front();
}

std::string DelimitedField(const std::string& text, int32_t n, char delimiter) {
  if (n < 0) {
    return std::string();
  }
  int32_t ended = 0;
  size_t start = 0;
  // Running to size inclusive lets the end of the text close the last field: "x;y" with n 1 closes
  // field 0 at index 1 and field 1 at 3, giving "y"; an empty text has one empty field 0.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == delimiter) {
      if (ended == n) {
        return text.substr(start, i - start);
      }
      ++ended;
      start = i + 1;
    }
  }
  return std::string();
}

bool TextContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

void ReplaceAllOccurrences(const std::string& find, const std::string& replacement, std::string& target) {
  if (find.empty()) {
    return;
  }
  size_t position = 0;
  while ((position = target.find(find, position)) != std::string::npos) {
    target.replace(position, find.size(), replacement);
    // Searching on behind the inserted text keeps a replacement that contains find from matching
    // again: "aa" with a replaced by aa gives "aaaa".
    position += replacement.size();
  }
}

std::string StripBacktickCodes(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skipping the next index also drops a backtick that is the last byte; "`2Hi" gives "Hi".
    if (text[i] == '`') {
      ++i;  // the colour character goes with it
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string ToLowerText(const std::string& text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return result;
}

std::string FilterCharacters(const std::string& text, bool strict) {
  std::string result;
  for (const char c : text) {
    const bool keep = strict ? (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.'
                             : c >= 32 && c <= 126;
    if (keep) {
      result += c;
    }
  }
  return result;
}

int32_t TextToInt(const std::string& text) {
  // Through 64 bits and clamped, so that an over-long number cannot overflow.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // strtoll itself stops at its 64-bit limits, so "99999999999" ends here as 2147483647.
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

float TextToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// 255 gives true and 256 false.
std::optional<bool> CodeFitsInByte(uint16_t code) { return code < 256; }
