/*
 * Reads and writes RIFF WAVE files of PCM samples. ReadLayout walks the chunks once, hands the
 * first fmt chunk to ReadFmtChunk and notes where the first data chunk starts; OpenWavDecoder then
 * builds a WavDecoder from that layout. The decoder keeps a pointer into the caller's bytes, not a
 * copy, so those bytes must outlive it. Its Read turns 8- or 16-bit frames into interleaved int16
 * samples from the current position. EncodeWav goes the other way through FieldWriter, writing a
 * fixed 44-byte header followed by the 16-bit samples.
 */
#include "audio/engine/WavFile.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "runtime/LogMessage.h"

namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint32_t kFmtMinimumSize = 16;
// RIFF header, fmt chunk of 16 bytes and data chunk header, as written.
constexpr uint32_t kWavHeaderSize = 44;

// What ReadLayout learns about a file: the format from the fmt chunk, the offset of the first data
// chunk from the start of the file, and the number of whole frames it holds.
struct WavLayout {
  int32_t channels = 0;
  int32_t sampleRate = 0;
  int32_t bitsPerSample = 0;
  size_t dataOffset = 0;
  uint32_t frameCount = 0;
};

AudioResult Refuse(AudioResult result, const char* reason) {
  LogMessage("WAV file refused: %s", reason);
  return result;
}

AudioResult ReadFmtChunk(ByteReader fmt, WavLayout& layout) {
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t frameSize = 0;
  uint16_t bits = 0;
  // The reader is bounded by the chunk size, so a fmt chunk under 16 bytes fails here. Bytes after
  // the sixteenth are ignored, and bytes per second is read only to get past it.
  if (!(fmt.ReadU16(format) && fmt.ReadU16(channels) && fmt.ReadU32(sampleRate) &&
        fmt.ReadU32(bytesPerSecond) && fmt.ReadU16(frameSize) && fmt.ReadU16(bits))) {
    return Refuse(AudioResult::kFileBad, "the fmt chunk is shorter than 16 bytes");
  }
  // Any format tag other than 1 is kFormat, checked before the fields that depend on it.
  if (format != kPcmFormat) {
    LogMessage("WAV file refused: format %u is not PCM", format);
    return AudioResult::kFormat;
  }
  if (channels == 0) {
    return Refuse(AudioResult::kFileBad, "no channels");
  }
  if (channels > 2 || (bits != 8 && bits != 16)) {
    LogMessage("WAV file refused: %u channels of %u bits (one or two of 8 or 16 are played)", channels, bits);
    return AudioResult::kFormat;
  }
  if (sampleRate < static_cast<uint32_t>(kMinSoundSampleRate) ||
      sampleRate > static_cast<uint32_t>(kMaxSoundSampleRate)) {
    LogMessage("WAV file refused: sample rate %u", sampleRate);
    return AudioResult::kFileBad;
  }
  // The frame size must be exact: 2 channels of 16 bits need 4 bytes. With the checks above, this
  // keeps ReadLayout's divisor from being zero.
  if (frameSize != channels * bits / 8) {
    LogMessage("WAV file refused: %u bytes per frame for %u channels of %u bits", frameSize, channels, bits);
    return AudioResult::kFileBad;
  }
  layout.channels = channels;
  layout.sampleRate = static_cast<int32_t>(sampleRate);
  layout.bitsPerSample = bits;
  return AudioResult::kOk;
}

AudioResult ReadLayout(const uint8_t* data, size_t size, WavLayout& layout) {
  ByteReader file(data, size);
  uint32_t riffSize = 0;
  if (!(file.Skip(4) && file.ReadU32(riffSize) && file.Skip(4))) {
    return Refuse(AudioResult::kFileBad, "the header is cut short");
  }
  // riffSize counts the WAVE tag as well as the chunks, so the chunks take riffSize - 4 bytes.
  // That must fit in what follows the 12-byte header, and bytes past it are ignored. A 44-byte
  // file has riffSize 36 and 32 bytes left. The first test keeps the subtraction from wrapping.
  if (riffSize < 4 || riffSize - 4 > file.Remaining()) {
    LogMessage("WAV file refused: the RIFF size %u does not fit the %zu bytes", riffSize, size);
    return AudioResult::kFileBad;
  }
  ByteReader chunks(data + file.Position(), riffSize - 4);
  bool haveFmt = false;
  bool haveData = false;
  uint32_t dataSize = 0;
  while (!chunks.AtEnd()) {
    char id[4];
    uint32_t chunkSize = 0;
    if (!(chunks.ReadRaw(id, sizeof id) && chunks.ReadU32(chunkSize))) {
      return Refuse(AudioResult::kFileBad, "a chunk header is cut short");
    }
    if (chunkSize > chunks.Remaining()) {
      LogMessage("WAV file refused: chunk \"%.4s\" of %u bytes runs past the end (%zu left)", id, chunkSize,
                 chunks.Remaining());
      return AudioResult::kFileBad;
    }
    // The body's offset from the start of the file, since the chunk reader began at byte 12.
    const size_t chunkStart = 12 + chunks.Position();
    // Only the first fmt and the first data chunk count. A data chunk may come before fmt, since
    // only its offset and size are noted.
    if (!haveFmt && std::memcmp(id, "fmt ", 4) == 0) {
      const AudioResult result = ReadFmtChunk(ByteReader(data + chunkStart, chunkSize), layout);
      if (result != AudioResult::kOk) {
        return result;
      }
      haveFmt = true;
    } else if (!haveData && std::memcmp(id, "data", 4) == 0) {
      layout.dataOffset = chunkStart;
      dataSize = chunkSize;
      haveData = true;
    }
    chunks.Skip(chunkSize);
    chunks.Skip(chunkSize % 2);  // the pad byte; a file may end without it
  }
  if (!haveFmt || !haveData) {
    return Refuse(AudioResult::kFileBad, haveFmt ? "no data chunk" : "no fmt chunk");
  }
  // Bytes that make no whole frame are dropped: 1001 bytes of 16-bit stereo give 250 frames.
  layout.frameCount = dataSize / static_cast<uint32_t>(layout.channels * layout.bitsPerSample / 8);
  if (layout.frameCount == 0) {
    return Refuse(AudioResult::kFileBad, "no samples");
  }
  return AudioResult::kOk;
}

