/*
 * Turns channel messages into voices that play a DLS bank's regions. HandleMessage sends notes to
 * NoteOn and NoteOff and everything else to ReplayMessage. ReplayMessage changes the per-channel
 * state (controllers, program, bend) and pushes it to that channel's voices through
 * UpdateChannelVoices. A note takes voices from a fixed array, either a free one or one chosen by
 * TakeVoice. StopVoice copies the displaced sound into m_fadingVoices, so it fades out instead of
 * being cut. Render mixes both arrays, and the constructor's Reset leaves every channel with
 * program 0's instrument before any message arrives.
 */
#include "audio/engine/MidiSynth.h"

#include <algorithm>

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;

enum Controller : uint8_t {
  kBankSelect = 0,
  kModulation = 1,
  kDataEntry = 6,
  kVolume = 7,
  kPan = 10,
  kExpression = 11,
  kBankSelectLsb = 32,
  kDataEntryLsb = 38,
  kSustain = 64,
  kNonRegisteredLsb = 98,
  kNonRegisteredMsb = 99,
  kRegisteredLsb = 100,
  kRegisteredMsb = 101,
  kAllSoundOff = 120,
  kResetAllControllers = 121,
  kAllNotesOff = 123,
};

// Controller values from 64 to 127 count as pedal down, and 0 to 63 as up.
constexpr uint8_t kPedalDown = 64;
// The midpoint of the 14-bit bend value: data bytes 0x00 and 0x40 give 0x40 << 7 = 8192, which is
// a bend of 0.
constexpr int32_t kBendCentre = 8192;

}  // namespace

MidiSynth::MidiSynth(std::shared_ptr<const DlsBank> bank, int32_t outputRate)
    : m_bank(std::move(bank)), m_outputRate(outputRate) {
  Reset();
}

void MidiSynth::Reset() {
  ForEachActiveVoice([](SynthVoice& voice) { voice.Stop(); });
  ResetChannels();
}

void MidiSynth::ResetChannels() {
  for (int channel = 0; channel < kChannels; ++channel) {
    // The fresh state's bank numbers are the ones ProgramChange looks up program 0 in.
    m_channels[channel] = MidiChannelState();
    ProgramChange(channel, 0);
  }
}

void MidiSynth::HandleMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case kNoteOff: NoteOff(channel, data1); break;
    case kNoteOn:
      // A note on with velocity 0 counts as a note off.
      if (data2 == 0) {
        NoteOff(channel, data1);
      } else {
        NoteOn(channel, data1, data2);
      }
      break;
    // Key pressure, channel pressure and unknown statuses reach ReplayMessage's default case and
    // are dropped.
    default: ReplayMessage(status, data1, data2); break;
  }
}

void MidiSynth::ReplayMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case kControlChange: ControlChange(channel, data1, data2); break;
    case kProgramChange: ProgramChange(channel, data1); break;
    case kPitchBend:
      // data1 is the low 7 bits. Bytes 0x7F and 0x7F give 16383 - 8192 = 8191, and 0 and 0 give
      // -8192.
      m_channels[channel].bend = (data2 << 7 | data1) - kBendCentre;
      UpdateChannelVoices(channel);
      break;
    default: break;
  }
}

void MidiSynth::NoteOn(int channel, uint8_t key, uint8_t velocity) {
  const MidiChannelState& state = m_channels[channel];
  // The key's earlier note, if not yet released, is released even when no new voice starts.
  ForEachChannelVoice(channel, [key](SynthVoice& voice) {
    if (voice.GetKey() == key && !voice.IsReleased()) {
      voice.Release();
    }
  });
  // Without an instrument the old note is still released, but nothing new sounds.
  if (state.instrument == nullptr) {
    return;
  }
  // Counted once per note and passed to every voice that note starts.
  ++m_noteCount;
  // Every region whose key and velocity ranges both hold the note starts its own voice, so layered
  // regions take several voices for one note.
  for (const DlsRegion& region : state.instrument->regions) {
    if (key >= region.keyLow && key <= region.keyHigh && velocity >= region.velocityLow &&
        velocity <= region.velocityHigh) {
      SynthVoice& voice = TakeVoice();
      voice.Start(region, m_bank->GetWave(region.wave), static_cast<uint8_t>(channel), key, velocity,
                  m_outputRate, m_noteCount);
      // Applies the channel's current controllers at once, so the voice starts at the present
      // volume, pan and bend.
      voice.UpdateControls(state);
    }
  }
}

