/*
 * Tests SoundFileMostBytes, which looks at the first bytes of a file and returns the most bytes
 * the file can hold. A WAV file is sized from its RIFF header and a MIDI file is given
 * kMaxMidiFileBytes. Ogg data counts up to where its pages stop, or is unknown while the pages run
 * on. Anything else gives 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/MidiFile.h"
#include "audio/engine/OggPacketReader.h"
#include "audio/engine/SoundDecoder.h"
#include "audio/engine/WavFile.h"
#include "support/SoundFixture.h"

using Bytes = std::vector<uint8_t>;

// What a sound file can hold at most, by its first bytes: what a packed sound may unpack to.
TEST(SoundDecoder, TheFirstBytesTellTheMostAFileHolds) {
  const Bytes wav = SoundFixture("test_tone.wav");
  const Bytes ogg = SoundFixture("test_tone.ogg");
  Bytes oggThenJunk = ogg;
  // Zero bytes after the last page cut the answer back to the Ogg data alone.
  oggThenJunk.insert(oggThenJunk.end(), 5000, 0);
  Bytes junkBetweenPages = ogg;
  // The four bytes go in after the first page, at offset 58, so the Ogg data is counted only up to
  // that point.
  junkBetweenPages.insert(junkBetweenPages.begin() + 58, {'j', 'u', 'n', 'k'});
  // The length is given because the header holds zero bytes that would otherwise end the string.
  const std::string midi("MThd\0\0\0\6\0\0\0\1", 12);
  const uint64_t unknown = kUnpackLimitUnknown;
  const struct {
    const char* what;
    Bytes head;
    uint64_t most;
  } cases[] = {
      {"a WAV file, by its RIFF size", wav, wav.size()},
      {"a WAV file's first 12 bytes", Bytes(wav.begin(), wav.begin() + 12), wav.size()},
      {"an Ogg file of whole pages", ogg, unknown},
      {"an Ogg file cut inside a page", Bytes(ogg.begin(), ogg.end() - 10), unknown},
      {"an Ogg file cut inside a page header", Bytes(ogg.begin(), ogg.begin() + 60), unknown},
      {"an Ogg file, then something else", oggThenJunk, ogg.size()},
      {"something else between pages", junkBetweenPages, 58},
      {"a MIDI file, by its cap", Bytes(midi.begin(), midi.end()), kMaxMidiFileBytes},
      {"neither", Bytes(100, 'x'), 0},
      {"too little to tell", Bytes(wav.begin(), wav.begin() + 11), unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoundFileMostBytes(c.head.data(), c.head.size()), c.most) << c.what;
  }
}
