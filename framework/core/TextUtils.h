#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Byte-wise text helpers shared by the framework and the game. Texts are byte strings; none of
// these knows a character encoding.

// The pieces between occurrences of the delimiter: "a,b," gives a, b and an empty piece; an
// empty text gives no pieces; an empty delimiter gives the whole text as one piece.
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);

// Appends the pieces ended by the delimiter: an empty text adds nothing, a final delimiter adds
// no empty piece, a leading one adds an empty first piece.
void SplitByCharacter(const std::string& text, std::vector<std::string>& out, char delimiter);

// Returns the first piece of the text split at the delimiter and leaves the rest in the text,
// rejoined without empty pieces at its front ("a,,b" pops a and leaves b).
std::string PopFirstField(std::string& text, const std::string& delimiter);

// Field n (0-based) of the text split at every delimiter; empty when there are fewer fields.
std::string DelimitedField(const std::string& text, int32_t n, char delimiter);

bool TextContains(const std::string& text, const char* part);
bool StartsWith(const std::string& text, const std::string& prefix);

// Replaces every occurrence of find, left to right, searching on behind each inserted text.
// An empty find changes nothing.
void ReplaceAllOccurrences(const std::string& find, const std::string& replacement, std::string& target);

// Leaves out every backtick together with the character after it (the colour codes).
std::string StripBacktickCodes(const std::string& text);

// Lower-cases A-Z; every other byte, those above 127 included, stays as it is.
std::string ToLowerText(const std::string& text);

// Keeps the bytes 32 to 126, or when strict only A-Z, a-z, 0-9, "-" and ".".
std::string FilterCharacters(const std::string& text, bool strict);

// atoi and atof: leading blanks, an optional sign, the digits up to the first other character;
// 0 when there are none.
int32_t TextToInt(const std::string& text);
float TextToFloat(const std::string& text);

// Always present; true when the code fits in one byte.
std::optional<bool> CodeFitsInByte(uint16_t code);
