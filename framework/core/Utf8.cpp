/*
 * Converts between UTF-16 and UTF-8 and repairs arbitrary bytes into UTF-8. Utf8ToWide always runs
 * SanitizeUtf8 first and then decodes lead bytes without checking them again. The helpers in the
 * anonymous namespace serve the sanitizer: one checks that a lead byte's continuation bytes are
 * present, the other writes a stray byte as the two-byte form of the same Latin-1 code point.
 */
#include "core/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsContinuation(uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

// Whether the count bytes after position i all exist and are continuation bytes.
bool ContinuationsFollow(const std::string& text, size_t i, size_t count) {
  // i is always inside the text here, so the subtraction counts the bytes after it without
  // wrapping.
  if (text.size() - i - 1 < count) {
    return false;
  }
  for (size_t k = 1; k <= count; ++k) {
    if (!IsContinuation(static_cast<uint8_t>(text[i + k]))) {
      return false;
    }
  }
  return true;
}

void AppendLatin1(std::string& out, uint8_t byte) {
  // Bytes 0x80 to 0xBF go behind C2 unchanged, 0xC0 to 0xFF behind C3 less 64: 0xE9 gives C3 A9.
  out += static_cast<char>(byte < 0xC0 ? 0xC2 : 0xC3);
  out += static_cast<char>(byte < 0xC0 ? byte : byte - 64);
}

}  // namespace

std::string WideToUtf8(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (const char16_t unit : text) {
    const uint32_t u = unit;
    if (u < 0x80) {
      result += static_cast<char>(u);
    } else if (u < 0x800) {
      // 0xE9 gives C3 A9; a surrogate half such as D83D takes the three-byte branch and gives ED
      // A0 BD, which Utf8ToWide decodes back to D83D.
      result += static_cast<char>(0xC0 | (u >> 6));
      result += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      result += static_cast<char>(0xE0 | (u >> 12));
      result += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return result;
}

std::u16string Utf8ToWide(const std::string& text) {
  const std::string clean = SanitizeUtf8(text);
  std::u16string result;
  result.reserve(clean.size());
  size_t i = 0;
  while (i < clean.size()) {
    const uint8_t lead = static_cast<uint8_t>(clean[i]);
    size_t continuations = 0;
    uint32_t codePoint = lead;
    if (lead >= 0xF0) {
      continuations = 3;
      codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
      continuations = 2;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
      continuations = 1;
      codePoint = lead & 0x1F;
    }
    ++i;
    // The cleaned text always holds the continuations; the bound check guards the invariant.
    for (size_t k = 0; k < continuations && i < clean.size(); ++k, ++i) {
      codePoint = (codePoint << 6) | (static_cast<uint8_t>(clean[i]) & 0x3F);
    }
    // U+1F600 less 0x10000 is 0xF600, so the high half is D800 + 0x3D = D83D and the low half DC00
    // | 0x200 = DE00.
    if (codePoint > 0xFFFF) {
      result += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      result += static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
    } else {
      result += static_cast<char16_t>(codePoint);
    }
  }
  return result;
}

std::string SanitizeUtf8(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (byte < 32) {
      if (byte == '\t' || byte == '\n' || byte == '\r') {
        result += static_cast<char>(byte);
      }
      ++i;
    } else if (byte <= 126) {
      result += static_cast<char>(byte);
      ++i;
    } else if (byte <= 159) {
      if (byte == 0x80) {
        result += "\xE2\x82\xAC";
      } else if (byte == 0x85) {
        result += "\n\r";
      }
      ++i;
    } else if (byte <= 193) {
      AppendLatin1(result, byte);
      ++i;
    } else {
      // Lead bytes C2 to DF take one continuation, E0 to EF two and F0 to F4 three; F5 and above
      // take none and, like a lead whose continuations are missing, are written as Latin-1.
      const size_t continuations = byte <= 223 ? 1 : byte <= 239 ? 2 : byte <= 244 ? 3 : 0;
      if (continuations > 0 && ContinuationsFollow(text, i, continuations)) {
        // C2 80..C2 9F are the C1 control characters: dropped as a pair.
        const bool controlPair = byte == 0xC2 && static_cast<uint8_t>(text[i + 1]) <= 0x9F;
        if (!controlPair) {
          result.append(text, i, continuations + 1);
        }
        i += continuations + 1;
      } else {
        AppendLatin1(result, byte);
        ++i;
      }
    }
  }
  return result;
}
