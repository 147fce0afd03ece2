// Fuzzes the DLS bank reader, and the synthesizer playing every region of the first instruments
// of a bank it accepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/DlsBank.h"
#include "audio/engine/MidiSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMaxInstruments = 8;
  constexpr size_t kMaxRegions = 4;
  constexpr uint32_t kNoteFrames = 512;
  std::shared_ptr<const DlsBank> bank;
  if (DlsBank::Read(data, size, bank) != AudioResult::kOk) {
    return 0;
  }
  MidiSynth synth(bank, 22050);
  // Room for 512 frames of two floats each, reused by every Render call.
  std::vector<float> mix(2 * kNoteFrames);
  const std::vector<DlsInstrument>& instruments = bank->GetInstruments();
  for (size_t i = 0; i < std::min(instruments.size(), kMaxInstruments); ++i) {
    const DlsInstrument& instrument = instruments[i];
    // i stays below 8, so OR-ing channel into a status byte keeps it in that byte's low nibble.
    const uint8_t channel = instrument.drums ? MidiSynth::kDrumChannel : static_cast<uint8_t>(i);
    // Controllers 0 and 32 select the bank MSB and LSB, the program change then picks the
    // instrument and controller 1 sets modulation fully on.
    synth.HandleMessage(0xB0 | channel, 0, instrument.bankMsb);
    synth.HandleMessage(0xB0 | channel, 32, instrument.bankLsb);
    synth.HandleMessage(0xC0 | channel, instrument.program, 0);
    synth.HandleMessage(0xB0 | channel, 1, 127);
    for (size_t r = 0; r < std::min(instrument.regions.size(), kMaxRegions); ++r) {
      const DlsRegion& region = instrument.regions[r];
      // Velocity is raised to at least 1, because a note-on with velocity 0 is the MIDI form of
      // note-off.
      synth.HandleMessage(0x90 | channel, region.keyHigh, std::max<uint8_t>(region.velocityLow, 1));
      // Data 0x7F, 0x7F is the highest 14-bit bend, 16383, fully upward.
      synth.HandleMessage(0xE0 | channel, 0x7F, 0x7F);
      synth.Render(mix.data(), kNoteFrames);
      synth.HandleMessage(0x80 | channel, region.keyHigh, 0);
    }
  }
  // One last render after every note-off, so the release stages run too.
  synth.Render(mix.data(), kNoteFrames);
  return 0;
}
