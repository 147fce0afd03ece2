#pragma once

#include <string>

// UTF-8 and UTF-16 conversion. Peers exchange texts in these forms, so the surrogate handling
// below is part of the protocol: do not "fix" it.

// Each 16-bit unit on its own, in one to three bytes; surrogate halves are encoded one by one
// (D83D DE00 gives six bytes), not joined into one code point.
std::string WideToUtf8(const std::u16string& text);

// Cleans the text with SanitizeUtf8, then decodes it; code points above FFFF become surrogate
// pairs.
std::u16string Utf8ToWide(const std::string& text);

// Makes arbitrary bytes valid UTF-8: control characters other than tab, line feed and carriage
// return are dropped, bytes 127..159 are read as Windows-1252 (0x80 becomes the euro sign, 0x85
// becomes LF CR, the rest are dropped), other stray bytes are read as Latin-1.
std::string SanitizeUtf8(const std::string& text);
