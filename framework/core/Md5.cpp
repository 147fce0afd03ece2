/*
 * Computes MD5 digests in streaming form. Md5Init sets the state. Md5Update buffers bytes in
 * context.block and folds each full 64-byte block through Md5Transform. Md5Final pads, appends the
 * bit length and writes the state out. The running bit count both records the message length and
 * tells Update how many bytes of block are filled, so callers must call Init, then any number of
 * Updates, then Final. Md5HexOfText runs all three for one text.
 */
#include "core/Md5.h"

#include <cstring>

#include "core/ByteUtils.h"

namespace {

// Bytes are read little-endian on every host, as MD5 defines its words.
uint32_t LoadLittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreLittleEndian32(uint32_t value, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

// The shifts used here are 4 to 23, so 32 - n never reaches 32, where the shift would be
// undefined.
constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The four round functions, in the forms that need the fewest operations.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// Equals (x & z) | (y & ~z) with one operation fewer.
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

template <uint32_t (*Round)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t constant,
                 int shift) {
  // Each Step changes only its first argument; the callers rotate which of a, b, c, d comes first.
  a = b + RotateLeft(a + Round(b, c, d) + word + constant, shift);
}

}  // namespace

void Md5Init(Md5Context& context) {
  context.bitCount[0] = 0;
  context.bitCount[1] = 0;
  context.state[0] = 0x67452301u;
  context.state[1] = 0xEFCDAB89u;
  context.state[2] = 0x98BADCFEu;
  context.state[3] = 0x10325476u;
}

void Md5Transform(Md5Context& context, const uint8_t block[64]) {
  uint32_t x[16];
  // Loads the block as sixteen little-endian words; each round reads them in its own order.
  for (int i = 0; i < 16; ++i) {
    x[i] = LoadLittleEndian32(block + 4 * i);
  }
  uint32_t a = context.state[0];
  uint32_t b = context.state[1];
  uint32_t c = context.state[2];
  uint32_t d = context.state[3];

  Step<F>(a, b, c, d, x[0], 0xD76AA478u, 7);
  Step<F>(d, a, b, c, x[1], 0xE8C7B756u, 12);
  Step<F>(c, d, a, b, x[2], 0x242070DBu, 17);
  Step<F>(b, c, d, a, x[3], 0xC1BDCEEEu, 22);
  Step<F>(a, b, c, d, x[4], 0xF57C0FAFu, 7);
  Step<F>(d, a, b, c, x[5], 0x4787C62Au, 12);
  Step<F>(c, d, a, b, x[6], 0xA8304613u, 17);
  Step<F>(b, c, d, a, x[7], 0xFD469501u, 22);
  Step<F>(a, b, c, d, x[8], 0x698098D8u, 7);
  Step<F>(d, a, b, c, x[9], 0x8B44F7AFu, 12);
  Step<F>(c, d, a, b, x[10], 0xFFFF5BB1u, 17);
  Step<F>(b, c, d, a, x[11], 0x895CD7BEu, 22);
  Step<F>(a, b, c, d, x[12], 0x6B901122u, 7);
  Step<F>(d, a, b, c, x[13], 0xFD987193u, 12);
  Step<F>(c, d, a, b, x[14], 0xA679438Eu, 17);
  Step<F>(b, c, d, a, x[15], 0x49B40821u, 22);

  Step<G>(a, b, c, d, x[1], 0xF61E2562u, 5);
  Step<G>(d, a, b, c, x[6], 0xC040B340u, 9);
  Step<G>(c, d, a, b, x[11], 0x265E5A51u, 14);
  Step<G>(b, c, d, a, x[0], 0xE9B6C7AAu, 20);
  Step<G>(a, b, c, d, x[5], 0xD62F105Du, 5);
  Step<G>(d, a, b, c, x[10], 0x02441453u, 9);
  Step<G>(c, d, a, b, x[15], 0xD8A1E681u, 14);
  Step<G>(b, c, d, a, x[4], 0xE7D3FBC8u, 20);
  Step<G>(a, b, c, d, x[9], 0x21E1CDE6u, 5);
  Step<G>(d, a, b, c, x[14], 0xC33707D6u, 9);
  Step<G>(c, d, a, b, x[3], 0xF4D50D87u, 14);
  Step<G>(b, c, d, a, x[8], 0x455A14EDu, 20);
  Step<G>(a, b, c, d, x[13], 0xA9E3E905u, 5);
  Step<G>(d, a, b, c, x[2], 0xFCEFA3F8u, 9);
  Step<G>(c, d, a, b, x[7], 0x676F02D9u, 14);
  Step<G>(b, c, d, a, x[12], 0x8D2A4C8Au, 20);

  Step<H>(a, b, c, d, x[5], 0xFFFA3942u, 4);
  Step<H>(d, a, b, c, x[8], 0x8771F681u, 11);
  Step<H>(c, d, a, b, x[11], 0x6D9D6122u, 16);
  Step<H>(b, c, d, a, x[14], 0xFDE5380Cu, 23);
  Step<H>(a, b, c, d, x[1], 0xA4BEEA44u, 4);
  Step<H>(d, a, b, c, x[4], 0x4BDECFA9u, 11);
  Step<H>(c, d, a, b, x[7], 0xF6BB4B60u, 16);
  Step<H>(b, c, d, a, x[10], 0xBEBFBC70u, 23);
  Step<H>(a, b, c, d, x[13], 0x289B7EC6u, 4);
  Step<H>(d, a, b, c, x[0], 0xEAA127FAu, 11);
  Step<H>(c, d, a, b, x[3], 0xD4EF3085u, 16);
  Step<H>(b, c, d, a, x[6], 0x04881D05u, 23);
  Step<H>(a, b, c, d, x[9], 0xD9D4D039u, 4);
  Step<H>(d, a, b, c, x[12], 0xE6DB99E5u, 11);
  Step<H>(c, d, a, b, x[15], 0x1FA27CF8u, 16);
  Step<H>(b, c, d, a, x[2], 0xC4AC5665u, 23);

  Step<I>(a, b, c, d, x[0], 0xF4292244u, 6);
  Step<I>(d, a, b, c, x[7], 0x432AFF97u, 10);
  Step<I>(c, d, a, b, x[14], 0xAB9423A7u, 15);
  Step<I>(b, c, d, a, x[5], 0xFC93A039u, 21);
  Step<I>(a, b, c, d, x[12], 0x655B59C3u, 6);
  Step<I>(d, a, b, c, x[3], 0x8F0CCC92u, 10);
  Step<I>(c, d, a, b, x[10], 0xFFEFF47Du, 15);
  Step<I>(b, c, d, a, x[1], 0x85845DD1u, 21);
  Step<I>(a, b, c, d, x[8], 0x6FA87E4Fu, 6);
  Step<I>(d, a, b, c, x[15], 0xFE2CE6E0u, 10);
  Step<I>(c, d, a, b, x[6], 0xA3014314u, 15);
  Step<I>(b, c, d, a, x[13], 0x4E0811A1u, 21);
  Step<I>(a, b, c, d, x[4], 0xF7537E82u, 6);
  Step<I>(d, a, b, c, x[11], 0xBD3AF235u, 10);
  Step<I>(c, d, a, b, x[2], 0x2AD7D2BBu, 15);
  Step<I>(b, c, d, a, x[9], 0xEB86D391u, 21);

  // Adds the block's result to the running state rather than replacing it.
  context.state[0] += a;
  context.state[1] += b;
  context.state[2] += c;
  context.state[3] += d;
}

