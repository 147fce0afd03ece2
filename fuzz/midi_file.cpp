// Fuzzes the Standard MIDI File reader, and the synthesizer that plays what it accepts through
// a small bank (a looped instrument and a drum) made once by the tools' DLS writer: read by
// itself, and as the engine plays music, through a stream that loops and seeks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "DlsWriter.h"
#include "SoundDecoderRun.h"
#include "audio/engine/MidiDecoder.h"
#include "audio/engine/Mixer.h"
#include "audio/engine/Sound.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr uint32_t kMixFrames = 1024;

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

// The song as looping music on a channel: it plays, seeks to a little before its end while it
// sounds, turns there and seeks back into its middle.
void PlayAsMusic(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank> bank) {
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  std::copy(data, data + size, bytes.get());
  CreateSoundInfo info(SoundType::kMidi);
  info.dlsBank = std::move(bank);
  info.midiRate = kRate;
  std::unique_ptr<Sound> sound;
  if (Sound::Create(std::move(bytes), size, kSoundLoopNormal | kSoundCreateStream, info, sound) !=
      AudioResult::kOk) {
    return;
  }
  Mixer mixer;
  mixer.Reset(1, kRate);
  ChannelHandle channel;
  mixer.Play(sound.get(), false, channel);
  std::vector<int16_t> out(2 * kMixFrames);
  mixer.Mix(out.data(), kMixFrames, 2);
  const uint32_t lengthMs =
      static_cast<uint32_t>(static_cast<uint64_t>(sound->GetLengthFrames()) * 1000 / kRate);
  mixer.SetPositionMs(channel, lengthMs - std::min(lengthMs, 30u));
  for (int i = 0; i < 3; ++i) {
    mixer.Mix(out.data(), kMixFrames, 2);
  }
  mixer.SetPositionMs(channel, lengthMs / 2);
  mixer.Mix(out.data(), kMixFrames, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<const DlsBank> bank = SmallBank();
  std::unique_ptr<SoundDecoder> decoder;
  if (OpenMidiDecoder(data, size, bank, kRate, decoder) == AudioResult::kOk) {
    RunSoundDecoder(*decoder);
    PlayAsMusic(data, size, bank);
  }
  return 0;
}
