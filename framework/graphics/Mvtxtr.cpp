/*
 * Checks and indexes an MVTXTR texture held in memory without copying its pixels. ReadMvtxtr tests
 * the magic, lets ReadHeader fill and bound the header fields and size the level list, then has
 * ReadLevel read each level record in index order. Each level's data points into the caller's
 * buffer, so that buffer must outlive the MvtxtrFile. MvtxtrMostFileBytes runs the same header
 * check on a file's first bytes and adds up the largest size each level could have, and
 * MvtxtrLevelPixels turns one accepted raw level into 8-bit channels.
 */
#include "graphics/Mvtxtr.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kMagic[] = "MVTXTR";
constexpr size_t kMagicSize = sizeof kMagic - 1;

// Bytes per pixel of a raw level as stored.
int32_t RawPixelBytes(const MvtxtrFile& file) {
  // 4444 pixels are packed into 16 bits whatever the channels; every other non-PVRTC format stores
  // the 3 or 4 bytes that ChannelBytes reports.
  return file.pixelFormat == MVTXTR_FORMAT_4444 ? 2 : file.ChannelBytes();
}

// Bytes of a PVRTC level: blocks of 4 x 4 pixels at 4 bits a pixel, of 8 x 4 at 2 bits, at
// least 2 x 2 blocks, 8 bytes a block.
int64_t PvrtcLevelBytes(int32_t pixelFormat, int32_t width, int32_t height) {
  const bool twoBits = pixelFormat == MVTXTR_FORMAT_PVRTC_RGB2 || pixelFormat == MVTXTR_FORMAT_PVRTC_RGBA2;
  const int64_t blockWidth = twoBits ? 8 : 4;
  // Sides round up to whole blocks: a 16 x 16 level at 4 bits is 4 x 4 blocks, 128 bytes, and at 2
  // bits it is 2 x 4 blocks, 64 bytes; a 4 x 4 level still takes 2 x 2 blocks, 32 bytes.
  const int64_t across = std::max<int64_t>(2, (width + blockWidth - 1) / blockWidth);
  const int64_t down = std::max<int64_t>(2, (height + 3) / 4);
  return across * down * 8;
}

// The bytes a level of the size holds: exact for raw and PVRTC levels. A JPEG stream's size is
// not known beforehand; a file is held to raw pixels' bytes for it.
int64_t LevelBytes(const MvtxtrFile& file, int32_t width, int32_t height) {
  if (file.IsPvrtc()) {
    return PvrtcLevelBytes(file.pixelFormat, width, height);
  }
  // For the JPEG format ChannelBytes is 3, so a 64 x 64 level of that format is held to 12288
  // bytes.
  return int64_t{width} * height * RawPixelBytes(file);
}

// A side of the level: the texture's halved once per level, down to 1.
int32_t LevelSide(int32_t textureSide, int32_t level) { return std::max(1, textureSide >> level); }

// Counts the sides from the longer one down to 1 by halving: 256 x 64 gives 256, 128, and so on
// down to 1, which is 9 levels.
int32_t FullMipChainLength(int32_t width, int32_t height) {
  int32_t count = 1;
  for (int32_t side = std::max(width, height); side > 1; side >>= 1) {
    ++count;
  }
  return count;
}

// Returns false so that a caller can return its result directly.
bool Fail(const char* fault) {
  LogMessage("MVTXTR: %s", fault);
  return false;
}

bool ReadHeader(ByteReader& reader, MvtxtrFile& file) {
  uint8_t usesAlpha = 0;
  int32_t levelCount = 0;
  // The reads follow the header layout, height before width. The first skip passes the magic and
  // the two unread bytes, and the last one runs from the 36 bytes read to the header's end.
  if (!reader.Skip(8) || !reader.ReadI32(file.textureHeight) || !reader.ReadI32(file.textureWidth) ||
      !reader.ReadI32(file.pixelFormat) || !reader.ReadI32(file.imageHeight) ||
      !reader.ReadI32(file.imageWidth) || !reader.ReadU8(usesAlpha) || !reader.Skip(3) ||
      !reader.ReadI32(levelCount) || !reader.Skip(kMvtxtrHeaderSize - reader.Position())) {
    return Fail("the header is cut short");
  }
  file.usesAlpha = usesAlpha != 0;
  if (file.textureWidth < 1 || file.textureHeight < 1 || file.textureWidth > kMvtxtrMaxSide ||
      file.textureHeight > kMvtxtrMaxSide) {
    LogMessage("MVTXTR: texture size %d x %d out of range", file.textureWidth, file.textureHeight);
    return false;
  }
  if (file.imageWidth < 1 || file.imageHeight < 1 || file.imageWidth > file.textureWidth ||
      file.imageHeight > file.textureHeight) {
    LogMessage("MVTXTR: image size %d x %d does not fit the texture", file.imageWidth, file.imageHeight);
    return false;
  }
  // A 4 x 4 texture, for example, may have at most 3 levels (4, 2, 1).
  if (levelCount < 1 || levelCount > FullMipChainLength(file.textureWidth, file.textureHeight)) {
    LogMessage("MVTXTR: %d mip levels for a %d x %d texture", levelCount, file.textureWidth,
               file.textureHeight);
    return false;
  }
  file.levels.resize(static_cast<size_t>(levelCount));
  return true;
}

