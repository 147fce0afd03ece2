#include "audio/engine/VorbisHeaderCheck.h"

#include <climits>
#include <cmath>
#include <vector>

#include "audio/engine/OggPacketReader.h"
#include "core/ByteReader.h"

namespace {

constexpr char kCommentFault[] = "the comment header is cut short or its lengths run past its end";
constexpr char kSetupFault[] =
    "the setup header is cut short or its codebooks claim more entries or values than its bytes carry";
constexpr char kValueFault[] = "a codebook of the setup header holds values out of range";

// The bits of a packet, least significant bit of each byte first.
class PacketBits {
public:
  explicit PacketBits(const std::vector<uint8_t>& packet)
      : m_bytes(packet.data()), m_count(uint64_t{packet.size()} * 8) {}

  uint64_t Count() const { return m_count; }
  uint64_t Remaining() const { return m_count - m_position; }

  // Reads count bits (at most 32); false, reading nothing, when the packet ends first.
  bool Read(uint32_t count, uint32_t& value) {
    if (count > Remaining()) {
      return false;
    }
    value = 0;
    for (uint32_t i = 0; i < count; ++i, ++m_position) {
      value |= static_cast<uint32_t>((m_bytes[m_position >> 3] >> (m_position & 7)) & 1) << i;
    }
    return true;
  }

  bool Skip(uint64_t count) {
    if (count > Remaining()) {
      return false;
    }
    m_position += count;
    return true;
  }

private:
  const uint8_t* m_bytes;
  uint64_t m_count;
  uint64_t m_position = 0;
};

// The number of bits of the value (0 for 0).
uint32_t BitLength(uint32_t value) {
  uint32_t bits = 0;
  for (; value != 0; value >>= 1) {
    ++bits;
  }
  return bits;
}

// base to the power, or more than INT_MAX (then INT_MAX + 1).
uint64_t PowerUpToIntMax(uint64_t base, uint32_t power) {
  uint64_t result = 1;
  for (uint32_t i = 0; i < power && result <= INT_MAX; ++i) {
    result *= base;
  }
  return result <= INT_MAX ? result : uint64_t{INT_MAX} + 1;
}

bool CommentHeaderFits(const std::vector<uint8_t>& packet) {
  ByteReader comment(packet.data(), packet.size());
  uint32_t vendorLength = 0;
  uint32_t count = 0;
  if (!(comment.Skip(7) && comment.ReadU32(vendorLength) && comment.Skip(vendorLength) &&
        comment.ReadU32(count))) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    if (!(comment.ReadU32(length) && comment.Skip(length))) {
      return false;
    }
  }
  return true;
}

// Reads a codebook's codeword lengths; entries is already known to be within the packet's bits.
const char* SkipCodewordLengths(PacketBits& bits, uint32_t entries) {
  uint32_t ordered = 0;
  uint32_t value = 0;
  if (!bits.Read(1, ordered)) {
    return kSetupFault;
  }
  if (ordered != 0) {
    // Runs of entries of one length each; the counts are not carried entry by entry.
    if (!bits.Read(5, value)) {
      return kSetupFault;
    }
    for (uint32_t entry = 0; entry < entries; entry += value) {
      if (!bits.Read(BitLength(entries - entry), value)) {
        return kSetupFault;
      }
      if (value > entries - entry) {
        return kValueFault;
      }
    }
    return nullptr;
  }
  uint32_t sparse = 0;
  if (!bits.Read(1, sparse) || uint64_t{entries} * (sparse != 0 ? 1 : 5) > bits.Remaining()) {
    return kSetupFault;
  }
  for (uint32_t entry = 0; entry < entries; ++entry) {
    uint32_t present = 1;
    if ((sparse != 0 && !bits.Read(1, present)) || (present != 0 && !bits.Skip(5))) {
      return kSetupFault;
    }
  }
  return nullptr;
}

// The number of values a codebook's lookup table holds: for type 1 the largest r with
// r^dimensions <= entries, for type 2 entries x dimensions. Null, or the fault.
const char* LookupValueCount(uint32_t lookupType, uint32_t entries, uint32_t dimensions, uint64_t& values) {
  if (lookupType == 2) {
    values = uint64_t{entries} * dimensions;
    // stb_vorbis multiplies them as ints.
    return values <= INT_MAX ? nullptr : kValueFault;
  }
  if (dimensions == 0 || entries == 0) {
    return kValueFault;
  }
  uint64_t root = static_cast<uint64_t>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
  while (root > 1 && PowerUpToIntMax(root, dimensions) > entries) {
    --root;
  }
  while (PowerUpToIntMax(root + 1, dimensions) <= entries) {
    ++root;
  }
  // stb_vorbis estimates the root with floats, so it may try one above, and casts each power it
  // tries to an int.
  if (PowerUpToIntMax(root + 2, dimensions) > INT_MAX) {
    return kValueFault;
  }
  values = root;
  return nullptr;
}

const char* CheckCodebook(PacketBits& bits, uint64_t& entriesSoFar) {
  uint32_t sync = 0;
  uint32_t dimensions = 0;
  uint32_t entries = 0;
  if (!(bits.Read(24, sync) && bits.Read(16, dimensions) && bits.Read(24, entries))) {
    return kSetupFault;
  }
  // An entry costs at least one bit of the packet, except in ordered codebooks; those are held
  // to the same bound, all codebooks together.
  entriesSoFar += entries;
  if (entriesSoFar > bits.Count()) {
    return kSetupFault;
  }
  if (const char* fault = SkipCodewordLengths(bits, entries)) {
    return fault;
  }
  uint32_t lookupType = 0;
  uint32_t valueBits = 0;
  if (!bits.Read(4, lookupType)) {
    return kSetupFault;
  }
  if (lookupType == 0) {
    // The decoder keeps a classword of this many dimensions for each entry of a residue's
    // class book, as many times as residues use it.
    return uint64_t{entries} * dimensions <= bits.Count() ? nullptr : kSetupFault;
  }
  if (lookupType > 2) {
    return kValueFault;
  }
  uint64_t values = 0;
  if (!(bits.Skip(64) && bits.Read(4, valueBits) && bits.Skip(1))) {
    return kSetupFault;
  }
  if (const char* fault = LookupValueCount(lookupType, entries, dimensions, values)) {
    return fault;
  }
  return bits.Skip(values * (valueBits + 1)) ? nullptr : kSetupFault;
}

const char* SetupHeaderFault(const std::vector<uint8_t>& packet) {
  PacketBits bits(packet);
  uint32_t count = 0;
  if (!(bits.Skip(7 * 8) && bits.Read(8, count))) {
    return kSetupFault;
  }
  uint64_t entries = 0;
  for (uint32_t i = 0; i <= count; ++i) {
    if (const char* fault = CheckCodebook(bits, entries)) {
      return fault;
    }
  }
  return nullptr;
}

}  // namespace

const char* VorbisHeaderFault(const uint8_t* data, size_t size) {
  OggPacketReader packets(data, size);
  std::vector<uint8_t> packet;
  if (!packets.Next(packet) || !packets.Next(packet) || !CommentHeaderFits(packet)) {
    return kCommentFault;
  }
  if (!packets.Next(packet)) {
    return kSetupFault;
  }
  return SetupHeaderFault(packet);
}
