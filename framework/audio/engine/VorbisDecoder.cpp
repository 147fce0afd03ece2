#include "audio/engine/VorbisDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/LogMessage.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include "stb/stb_vorbis.h"

namespace {

class VorbisDecoder : public SoundDecoder {
public:
  VorbisDecoder(stb_vorbis* vorbis, const stb_vorbis_info& info) : m_vorbis(vorbis) {
    m_channels = info.channels > 2 ? 2 : info.channels;
    m_sampleRate = static_cast<int32_t>(info.sample_rate);
    m_lengthFrames = stb_vorbis_stream_length_in_samples(vorbis);
    m_memoryBytes = sizeof *this + info.setup_memory_required + info.temp_memory_required;
  }
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;
  ~VorbisDecoder() override { stb_vorbis_close(m_vorbis); }

  uint32_t Read(int16_t* out, uint32_t count) override {
    uint32_t done = 0;
    while (done < count) {
      const uint32_t step = std::min<uint32_t>(count - done, kReadStepFrames);
      const int got = stb_vorbis_get_samples_short_interleaved(m_vorbis, m_channels, out + done * m_channels,
                                                               static_cast<int>(step) * m_channels);
      if (got <= 0) {
        break;
      }
      done += static_cast<uint32_t>(got);
    }
    return done;
  }

  AudioResult Seek(uint32_t frame) override {
    return stb_vorbis_seek(m_vorbis, frame) ? AudioResult::kOk : AudioResult::kInvalidPosition;
  }

  size_t GetMemoryBytes() const override { return m_memoryBytes; }

private:
  // stb_vorbis takes the buffer length as an int.
  static constexpr uint32_t kReadStepFrames = 1u << 16;

  stb_vorbis* m_vorbis;
  size_t m_memoryBytes = 0;
};

}  // namespace

bool IsOggFile(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

AudioResult OpenVorbisDecoder(const uint8_t* data, size_t size, std::unique_ptr<SoundDecoder>& decoder) {
  if (size > static_cast<size_t>(INT_MAX)) {
    LogMessage("Ogg Vorbis file refused: %zu bytes is too large", size);
    return AudioResult::kFileBad;
  }
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
  if (vorbis == nullptr) {
    LogMessage("Ogg Vorbis file refused: it does not open (stb_vorbis error %d)", error);
    return AudioResult::kFileBad;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels <= 0 || info.sample_rate < static_cast<unsigned>(kMinSoundSampleRate) ||
      info.sample_rate > static_cast<unsigned>(kMaxSoundSampleRate)) {
    LogMessage("Ogg Vorbis file refused: %d channels at %u Hz", info.channels, info.sample_rate);
    stb_vorbis_close(vorbis);
    return AudioResult::kFileBad;
  }
  decoder = std::make_unique<VorbisDecoder>(vorbis, info);
  return AudioResult::kOk;
}
