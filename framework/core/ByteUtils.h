#pragma once

#include <cstdint>
#include <string>

// Hashes, hex text and the reversible byte scrambler.

// h := 0x55555555, then h := rotate-left(h, 5) + byte for each byte. A null pointer gives 0; a
// length of 0 or less hashes nothing and gives 0x55555555.
uint32_t HashBytes(const void* data, int32_t length);

// Two upper-case hex digits per byte, most significant first; any length.
std::string BytesToHexText(const std::string& bytes);

// In place, byte i := byte i + i + 2 + key (mod 256). Returns the checksum of the scrambled
// bytes: the wrapping sum of (byte + key + i) over every position.
int32_t ScrambleBytes(uint8_t* buffer, uint32_t count, int32_t key);
// Reverses ScrambleBytes and returns the same checksum, taken before the bytes change.
int32_t UnscrambleBytes(uint8_t* buffer, uint32_t count, int32_t key);
