#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/AudioResult.h"
#include "audio/engine/AudioTypes.h"
#include "audio/engine/SoundDecoder.h"

// One sound of an AudioSystem: decoded whole into 16-bit frames, or (a stream) kept encoded and
// decoded a window at a time while it plays. Made and released by its system.
class Sound {
public:
  // Takes the file's bytes. kFormat for formats that are not played, kFileBad for damaged files
  // and files without a single frame.
  static AudioResult Create(std::unique_ptr<uint8_t[]> bytes, size_t size, uint32_t mode,
                            const CreateSoundInfo& info, std::unique_ptr<Sound>& sound);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  uint32_t GetMode() const { return m_mode; }
  bool IsStream() const { return m_decoder != nullptr; }
  bool Loops() const { return (m_mode & kSoundLoopNormal) != 0; }
  int32_t GetChannels() const { return m_channels; }
  int32_t GetSampleRate() const { return m_sampleRate; }
  uint32_t GetLengthFrames() const { return m_lengthFrames; }
  // A stream's tail: frames past the length, which only a channel playing it once reaches (see
  // SoundDecoder::GetTailFrames).
  uint32_t GetTailFrames() const { return m_tailFrames; }
  // A stream's frames over which a channel that seeks fades out what it played (see
  // SoundDecoder::GetSeekFadeFrames); 0 where a seek simply jumps.
  uint32_t GetSeekFadeFrames() const { return m_seekFadeFrames; }
  // The samples, the encoded file and the decoder.
  size_t GetMemoryBytes() const;

  // The interleaved frames from the frame on, the tail's included, with the count that follow in
  // memory: at least two wherever the sound has two left (a stream decodes them first), none
  // where decoding ends. A stream decodes up to its length and stops there until a channel reads
  // on into the tail, so that a looping channel turns without a seek.
  const int16_t* FramesFrom(uint32_t frame, uint32_t& available);
  // A channel that reached the frame plays the sound again from its start. A stream read to its
  // length goes on from there (a song's notes die away into the new pass); otherwise it seeks.
  void LoopToStart(uint32_t reached);
  // A stream seeks to the frame now, whatever its window holds, and fills the window from there.
  void Seek(uint32_t frame);

private:
  Sound(uint32_t mode, const SoundDecoder& decoder);
  // Decodes every frame; fileSize, the encoded file's, bounds the room reserved beforehand.
  AudioResult DecodeWhole(SoundDecoder& decoder, size_t fileSize);
  // Fills the stream's window so that it begins at the frame.
  void RefillWindow(uint32_t frame);
  // Reads into the window after its first kept frames, which begin at the frame, up to the
  // length or, past it, the tail's end.
  void ReadWindow(uint32_t frame, uint32_t kept);
  // An empty window at the frame, where the next read seeks.
  void ForgetWindow(uint32_t frame);

  uint32_t m_mode;
  int32_t m_channels;
  int32_t m_sampleRate;
  uint32_t m_lengthFrames;
  uint32_t m_tailFrames = 0;
  uint32_t m_seekFadeFrames = 0;
  // The whole sound, or a stream's window.
  std::vector<int16_t> m_samples;
  // Streams only.
  std::unique_ptr<uint8_t[]> m_encoded;
  size_t m_encodedSize = 0;
  std::unique_ptr<SoundDecoder> m_decoder;
  uint32_t m_windowStart = 0;
  uint32_t m_windowFrames = 0;
  // Where the next read of the decoder begins.
  uint32_t m_decoderPosition = 0;
};
