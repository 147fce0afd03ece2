// Fuzzes the WAV reader: the limit its header sets, the header checks and the conversion of the
// frames it accepts.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "SoundDecoderRun.h"
#include "audio/engine/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoundFileMostBytes(data, size);
  std::unique_ptr<SoundDecoder> decoder;
  if (OpenWavDecoder(data, size, decoder) == AudioResult::kOk) {
    RunSoundDecoder(*decoder);
  }
  return 0;
}