bool ReadLevel(ByteReader& reader, const uint8_t* data, int32_t index, MvtxtrFile& file) {
  MvtxtrLevel& level = file.levels[static_cast<size_t>(index)];
  if (!reader.ReadI32(level.height) || !reader.ReadI32(level.width) || !reader.ReadI32(level.size) ||
      !reader.Skip(kMvtxtrLevelHeaderSize - 12)) {
    LogMessage("MVTXTR: the record of level %d is cut short", index);
    return false;
  }
  const int32_t expectedWidth = LevelSide(file.textureWidth, index);
  const int32_t expectedHeight = LevelSide(file.textureHeight, index);
  if (level.width != expectedWidth || level.height != expectedHeight) {
    LogMessage("MVTXTR: level %d is %d x %d, not %d x %d", index, level.width, level.height, expectedWidth,
               expectedHeight);
    return false;
  }
  // A negative size, or one beyond the remaining bytes, is refused here, so the data pointer and
  // the skip below stay inside the buffer.
  if (level.size < 0 || static_cast<size_t>(level.size) > reader.Remaining()) {
    LogMessage("MVTXTR: level %d claims %d bytes, %zu are left", index, level.size, reader.Remaining());
    return false;
  }
  // The pointer is set before the size check because IsJpegLevel looks at the level's first bytes.
  level.data = data + reader.Position();
  reader.Skip(static_cast<size_t>(level.size));
  const int64_t expected = LevelBytes(file, level.width, level.height);
  // Only a JPEG-format level whose bytes start with the JPEG marker escapes the exact size. A raw
  // level of that format must hold width x height x 3 bytes.
  if (!file.IsJpegLevel(level) && level.size != expected) {
    LogMessage("MVTXTR: level %d holds %d bytes, not the %lld of its %d x %d pixels", index, level.size,
               static_cast<long long>(expected), level.width, level.height);
    return false;
  }
  return true;
}

}  // namespace

bool MvtxtrFile::IsPvrtc() const {
  return pixelFormat >= MVTXTR_FORMAT_PVRTC_RGB4 && pixelFormat <= MVTXTR_FORMAT_PVRTC_RGBA2;
}

bool MvtxtrFile::IsJpegLevel(const MvtxtrLevel& level) const {
  return pixelFormat == MVTXTR_FORMAT_JPEG && IsJpegData(level.data, static_cast<size_t>(level.size));
}

int32_t MvtxtrFile::ChannelBytes() const {
  if (IsPvrtc()) {
    return 0;
  }
  return usesAlpha && pixelFormat != MVTXTR_FORMAT_JPEG ? 4 : 3;
}

bool IsMvtxtr(const uint8_t* data, size_t size) {
  return data != nullptr && size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

bool IsJpegData(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool ReadMvtxtr(const uint8_t* data, size_t size, MvtxtrFile& file) {
  // Starts from a default file, so no level of an earlier read is left over.
  file = MvtxtrFile();
  if (!IsMvtxtr(data, size)) {
    return Fail("not a texture file");
  }
  ByteReader reader(data, size);
  if (!ReadHeader(reader, file)) {
    return false;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(file.levels.size()); ++i) {
    if (!ReadLevel(reader, data, i, file)) {
      return false;
    }
  }
  return true;
}

uint64_t MvtxtrMostFileBytes(const uint8_t* head, size_t size) {
  const bool texture = IsMvtxtr(head, size);
  // There are too few bytes to judge: fewer than the magic, or a texture whose header is not yet
  // complete.
  if (size < kMagicSize || (texture && size < kMvtxtrHeaderSize)) {
    return kUnpackLimitUnknown;
  }
  MvtxtrFile file;
  ByteReader reader(head, size);
  if (!texture) {
    Fail("not a texture file");
    return 0;
  }
  if (!ReadHeader(reader, file)) {
    return 0;
  }
  // Example: a 4 x 4 8-bit texture with alpha and 3 levels gives 100 + (24 + 64) + (24 + 16) + (24
  // + 4) = 252 bytes.
  uint64_t most = kMvtxtrHeaderSize;
  for (int32_t i = 0; i < static_cast<int32_t>(file.levels.size()); ++i) {
    most += kMvtxtrLevelHeaderSize + static_cast<uint64_t>(LevelBytes(file, LevelSide(file.textureWidth, i),
                                                                      LevelSide(file.textureHeight, i)));
  }
  return most;
}

std::vector<uint8_t> MvtxtrLevelPixels(const MvtxtrFile& file, const MvtxtrLevel& level) {
  const size_t pixelCount = size_t{static_cast<uint32_t>(level.width)} * static_cast<uint32_t>(level.height);
  const size_t channels = static_cast<size_t>(file.ChannelBytes());
  if (file.IsPvrtc() || file.IsJpegLevel(level)) {
    return {};
  }
  if (file.pixelFormat != MVTXTR_FORMAT_4444) {
    // These levels hold ChannelBytes per pixel, which ReadLevel matched against the stored size.
    return std::vector<uint8_t>(level.data, level.data + pixelCount * channels);
  }
  std::vector<uint8_t> pixels(pixelCount * channels);
  for (size_t i = 0; i < pixelCount; ++i) {
    // Each pixel's two bytes form a little-endian 16-bit value. For 0xF0A5 that gives R 15 x 17 =
    // 255, G 0, B 10 x 17 = 170 and, with alpha, A 5 x 17 = 85. Without alpha only the top three
    // nibbles are taken.
    const uint32_t packed = level.data[2 * i] | uint32_t{level.data[2 * i + 1]} << 8;
    for (size_t channel = 0; channel < channels; ++channel) {
      // R in the highest nibble, A in the lowest.
      pixels[i * channels + channel] = static_cast<uint8_t>(((packed >> (12 - 4 * channel)) & 0xF) * 17);
    }
  }
  return pixels;
}