void MidiSynth::NoteOff(int channel, uint8_t key) {
  // With the pedal down a note off only marks the voice. ReleaseHeldNotes releases it when the
  // pedal lifts.
  const bool pedal = m_channels[channel].sustain;
  ForEachChannelVoice(channel, [key, pedal](SynthVoice& voice) {
    if (voice.GetKey() == key && !voice.IsReleased()) {
      if (pedal) {
        voice.SetHeldByPedal(true);
      } else {
        voice.Release();
      }
    }
  });
}

// Example ranking: A is held at loudness 0.2, B released at 0.5, C released at 0.3. B beats A for
// being released, then C beats B for being quieter, so C is taken.
SynthVoice& MidiSynth::TakeVoice() {
  SynthVoice* taken = nullptr;
  for (SynthVoice& voice : m_voices) {
    if (!voice.IsActive()) {
      return voice;
    }
    if (taken == nullptr) {
      taken = &voice;
      continue;
    }
    // Released voices go first; among equals the quietest, then the oldest.
    if (voice.IsReleased() != taken->IsReleased()) {
      if (voice.IsReleased()) {
        taken = &voice;
      }
      continue;
    }
    const float loudness = voice.GetLoudness();
    const float takenLoudness = taken->GetLoudness();
    if (loudness < takenLoudness || (loudness == takenLoudness && voice.GetOrder() < taken->GetOrder())) {
      taken = &voice;
    }
  }
  // The returned voice is inactive, ready for SynthVoice::Start, and its old sound goes on in the
  // fading array.
  StopVoice(*taken);
  return *taken;
}

void MidiSynth::StopVoice(SynthVoice& voice) {
  // A free place, else the fading voice nearest silence.
  SynthVoice* place = &m_fadingVoices[0];
  for (SynthVoice& fading : m_fadingVoices) {
    if (!fading.IsActive()) {
      place = &fading;
      break;
    }
    if (fading.GetLoudness() < place->GetLoudness()) {
      place = &fading;
    }
  }
  *place = voice;
  place->FadeOut();
  voice.Stop();
}

void MidiSynth::ControlChange(int channel, uint8_t controller, uint8_t value) {
  MidiChannelState& state = m_channels[channel];
  switch (controller) {
    case kBankSelect: state.bankMsb = value; break;
    case kBankSelectLsb: state.bankLsb = value; break;
    case kModulation: state.modulation = value; break;
    case kVolume: state.volume = value; break;
    case kPan: state.pan = value; break;
    case kExpression: state.expression = value; break;
    case kSustain:
      state.sustain = value >= kPedalDown;
      if (!state.sustain) {
        ReleaseHeldNotes(channel);
      }
      break;
    // Each half of data entry keeps the other half of the present range. From 200 cents, MSB 12
    // gives DataEntry(12, 0) = 1200, then LSB 50 gives DataEntry(12, 50) = 1250.
    case kDataEntry: DataEntry(channel, value, static_cast<uint8_t>(state.bendRangeCents % 100)); break;
    case kDataEntryLsb: DataEntry(channel, static_cast<uint8_t>(state.bendRangeCents / 100), value); break;
    // The selected parameter is 14 bits: controller 101 sets bits 7 to 13 and 100 sets bits 0 to
    // 6.
    case kRegisteredLsb: state.parameter = static_cast<uint16_t>((state.parameter & 0x3F80) | value); break;
    case kRegisteredMsb:
      state.parameter = static_cast<uint16_t>(value << 7 | (state.parameter & 0x7F));
      break;
    case kNonRegisteredLsb:
    // Selecting a non-registered parameter deselects, so later data entry changes nothing.
    case kNonRegisteredMsb: state.parameter = MidiChannelState::kNullParameter; break;
    // Voices stop through StopVoice's short fade, without their release phase.
    case kAllSoundOff: ForEachChannelVoice(channel, [this](SynthVoice& voice) { StopVoice(voice); }); break;
    case kResetAllControllers:
      state.ResetControllers();
      ReleaseHeldNotes(channel);
      break;
    default:
      // Controllers 123 to 127 send a note off for every key, so with the pedal down the notes
      // stay held. Any other unhandled controller is ignored, and the early return skips
      // UpdateChannelVoices.
      if (controller >= kAllNotesOff) {
        for (int key = 0; key < 128; ++key) {
          NoteOff(channel, static_cast<uint8_t>(key));
        }
      }
      return;
  }
  UpdateChannelVoices(channel);
}

