#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/engine/AudioResult.h"
#include "audio/engine/AudioTypes.h"
#include "file/UnpackLimit.h"

// Sample rates outside these are refused as damaged headers.
constexpr int32_t kMinSoundSampleRate = 1000;
constexpr int32_t kMaxSoundSampleRate = 384000;
// A sound decoded whole may hold at most this many frames (about 23 minutes at 48 kHz).
constexpr uint32_t kMaxDecodedSoundFrames = 1u << 26;

// Turns an encoded sound file into 16-bit frames of one or two channels. It reads the bytes it
// was opened on, which must outlive it.
class SoundDecoder {
public:
  virtual ~SoundDecoder() = default;

  int32_t GetChannels() const { return m_channels; }
  int32_t GetSampleRate() const { return m_sampleRate; }
  // The length that the file announces; decoding may end sooner in a damaged file.
  uint32_t GetLengthFrames() const { return m_lengthFrames; }
  // At most this many frames may follow the length, for a sound played once: a song's notes
  // dying away after its last event. Reading on past the length gives them until the sound is
  // silent.
  uint32_t GetTailFrames() const { return m_tailFrames; }
  // At a seek, what was playing should fade out over this many frames under the first frames
  // from the new position: a song's notes, which its seek stops. 0 where a seek simply jumps.
  uint32_t GetSeekFadeFrames() const { return m_seekFadeFrames; }

  // Reads up to count frames from the current position into out (interleaved); fewer only at
  // the end of the data.
  virtual uint32_t Read(int16_t* out, uint32_t count) = 0;
  // Moves the position to the frame.
  virtual AudioResult Seek(uint32_t frame) = 0;
  // Read to its length, a sound that loops plays again from its start: a seek there, unless the
  // format does better (a song lets the notes of the ending pass die away into the new one).
  virtual AudioResult LoopToStart() { return Seek(0); }
  // The decoder's own memory, besides the encoded bytes.
  virtual size_t GetMemoryBytes() const = 0;

protected:
  int32_t m_channels = 0;
  int32_t m_sampleRate = 0;
  uint32_t m_lengthFrames = 0;
  uint32_t m_tailFrames = 0;
  uint32_t m_seekFadeFrames = 0;
};

// A decoder for the bytes, chosen by their content: WAV, Ogg Vorbis, or MIDI (by the bytes or
// the suggested type) through the info's bank at its rate. Anything else gives kFormat; a
// damaged header gives kFileBad with a log line that names the fault.
AudioResult OpenSoundDecoder(const uint8_t* data, size_t size, const CreateSoundInfo& info,
                             std::unique_ptr<SoundDecoder>& decoder);

// The most bytes a sound file can hold, by its first bytes: a WAV file's RIFF chunk, an Ogg
// file's pages up to the first thing that is not one, a MIDI file's cap. 0 for the formats that
// are not played.
// An UnpackLimit for sound files.
uint64_t SoundFileMostBytes(const uint8_t* head, size_t size);
