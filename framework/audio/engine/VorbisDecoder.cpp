#include "audio/engine/VorbisDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "audio/engine/OggPacketReader.h"
#include "audio/engine/SampleConversion.h"
#include "audio/engine/VorbisHeaderCheck.h"
#include "runtime/LogMessage.h"

namespace {

// stb_vorbis leaves some of what it allocated behind when a damaged file fails to open (up to
// 16 MB a time). Its allocations while a file opens are tracked on that thread, so that a failed
// open frees the rest.
thread_local std::unordered_set<void*>* t_openAllocations = nullptr;

void* VorbisMalloc(size_t size) {
  void* memory = std::malloc(size);
  if (memory != nullptr && t_openAllocations != nullptr) {
    t_openAllocations->insert(memory);
  }
  return memory;
}

void VorbisFree(void* memory) {
  if (t_openAllocations != nullptr) {
    t_openAllocations->erase(memory);
  }
  std::free(memory);
}

}  // namespace

// The C headers that stb_vorbis includes come first, so that the allocation names below reach
// only its own code.
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <malloc.h>
#else
#include <alloca.h>
#endif

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#define malloc(size) VorbisMalloc(size)
#define free(memory) VorbisFree(memory)
#include <stb/stb_vorbis.h>
#undef malloc
#undef free

namespace {

class VorbisDecoder : public SoundDecoder {
public:
  VorbisDecoder(stb_vorbis* vorbis, const stb_vorbis_info& info)
      : m_vorbis(vorbis),
        m_sourceChannels(info.channels),
        m_decoded(static_cast<size_t>(kConvertStepFrames) * static_cast<size_t>(info.channels)) {
    m_channels = info.channels > 2 ? 2 : info.channels;
    m_sampleRate = static_cast<int32_t>(info.sample_rate);
    m_lengthFrames = stb_vorbis_stream_length_in_samples(vorbis);
    m_memoryBytes = sizeof *this + m_decoded.size() * sizeof(float) + info.setup_memory_required +
                    info.temp_memory_required;
  }
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;
  ~VorbisDecoder() override { stb_vorbis_close(m_vorbis); }

  // The decoder's floats are converted here rather than by stb_vorbis, whose own conversion
  // overflows on the out-of-range samples that a damaged file decodes to.
  uint32_t Read(int16_t* out, uint32_t count) override {
    uint32_t done = 0;
    while (done < count) {
      const uint32_t step = std::min(count - done, kConvertStepFrames);
      const int got = stb_vorbis_get_samples_float_interleaved(m_vorbis, m_sourceChannels, m_decoded.data(),
                                                               static_cast<int>(step) * m_sourceChannels);
      if (got <= 0) {
        break;
      }
      ConvertFloatFrames(m_decoded.data(), m_sourceChannels, static_cast<uint32_t>(got), m_channels,
                         out + static_cast<size_t>(done) * m_channels);
      done += static_cast<uint32_t>(got);
    }
    return done;
  }

  AudioResult Seek(uint32_t frame) override {
    return stb_vorbis_seek(m_vorbis, frame) ? AudioResult::kOk : AudioResult::kInvalidPosition;
  }

  size_t GetMemoryBytes() const override { return m_memoryBytes; }

private:
  static constexpr uint32_t kConvertStepFrames = 1024;

  stb_vorbis* m_vorbis;
  int32_t m_sourceChannels;
  // One step of decoded frames of every channel of the file.
  std::vector<float> m_decoded;
  size_t m_memoryBytes = 0;
};

}  // namespace

bool IsOggFile(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

AudioResult OpenVorbisDecoder(const uint8_t* data, size_t size, std::unique_ptr<SoundDecoder>& decoder) {
  if (size > static_cast<size_t>(INT_MAX)) {
    LogMessage("Ogg Vorbis file refused: %zu bytes is too large", size);
    return AudioResult::kFileBad;
  }
  if (const char* fault = VorbisHeaderFault(data, size)) {
    LogMessage("Ogg Vorbis file refused: %s", fault);
    return AudioResult::kFileBad;
  }
  // stb_vorbis cuts the last page's final frame short by the page's granule position, which can
  // leave a negative overlap for a next frame; decoding one after it would shift that negative.
  if (AudioFollowsLastPage(data, size)) {
    LogMessage("Ogg Vorbis file refused: audio follows the page marked last");
    return AudioResult::kFileBad;
  }
  int error = 0;
  std::unordered_set<void*> allocations;
  t_openAllocations = &allocations;
  stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
  t_openAllocations = nullptr;
  if (vorbis == nullptr) {
    for (void* leftOver : allocations) {
      std::free(leftOver);
    }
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
