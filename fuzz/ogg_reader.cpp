// Fuzzes the Ogg Vorbis reader: the limit its pages set, opening (headers, setup), decoding and
// seeking.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "SoundDecoderRun.h"
#include "audio/engine/VorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoundFileMostBytes(data, size);
  std::unique_ptr<SoundDecoder> decoder;
  if (OpenVorbisDecoder(data, size, decoder) == AudioResult::kOk) {
    RunSoundDecoder(*decoder);
  }
  return 0;
}
