/*
 * Tests the WAV reader on files built byte by byte in RIFF layout. PutU16 and PutU32 write
 * little-endian integers, Chunk wraps a body with its id, size and pad byte, and Riff wraps the
 * chunks after "WAVE". Chunk and Riff accept size overrides so headers can lie about their
 * lengths. Every file goes through OpenWavDecoder, and ReadAll drains the result. The cases cover
 * an EncodeWav round trip, widening of 8-bit samples, skipping other chunks and pad bytes, seek
 * bounds, and the result and log text for each damaged or unsupported header, which must leave no
 * decoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/WavFile.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores integers; the casts keep only the low 16 bits of value.
void PutU16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 0x12345678 comes out as the bytes 78 56 34 12.
void PutU32(Bytes& bytes, uint32_t value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, value >> 16);
}

// One chunk; size overrides the size field when not negative.
Bytes Chunk(const char* id, const Bytes& body, int64_t size = -1) {
  // Only the first four characters of id are taken, with no terminator.
  Bytes bytes(id, id + 4);
  PutU32(bytes, size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(size));
  bytes.insert(bytes.end(), body.begin(), body.end());
  // Odd bodies get a pad byte to keep chunks at even offsets; the size field still holds the
  // unpadded length.
  if (body.size() % 2 != 0) {
    bytes.push_back(0);
  }
  return bytes;
}

// Fields of a PCM fmt chunk; the defaults describe 16-bit mono at 8000 Hz with 2 bytes per frame.
struct Fmt {
  uint32_t format = 1;
  uint32_t channels = 1;
  uint32_t rate = 8000;
  uint32_t frameSize = 2;
  uint32_t bits = 16;
};

Bytes FmtChunk(const Fmt& fmt) {
  Bytes body;
  PutU16(body, fmt.format);
  PutU16(body, fmt.channels);
  PutU32(body, fmt.rate);
  // The byte rate is derived, not stored: 8000 × 2 = 16000 for the defaults.
  PutU32(body, fmt.rate * fmt.frameSize);
  PutU16(body, fmt.frameSize);
  PutU16(body, fmt.bits);
  return Chunk("fmt ", body);
}

// "RIFF", the size of what follows (or the override), "WAVE", the chunks.
Bytes Riff(const std::vector<Bytes>& chunks, int64_t riffSize = -1) {
  // The RIFF size counts "WAVE" and every chunk but not the 8 bytes of "RIFF" and the size field
  // itself.
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& chunk : chunks) {
    body.insert(body.end(), chunk.begin(), chunk.end());
  }
  Bytes bytes = {'R', 'I', 'F', 'F'};
  PutU32(bytes, riffSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(riffSize));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<int16_t> ReadAll(SoundDecoder& decoder) {
  // One frame more than the declared length is allocated and requested, so any read beyond the
  // length would show in the result.
  std::vector<int16_t> samples(static_cast<size_t>(decoder.GetLengthFrames() + 1) * decoder.GetChannels());
  // Trimmed to the frames Read reports, times channels.
  samples.resize(decoder.Read(samples.data(), decoder.GetLengthFrames() + 1) * decoder.GetChannels());
  return samples;
}

}  // namespace

TEST(WavFile, EncodedSamplesDecodeUnchanged) {
  // Three interleaved stereo frames, including both 16-bit extremes.
  const std::vector<int16_t> stereo = {0, -1, 32767, -32768, 1234, -4321};
  const Bytes file = EncodeWav(stereo.data(), 3, 2, 44100);
  ASSERT_TRUE(IsWavFile(file.data(), file.size()));
  std::unique_ptr<SoundDecoder> decoder;
  ASSERT_EQ(OpenWavDecoder(file.data(), file.size(), decoder), AudioResult::kOk);
  EXPECT_EQ(decoder->GetChannels(), 2);
  EXPECT_EQ(decoder->GetSampleRate(), 44100);
  EXPECT_EQ(decoder->GetLengthFrames(), 3u);
  EXPECT_EQ(ReadAll(*decoder), stereo);
}

TEST(WavFile, EightBitSamplesAreCentredAndWidened) {
  const Bytes file = Riff({FmtChunk({1, 1, 11025, 1, 8}), Chunk("data", {0x80, 0xFF, 0x00, 0x81})});
  std::unique_ptr<SoundDecoder> decoder;
  ASSERT_EQ(OpenWavDecoder(file.data(), file.size(), decoder), AudioResult::kOk);
  // 8-bit PCM is unsigned around 0x80; the expected values are (b − 128) × 256: 0x80 → 0, 0xFF →
  // 32512, 0x00 → −32768, 0x81 → 256.
  EXPECT_EQ(ReadAll(*decoder), (std::vector<int16_t>{0, 32512, -32768, 256}));
}

TEST(WavFile, OtherChunksAndTheirPadBytesAreSkipped) {
  // An odd-sized chunk before the samples, and a file that ends without the last pad byte.
  Bytes file = Riff({Chunk("LIST", {1, 2, 3}), FmtChunk({}), Chunk("data", {1, 0, 2, 0, 9})});
  // The data body has 5 bytes, so Chunk added a pad byte; removing it makes the file end right
  // after the data.
  file.pop_back();
  // Recomputed for the shortened file: its size less the 8 bytes of "RIFF" and the size field.
  const uint32_t riffSize = static_cast<uint32_t>(file.size() - 8);
  std::memcpy(file.data() + 4, &riffSize, 4);  // little-endian, like the machines the tests run on
  std::unique_ptr<SoundDecoder> decoder;
  ASSERT_EQ(OpenWavDecoder(file.data(), file.size(), decoder), AudioResult::kOk);
  EXPECT_EQ(ReadAll(*decoder), (std::vector<int16_t>{1, 2})) << "the odd byte is not a whole frame";
}

TEST(WavFile, SeeksWithinTheFrames) {
  const std::vector<int16_t> mono = {10, 20, 30, 40};
  const Bytes file = EncodeWav(mono.data(), 4, 1, 8000);
  std::unique_ptr<SoundDecoder> decoder;
  ASSERT_EQ(OpenWavDecoder(file.data(), file.size(), decoder), AudioResult::kOk);
  ASSERT_EQ(decoder->Seek(2), AudioResult::kOk);
  EXPECT_EQ(ReadAll(*decoder), (std::vector<int16_t>{30, 40}));
  // Frame 5 lies beyond the 4 frames of the file.
  EXPECT_EQ(decoder->Seek(5), AudioResult::kInvalidPosition);
}

TEST(WavFile, DamagedOrUnsupportedHeadersAreRefusedWithALogLine) {
  const Bytes samples = {1, 0, 2, 0};
  // Two 16-bit samples in the default mono format; its first 10 bytes give the case cut in the
  // RIFF header.
  const Bytes good = Riff({FmtChunk({}), Chunk("data", samples)});
  struct Case {
    const char* name;
    Bytes file;
    AudioResult result;
    const char* logged;
  };
  // kFileBad marks broken structure, kFormat a readable fmt that is not 8- or 16-bit PCM in a
  // supported channel count; 2 channels × 16 bits need 4 bytes per frame, so a frame size of 2
  // disagrees.
  const Case cases[] = {
      {"cut in the RIFF header", Bytes(good.begin(), good.begin() + 10), AudioResult::kFileBad, "cut short"},
      {"RIFF size past the end", Riff({FmtChunk({}), Chunk("data", samples)}, 1000), AudioResult::kFileBad,
       "RIFF size 1000"},
      {"cut in a chunk header", Riff({FmtChunk({}), Bytes{'d', 'a', 't'}}), AudioResult::kFileBad,
       "cut short"},
      {"data size past the end", Riff({FmtChunk({}), Chunk("data", samples, 4000)}), AudioResult::kFileBad,
       "\"data\" of 4000 bytes"},
      {"fmt shorter than 16", Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", samples)}),
       AudioResult::kFileBad, "shorter than 16"},
      {"no channels", Riff({FmtChunk({1, 0, 8000, 2, 16}), Chunk("data", samples)}), AudioResult::kFileBad,
       "no channels"},
      {"rate 0", Riff({FmtChunk({1, 1, 0, 2, 16}), Chunk("data", samples)}), AudioResult::kFileBad,
       "sample rate 0"},
      {"absurd rate", Riff({FmtChunk({1, 1, 0x7FFFFFFF, 2, 16}), Chunk("data", samples)}),
       AudioResult::kFileBad, "sample rate 2147483647"},
      {"frame size disagrees", Riff({FmtChunk({1, 2, 8000, 2, 16}), Chunk("data", samples)}),
       AudioResult::kFileBad, "2 bytes per frame for 2 channels"},
      {"no data", Riff({FmtChunk({})}), AudioResult::kFileBad, "no data chunk"},
      {"no fmt", Riff({Chunk("data", samples)}), AudioResult::kFileBad, "no fmt chunk"},
      {"no samples", Riff({FmtChunk({}), Chunk("data", {})}), AudioResult::kFileBad, "no samples"},
      {"float samples", Riff({FmtChunk({3, 1, 8000, 4, 32}), Chunk("data", samples)}), AudioResult::kFormat,
       "format 3 is not PCM"},
      {"24 bits", Riff({FmtChunk({1, 1, 8000, 3, 24}), Chunk("data", samples)}), AudioResult::kFormat,
       "1 channels of 24 bits"},
      {"six channels", Riff({FmtChunk({1, 6, 8000, 12, 16}), Chunk("data", samples)}), AudioResult::kFormat,
       "6 channels of 16 bits"},
  };
  // Each case logs into its own capture; on failure the first captured line is printed to show
  // what was logged instead.
  for (const Case& test : cases) {
    LogCapture log;
    std::unique_ptr<SoundDecoder> decoder;
    EXPECT_EQ(OpenWavDecoder(test.file.data(), test.file.size(), decoder), test.result) << test.name;
    EXPECT_EQ(decoder, nullptr) << test.name;
    EXPECT_TRUE(log.Contains(test.logged))
        << test.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}
