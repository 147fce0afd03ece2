#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Records read and written at a moving byte position in a buffer. Every call advances
// position by the bytes the record takes; with a null buffer a write only advances it, which
// sizes a buffer before the real pass. Texts are prefixed by their length as a little-endian
// uint16, so they hold at most 65,535 bytes.
//
// The plain forms trust the caller: the buffer must hold every byte that a call reads or
// writes. The Checked forms take the buffer's size and fail, changing neither position nor
// the value, when the record would run past it; use them on bytes from outside the program.

// Write: stores the low 16 bits L of the text's length, then L bytes of the text; returns L.
// Read (buffer required): reads the length and the text.
uint16_t SerializeString16(std::string& text, uint8_t* buffer, int32_t& position, bool write);
// Copies byteCount bytes between the variable and the buffer (nothing at all for 0).
void SerializeBytes(void* variable, uint8_t* buffer, int32_t byteCount, int32_t& position, bool write);
// SerializeString16's layout with every text byte XORed with the key, from index keyStart
// modulo the key's length (an empty key XORs with 0); the length prefix is not scrambled.
// Returns the key index after the last byte (0 for an empty text), or L + 2 in a sizing pass.
int32_t SerializeXorString16(std::string& text, uint8_t* buffer, int32_t& position, bool write,
                             int32_t keyStart, const char* key);
// Appends the text's length as a little-endian uint32, then its bytes.
bool WriteLengthPrefixedText(const std::string& text, std::vector<uint8_t>& bytes);

// Checked forms. They also fail for a position outside the buffer, a read without a buffer, a
// text longer than 65,535 bytes (it cannot be stored whole) and a negative key start.
bool SerializeString16Checked(std::string& text, uint8_t* buffer, int32_t bufferSize, int32_t& position,
                              bool write);
bool SerializeBytesChecked(void* variable, uint8_t* buffer, int32_t bufferSize, int32_t byteCount,
                           int32_t& position, bool write);
bool SerializeXorString16Checked(std::string& text, uint8_t* buffer, int32_t bufferSize, int32_t& position,
                                 bool write, int32_t keyStart, const char* key);
