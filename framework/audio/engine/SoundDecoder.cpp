/*
 * Chooses a decoder by testing the bytes for MIDI, then WAV, then Ogg. A suggested MIDI type wins
 * over the content. The byte limit for each format comes from the same tests.
 */
#include "audio/engine/SoundDecoder.h"

#include "audio/engine/MidiDecoder.h"
#include "audio/engine/MidiFile.h"
#include "audio/engine/OggPacketReader.h"
#include "audio/engine/RiffChunks.h"
#include "audio/engine/VorbisDecoder.h"
#include "audio/engine/WavFile.h"
#include "runtime/LogMessage.h"

namespace {

// Enough bytes to tell the formats apart by their first bytes.
constexpr size_t kFormatMarkSize = 12;

}  // namespace

AudioResult OpenSoundDecoder(const uint8_t* data, size_t size, const CreateSoundInfo& info,
                             std::unique_ptr<SoundDecoder>& decoder) {
  if (info.suggestedType == SoundType::kMidi || IsMidiFile(data, size)) {
    return OpenMidiDecoder(data, size, info.dlsBank, info.midiRate, decoder);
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
  // Below twelve bytes the formats cannot be told apart yet, so the limit stays unknown rather
  // than 0.
  if (size < kFormatMarkSize) {
    return kUnpackLimitUnknown;
  }
  if (IsWavFile(head, size)) {
    return RiffFileMostBytes(head, size);
  }
  if (IsMidiFile(head, size)) {
    return kMaxMidiFileBytes;
  }
  // Bytes that are neither WAV, MIDI nor Ogg get a limit of 0.
  return IsOggFile(head, size) ? OggMostFileBytes(head, size) : 0;
}
