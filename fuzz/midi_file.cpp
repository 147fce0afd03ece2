// Fuzzes the Standard MIDI File reader, and the synthesizer that plays what it accepts through
// a small bank (a looped instrument and a drum) made once by the tools' DLS writer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "DlsWriter.h"
#include "SoundDecoderRun.h"
#include "audio/engine/MidiDecoder.h"

namespace {

std::shared_ptr<const DlsBank> SmallBank() {
  DlsBankToWrite written;
  written.waves.push_back(DlsWaveToWrite{{-8000, -6000, -4000, -2000, 0, 2000, 4000, 6000}, 8000, 16});
  DlsInstrumentToWrite instrument;
  DlsRegionToWrite region;
  region.loops = true;
  region.loopLength = 8;
  region.connections = DlsEnvelopeConnections(0.001, 0.01, 0.5, 0.01);
  instrument.regions.push_back(region);
  DlsInstrumentToWrite kit;
  kit.drums = true;
  kit.regions.push_back(DlsRegionToWrite());
  written.instruments = {instrument, kit};
  const std::vector<uint8_t> bytes = EncodeDlsBank(written);
  std::shared_ptr<const DlsBank> bank;
  DlsBank::Read(bytes.data(), bytes.size(), bank);
  return bank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<const DlsBank> bank = SmallBank();
  std::unique_ptr<SoundDecoder> decoder;
  if (OpenMidiDecoder(data, size, bank, 22050, decoder) == AudioResult::kOk) {
    RunSoundDecoder(*decoder);
  }
  return 0;
}
