#include "audio/engine/SoundDecoder.h"

#include <cstring>

#include "app/LogMessage.h"
#include "audio/engine/OggPacketReader.h"
#include "audio/engine/VorbisDecoder.h"
#include "audio/engine/WavFile.h"

namespace {

// Enough bytes to tell the formats apart by their first bytes.
constexpr size_t kFormatMarkSize = 12;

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

uint64_t SoundFileMostBytes(const uint8_t* head, size_t size) {
  if (size < kFormatMarkSize) {
    return kUnpackLimitUnknown;
  }
  if (IsWavFile(head, size)) {
    return WavMostFileBytes(head, size);
  }
  return IsOggFile(head, size) ? OggMostFileBytes(head, size) : 0;
}
