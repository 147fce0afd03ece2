#include "audio/engine/MidiDecoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/engine/MidiFile.h"
#include "audio/engine/MidiSynth.h"
#include "runtime/LogMessage.h"

namespace {

// Frames rendered at a time into the float mix.
constexpr uint32_t kRenderStepFrames = 1024;
// After a pass of the song, its notes die away for at most this long; the last few milliseconds
// fade out what still sounds. A song played once ends with them.
constexpr double kMaxTailSeconds = 3;

int16_t ToSample(float value) { return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f)); }

class MidiDecoder : public SoundDecoder {
public:
  MidiDecoder(const MidiSong& song, std::shared_ptr<const DlsBank> bank, int32_t sampleRate)
      : m_synth(std::move(bank), sampleRate) {
    m_channels = 2;
    m_sampleRate = sampleRate;
    m_lengthFrames = FrameAt(song.lengthSeconds);
    m_tailFrames = std::min(FrameAt(kMaxTailSeconds), UINT32_MAX - m_lengthFrames);
    m_seekFadeFrames = VolumeEnvelope::FadeFrames(sampleRate);
    m_dieAwayFrames = m_tailFrames - std::min(m_seekFadeFrames, m_tailFrames);
    m_events.reserve(song.events.size());
    for (const MidiEvent& event : song.events) {
      m_events.push_back(TimedMessage{FrameAt(event.seconds), event.status, event.data1, event.data2});
    }
    m_mix.resize(static_cast<size_t>(kRenderStepFrames) * 2);
  }

  uint32_t Read(int16_t* out, uint32_t count) override {
    uint32_t done = 0;
    const uint32_t end = m_lengthFrames + m_tailFrames;
    count = std::min(count, end - std::min(m_position, end));
    while (done < count) {
      HandleDueEvents();
      // Spans end on the song's last frame, so that it is met once.
      if (m_position == m_lengthFrames) {
        m_synth.ReleaseAllNotes(m_dieAwayFrames);
      }
      // The tail ends at the first of its steps that begins in silence, however it is read.
      const bool inTail = m_position >= m_lengthFrames;
      const uint32_t intoStep = inTail ? (m_position - m_lengthFrames) % kRenderStepFrames : 0;
      if (inTail && intoStep == 0 && m_synth.IsSilent()) {
        break;
      }
      uint32_t span = std::min(count - done, kRenderStepFrames - intoStep);
      if (m_next < m_events.size()) {
        span = std::min(span, m_events[m_next].frame - m_position);
      }
      if (m_position < m_lengthFrames) {
        span = std::min(span, m_lengthFrames - m_position);
      }
      std::fill(m_mix.begin(), m_mix.begin() + 2 * span, 0.0f);
      m_synth.Render(m_mix.data(), span);
      for (uint32_t i = 0; i < 2 * span; ++i) {
        out[2 * done + i] = ToSample(m_mix[i]);
      }
      done += span;
      m_position += span;
    }
    return done;
  }

  AudioResult Seek(uint32_t frame) override {
    if (frame > m_lengthFrames) {
      return AudioResult::kInvalidPosition;
    }
    m_synth.Reset();
    m_next = 0;
    for (; m_next < m_events.size() && m_events[m_next].frame < frame; ++m_next) {
      const TimedMessage& message = m_events[m_next];
      m_synth.ReplayMessage(message.status, message.data1, message.data2);
    }
    m_position = frame;
    return AudioResult::kOk;
  }

  AudioResult LoopToStart() override {
    if (m_position != m_lengthFrames) {
      return Seek(0);
    }
    // The ending pass's last events, then its notes die away under the new pass.
    HandleDueEvents();
    m_synth.ReleaseAllNotes(m_dieAwayFrames);
    m_synth.ResetChannels();
    m_next = 0;
    m_position = 0;
    return AudioResult::kOk;
  }

  size_t GetMemoryBytes() const override {
    return sizeof *this + m_synth.GetMemoryBytes() + m_events.capacity() * sizeof(TimedMessage) +
           m_mix.capacity() * sizeof(float);
  }

private:
  struct TimedMessage {
    uint32_t frame;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
  };

  // The events up to the position that have not sounded yet.
  void HandleDueEvents() {
    for (; m_next < m_events.size() && m_events[m_next].frame <= m_position; ++m_next) {
      const TimedMessage& message = m_events[m_next];
      m_synth.HandleMessage(message.status, message.data1, message.data2);
    }
  }

  uint32_t FrameAt(double seconds) const {
    return static_cast<uint32_t>(std::min<double>(std::llround(seconds * m_sampleRate), UINT32_MAX));
  }

  MidiSynth m_synth;
  std::vector<TimedMessage> m_events;
  size_t m_next = 0;
  // How long the notes of an ended pass die away before they fade out, within the tail.
  uint32_t m_dieAwayFrames = 0;
  uint32_t m_position = 0;
  std::vector<float> m_mix;
};

}  // namespace

AudioResult OpenMidiDecoder(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank> bank,
                            int32_t sampleRate, std::unique_ptr<SoundDecoder>& decoder) {
  if (bank == nullptr) {
    LogMessage("MIDI file refused: there is no DLS bank to play it through");
    return AudioResult::kFormat;
  }
  if (sampleRate < kMinSoundSampleRate || sampleRate > kMaxSoundSampleRate) {
    return AudioResult::kInvalidParam;
  }
  MidiSong song;
  const AudioResult result = ReadMidiFile(data, size, song);
  if (result != AudioResult::kOk) {
    return result;
  }
  auto midi = std::make_unique<MidiDecoder>(song, std::move(bank), sampleRate);
  if (midi->GetLengthFrames() == 0) {
    LogMessage("MIDI file refused: the song lasts no time");
    return AudioResult::kFileBad;
  }
  decoder = std::move(midi);
  return AudioResult::kOk;
}
