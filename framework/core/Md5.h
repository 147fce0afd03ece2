#pragma once

#include <cstdint>
#include <string>

// The MD5 message digest (RFC 1321).
struct Md5Context {
  uint32_t bitCount[2];  // message length in bits: low word, high word
  uint32_t state[4];     // A, B, C, D
  uint8_t block[64];     // bytes of the block being filled
};

void Md5Init(Md5Context& context);
// Adds length bytes; nothing for a length of 0 or less.
void Md5Update(Md5Context& context, const void* data, int32_t length);
// Pads the message, then gives the digest; the context must be initialised again before reuse.
void Md5Final(Md5Context& context, uint8_t digest[16]);
// Folds one 64-byte block into the state.
void Md5Transform(Md5Context& context, const uint8_t block[64]);

// The digest of the text's bytes as 32 upper-case hex digits; an empty text for an empty text.
std::string Md5HexOfText(const std::string& text);
