#include "audio/engine/Sound.h"

#include <algorithm>
#include <cstring>

#include "runtime/LogMessage.h"

namespace {

// Frames a stream decodes at a time.
constexpr uint32_t kStreamWindowFrames = 4096;
// Frames a whole decode reads at a time.
constexpr uint32_t kDecodeStepFrames = 16384;
// A whole decode reserves room for the length the file claims only as far as the file could
// hold it at this many bytes of samples per byte of file (most real files compress less); past
// that the samples grow as frames are really decoded.
constexpr size_t kReservedSampleBytesPerFileByte = 16;
// A stream announcing more frames is cut there, which keeps channel positions within 64 bits.
constexpr uint32_t kMaxStreamFrames = 1u << 31;
// The stream decoder's position where it is not known: the next refill seeks.
constexpr uint32_t kUnknownPosition = 0xFFFFFFFF;

}  // namespace

Sound::Sound(uint32_t mode, const SoundDecoder& decoder)
    : m_mode(mode),
      m_channels(decoder.GetChannels()),
      m_sampleRate(decoder.GetSampleRate()),
      m_lengthFrames(decoder.GetLengthFrames()) {}

AudioResult Sound::Create(std::unique_ptr<uint8_t[]> bytes, size_t size, uint32_t mode,
                          const CreateSoundInfo& info, std::unique_ptr<Sound>& sound) {
  std::unique_ptr<SoundDecoder> decoder;
  AudioResult result = OpenSoundDecoder(bytes.get(), size, info, decoder);
  if (result != AudioResult::kOk) {
    return result;
  }
  std::unique_ptr<Sound> made(new Sound(mode, *decoder));
  if ((mode & kSoundCreateStream) != 0) {
    made->m_lengthFrames = std::min(made->m_lengthFrames, kMaxStreamFrames);
    if (made->m_lengthFrames == 0) {
      LogMessage("Sound refused: the stream announces no frames");
      return AudioResult::kFileBad;
    }
    made->m_tailFrames = decoder->GetTailFrames();
    made->m_seekFadeFrames = decoder->GetSeekFadeFrames();
    made->m_samples.resize(static_cast<size_t>(kStreamWindowFrames) * made->m_channels);
    made->m_encoded = std::move(bytes);
    made->m_encodedSize = size;
    made->m_decoder = std::move(decoder);
  } else {
    result = made->DecodeWhole(*decoder, size);
    if (result != AudioResult::kOk) {
      return result;
    }
  }
  sound = std::move(made);
  return AudioResult::kOk;
}

AudioResult Sound::DecodeWhole(SoundDecoder& decoder, size_t fileSize) {
  const size_t channels = static_cast<size_t>(m_channels);
  const size_t framesTheFileHolds = fileSize * kReservedSampleBytesPerFileByte / (channels * sizeof(int16_t));
  m_samples.reserve(std::min<size_t>({m_lengthFrames, kMaxDecodedSoundFrames, framesTheFileHolds}) *
                    channels);
  uint32_t frames = 0;
  while (frames < kMaxDecodedSoundFrames) {
    const uint32_t step = std::min(kDecodeStepFrames, kMaxDecodedSoundFrames - frames);
    m_samples.resize((frames + step) * channels);
    const uint32_t got = decoder.Read(m_samples.data() + frames * channels, step);
    frames += got;
    if (got < step) {
      break;
    }
  }
  m_samples.resize(frames * channels);
  m_samples.shrink_to_fit();
  m_lengthFrames = frames;
  if (frames == 0) {
    LogMessage("Sound refused: no frames decode");
    return AudioResult::kFileBad;
  }
  return AudioResult::kOk;
}

size_t Sound::GetMemoryBytes() const {
  return sizeof *this + m_samples.capacity() * sizeof(int16_t) + m_encodedSize +
         (m_decoder != nullptr ? m_decoder->GetMemoryBytes() : 0);
}

const int16_t* Sound::FramesFrom(uint32_t frame, uint32_t& available) {
  available = 0;
  const uint32_t endFrame = m_lengthFrames + m_tailFrames;
  if (frame >= endFrame) {
    return nullptr;
  }
  if (!IsStream()) {
    available = m_lengthFrames - frame;
    return m_samples.data() + static_cast<size_t>(frame) * m_channels;
  }
  uint32_t windowEnd = m_windowStart + m_windowFrames;
  const bool inWindow = frame >= m_windowStart && frame < windowEnd;
  // The last frame before the length or the end has no next one to read.
  const bool enough =
      inWindow && (frame + 1 < windowEnd || windowEnd == m_lengthFrames || windowEnd == endFrame);
  if (!enough) {
    RefillWindow(frame);
    windowEnd = m_windowStart + m_windowFrames;
  }
  if (frame < m_windowStart || frame >= windowEnd) {
    return nullptr;
  }
  available = windowEnd - frame;
  return m_samples.data() + static_cast<size_t>(frame - m_windowStart) * m_channels;
}

void Sound::LoopToStart(uint32_t reached) {
  if (!IsStream()) {
    return;
  }
  const bool readToLength = reached == m_lengthFrames && m_decoderPosition == m_lengthFrames;
  if (!readToLength || m_decoder->LoopToStart() != AudioResult::kOk) {
    ForgetWindow(0);
    return;
  }
  // The window at once, so that a channel that turned a frame past the start finds it there.
  ReadWindow(0, 0);
}

void Sound::RefillWindow(uint32_t frame) {
  const size_t channels = static_cast<size_t>(m_channels);
  const uint32_t windowEnd = m_windowStart + m_windowFrames;
  if (frame >= m_windowStart && frame <= windowEnd && windowEnd == m_decoderPosition) {
    // Playing on: the frames still ahead move to the front and decoding goes on after them.
    const uint32_t kept = windowEnd - frame;
    std::memmove(m_samples.data(), m_samples.data() + (frame - m_windowStart) * channels,
                 kept * channels * sizeof(int16_t));
    ReadWindow(frame, kept);
  } else {
    Seek(frame);
  }
}

void Sound::Seek(uint32_t frame) {
  if (!IsStream()) {
    return;
  }
  if (m_decoder->Seek(frame) == AudioResult::kOk) {
    ReadWindow(frame, 0);
  } else {
    ForgetWindow(frame);
  }
}

void Sound::ReadWindow(uint32_t frame, uint32_t kept) {
  const size_t channels = static_cast<size_t>(m_channels);
  const uint32_t end = frame < m_lengthFrames ? m_lengthFrames : m_lengthFrames + m_tailFrames;
  const uint32_t room = std::min(kStreamWindowFrames - kept, end - std::min(end, frame + kept));
  const uint32_t got = m_decoder->Read(m_samples.data() + kept * channels, room);
  m_windowStart = frame;
  m_windowFrames = kept + got;
  m_decoderPosition = frame + m_windowFrames;
}

void Sound::ForgetWindow(uint32_t frame) {
  m_windowStart = frame;
  m_windowFrames = 0;
  m_decoderPosition = kUnknownPosition;
}