class WavDecoder : public SoundDecoder {
public:
  WavDecoder(const uint8_t* data, const WavLayout& layout)
      : m_layout(layout), m_frames(data + layout.dataOffset) {
    m_channels = layout.channels;
    m_sampleRate = layout.sampleRate;
    m_lengthFrames = layout.frameCount;
  }

  uint32_t Read(int16_t* out, uint32_t count) override {
    // Seek keeps m_position at most m_lengthFrames, so this does not wrap. At the end, Read
    // returns 0.
    const uint32_t frames = std::min(count, m_lengthFrames - m_position);
    const size_t samples = static_cast<size_t>(frames) * m_channels;
    const size_t first = static_cast<size_t>(m_position) * m_channels;
    if (m_layout.bitsPerSample == 8) {
      for (size_t i = 0; i < samples; ++i) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        out[i] = static_cast<int16_t>((m_frames[first + i] - 128) * 256);
      }
    } else {
      for (size_t i = 0; i < samples; ++i) {
        const uint8_t* bytes = m_frames + 2 * (first + i);
        // Little-endian pairs, cast through uint16 so the top bit gives the sign: bytes 00 80
        // become -32768.
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
      }
    }
    m_position += frames;
    return frames;
  }

  AudioResult Seek(uint32_t frame) override {
    if (frame > m_lengthFrames) {
      return AudioResult::kInvalidPosition;
    }
    m_position = frame;
    return AudioResult::kOk;
  }

  // Counts only the decoder object; the sample bytes it reads belong to the caller.
  size_t GetMemoryBytes() const override { return sizeof *this; }

private:
  WavLayout m_layout;
  const uint8_t* m_frames;
  uint32_t m_position = 0;
};

// Writes little-endian fields one after another into a buffer sized beforehand.
class FieldWriter {
public:
  explicit FieldWriter(uint8_t* out) : m_out(out) {}
  void Tag(const char* tag) {
    std::memcpy(m_out, tag, 4);
    m_out += 4;
  }
  void U16(uint32_t value) {
    *m_out++ = static_cast<uint8_t>(value);
    *m_out++ = static_cast<uint8_t>(value >> 8);
  }
  void U32(uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }

private:
  uint8_t* m_out;
};

}  // namespace

bool IsWavFile(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

AudioResult OpenWavDecoder(const uint8_t* data, size_t size, std::unique_ptr<SoundDecoder>& decoder) {
  WavLayout layout;
  const AudioResult result = ReadLayout(data, size, layout);
  if (result == AudioResult::kOk) {
    decoder = std::make_unique<WavDecoder>(data, layout);
  }
  return result;
}

std::vector<uint8_t> EncodeWav(const int16_t* samples, uint32_t frames, int32_t channels,
                               int32_t sampleRate) {
  // For 100 stereo frames: frame size 4, data 400 bytes, buffer 444 bytes, RIFF size 436, and
  // 176400 bytes per second at 44100 Hz.
  const uint32_t frameSize = static_cast<uint32_t>(channels) * 2;
  const uint32_t dataSize = frames * frameSize;
  std::vector<uint8_t> bytes(kWavHeaderSize + dataSize);
  FieldWriter out(bytes.data());
  out.Tag("RIFF");
  out.U32(kWavHeaderSize - 8 + dataSize);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(kFmtMinimumSize);
  out.U16(kPcmFormat);
  out.U16(static_cast<uint32_t>(channels));
  out.U32(static_cast<uint32_t>(sampleRate));
  out.U32(static_cast<uint32_t>(sampleRate) * frameSize);
  out.U16(frameSize);
  out.U16(16);
  out.Tag("data");
  out.U32(dataSize);
  // Each sample goes out as its two's-complement bit pattern, low byte first. samples must hold
  // frames x channels values.
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) {
    out.U16(static_cast<uint16_t>(samples[i]));
  }
  return bytes;
}
