#include "audio/engine/SoundDecoder.h"

#include <cstring>

#include "audio/engine/VorbisDecoder.h"
#include "audio/engine/WavFile.h"
#include "runtime/LogMessage.h"

namespace {

bool IsMidiFile(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "MThd", 4) == 0; }

}  // namespace

AudioResult OpenSoundDecoder(const uint8_t* data, size_t size, SoundType suggestedType,
                             std::unique_ptr<SoundDecoder>& decoder) {
  if (suggestedType == SoundType::kMidi || IsMidiFile(data, size)) {
    LogMessage("MIDI files are not played");
    return AudioResult::kFormat;
  }
  if (IsWavFile(data, size)) {
    return OpenWavDecoder(data, size, decoder);
  }
  if (IsOggFile(data, size)) {
    return OpenVorbisDecoder(data, size, decoder);
  }
  LogMessage("Sound file refused: neither WAV nor Ogg Vorbis");
  return AudioResult::kFormat;
}