void Md5Update(Md5Context& context, const void* data, int32_t length) {
  if (length <= 0) {
    return;
  }
  const auto* input = static_cast<const uint8_t*>(data);
  const uint32_t count = static_cast<uint32_t>(length);
  // Bytes already waiting in block, read from the count before it grows: after 70 bytes, 560 >> 3
  // = 70 and 70 & 63 = 6.
  const uint32_t filled = (context.bitCount[0] >> 3) & 63;
  const uint32_t addedBits = count << 3;
  context.bitCount[0] += addedBits;
  // The low word wrapped, so carry one into the high word.
  if (context.bitCount[0] < addedBits) {
    ++context.bitCount[1];
  }
  // count << 3 drops the top three bits of count; count >> 29 adds them back as high bits.
  context.bitCount[1] += count >> 29;

  uint32_t done = 0;
  // Completes a partly filled block first; data too short to fill it is only buffered.
  if (filled != 0) {
    const uint32_t room = 64 - filled;
    if (count < room) {
      std::memcpy(context.block + filled, input, count);
      return;
    }
    std::memcpy(context.block + filled, input, room);
    Md5Transform(context, context.block);
    done = room;
  }
  // Whole blocks are transformed straight from the input without copying.
  for (; done + 64 <= count; done += 64) {
    Md5Transform(context, input + done);
  }
  // The remainder, under 64 bytes, waits in block for the next call.
  std::memcpy(context.block, input + done, count - done);
}

void Md5Final(Md5Context& context, uint8_t digest[16]) {
  uint8_t lengthBytes[8];
  // The length is taken before padding, since the padding's own Md5Update raises bitCount.
  StoreLittleEndian32(context.bitCount[0], lengthBytes);
  StoreLittleEndian32(context.bitCount[1], lengthBytes + 4);

  static const uint8_t kPadding[64] = {0x80};
  const uint32_t filled = (context.bitCount[0] >> 3) & 63;
  // Pads until 56 bytes of the block are filled, so the 8 length bytes end it. With 10 bytes
  // filled, 46 bytes of padding are added. With 60 filled, 60 are added, reaching 56 in the next
  // block.
  const uint32_t padLength = filled < 56 ? 56 - filled : 120 - filled;
  Md5Update(context, kPadding, static_cast<int32_t>(padLength));
  Md5Update(context, lengthBytes, 8);

  for (int i = 0; i < 4; ++i) {
    StoreLittleEndian32(context.state[i], digest + 4 * i);
  }
}

std::string Md5HexOfText(const std::string& text) {
  // An empty text gives an empty result, not the digest of no bytes.
  if (text.empty()) {
    return std::string();
  }
  Md5Context context;
  Md5Init(context);
  Md5Update(context, text.data(), static_cast<int32_t>(text.size()));
  uint8_t digest[16];
  Md5Final(context, digest);
  return BytesToHexText(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}