void MidiSynth::DataEntry(int channel, uint8_t msb, uint8_t lsb) {
  MidiChannelState& state = m_channels[channel];
  if (state.parameter == MidiChannelState::kBendRangeParameter) {
    // The LSB is capped so cents never spill into the next semitone: MSB 2 with LSB 127 gives 299.
    state.bendRangeCents = msb * 100 + std::min<int32_t>(lsb, 99);
  }
}

void MidiSynth::ProgramChange(int channel, uint8_t program) {
  MidiChannelState& state = m_channels[channel];
  const bool drums = channel == kDrumChannel;
  state.program = program;
  // Tries the selected bank, then bank 0 with the same program, then kit 0 on the drum channel. If
  // all fail the instrument stays null and notes are silent.
  state.instrument = m_bank->FindInstrument(drums, state.bankMsb, state.bankLsb, program);
  if (state.instrument == nullptr) {
    state.instrument = m_bank->FindInstrument(drums, 0, 0, program);
  }
  if (state.instrument == nullptr && drums) {
    state.instrument = m_bank->FindInstrument(true, 0, 0, 0);
  }
}

void MidiSynth::UpdateChannelVoices(int channel) {
  ForEachChannelVoice(channel,
                      [this, channel](SynthVoice& voice) { voice.UpdateControls(m_channels[channel]); });
}

void MidiSynth::ReleaseHeldNotes(int channel) {
  ForEachChannelVoice(channel, [](SynthVoice& voice) {
    if (voice.IsHeldByPedal()) {
      voice.Release();
    }
  });
}

void MidiSynth::Render(float* mix, uint32_t frames) {
  ForEachActiveVoice([mix, frames](SynthVoice& voice) { voice.Render(mix, frames); });
}

void MidiSynth::ReleaseAllNotes(uint32_t framesBeforeFade) {
  // Only note voices. Fading voices are already dying out.
  for (SynthVoice& voice : m_voices) {
    if (voice.IsActive()) {
      voice.Release();
      // After LeaveChannel the voice no longer passes ForEachChannelVoice's FollowsChannel test,
      // so later messages on its channel leave it alone.
      voice.LeaveChannel();
      voice.FadeOutAfter(framesBeforeFade);
    }
  }
}

bool MidiSynth::IsSilent() const {
  const auto active = [](const SynthVoice& voice) { return voice.IsActive(); };
  return std::none_of(m_voices.begin(), m_voices.end(), active) &&
         std::none_of(m_fadingVoices.begin(), m_fadingVoices.end(), active);
}

std::vector<MidiSynth::VoiceState> MidiSynth::GetSoundingVoices() const {
  std::vector<VoiceState> voices;
  // Only m_voices is scanned, so voices that left their channel at ReleaseAllNotes are still
  // reported.
  for (const SynthVoice& voice : m_voices) {
    if (voice.IsActive()) {
      voices.push_back(VoiceState{voice.GetChannel(), voice.GetKey(), voice.IsReleased()});
    }
  }
  return voices;
}
