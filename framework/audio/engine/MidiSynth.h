#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "audio/engine/DlsBank.h"
#include "audio/engine/MidiChannelState.h"
#include "audio/engine/SynthVoice.h"

// A General MIDI synthesizer over a DLS bank: 16 channels (channel 10 plays drum kits) and up to
// kVoiceLimit sounding voices, rendered as stereo float frames at the output rate.
//
// Channel messages: note off and on (velocity 0 is off; a key struck again releases its sounding
// note first), program change (in the bank selected by controllers 0 and 32, falling back to
// bank 0; channel 10 falls back to kit 0 too), pitch bend (its range set through registered
// parameter 0 with data entry 6 and 38), and the controllers modulation 1, volume 7, pan 10,
// expression 11, sustain 64, registered parameters 100 and 101, all sound off 120, reset all
// controllers 121 and all notes off 123 (and the mode messages 124 to 127, which imply it).
// Key and channel pressure are ignored.
class MidiSynth {
public:
  static constexpr int kChannels = 16;
  static constexpr int kDrumChannel = 9;
  static constexpr int kVoiceLimit = 64;

  // What a sounding voice plays, for those who watch the synthesizer.
  struct VoiceState {
    uint8_t channel;
    uint8_t key;
    bool released;
  };

  MidiSynth(std::shared_ptr<const DlsBank> bank, int32_t outputRate);

  // Every voice silent and every channel at its power-on state, with the bank's program 0.
  void Reset();
  // Every channel at its power-on state, with the bank's program 0, for a new pass of the song;
  // the voices sound on.
  void ResetChannels();
  // Acts on a channel message (status with its channel, then its data bytes).
  void HandleMessage(uint8_t status, uint8_t data1, uint8_t data2);
  // The part of a message that outlives it, for replaying a song up to a point without hearing
  // it: instruments and controllers change, notes do not start or end.
  void ReplayMessage(uint8_t status, uint8_t data1, uint8_t data2);
  // Adds the next frames of every sounding voice to the mix (stereo, interleaved).
  void Render(float* mix, uint32_t frames);
  // The end of a pass of the song: every note is released, the sustain pedal's too, and dies
  // away under the settings it has, which its channel's later messages no longer change; what
  // still sounds framesBeforeFade frames on fades out.
  void ReleaseAllNotes(uint32_t framesBeforeFade);
  // Whether nothing sounds any more, not even a voice fading out.
  bool IsSilent() const;

  // The voices that notes hold or release, those of a pass that has ended too; voices fading out
  // after a stop are not among them.
  std::vector<VoiceState> GetSoundingVoices() const;
  size_t GetMemoryBytes() const { return sizeof *this; }

private:
  void NoteOn(int channel, uint8_t key, uint8_t velocity);
  void NoteOff(int channel, uint8_t key);
  void ControlChange(int channel, uint8_t controller, uint8_t value);
  void ProgramChange(int channel, uint8_t program);
  // The data entry's value for the selected registered parameter.
  void DataEntry(int channel, uint8_t msb, uint8_t lsb);
  // The voice for a new note: a free one, else a released one, quietest first, else the quietest.
  SynthVoice& TakeVoice();
  // Stops the voice without a click: it fades out among the fading voices, and its place is free.
  void StopVoice(SynthVoice& voice);
  // Calls visit on every active voice that follows the channel.
  template <typename Visit>
  void ForEachChannelVoice(int channel, Visit visit) {
    for (SynthVoice& voice : m_voices) {
      if (voice.IsActive() && voice.FollowsChannel() && voice.GetChannel() == channel) {
        visit(voice);
      }
    }
  }
  // Calls visit on every active voice, the fading ones too.
  template <typename Visit>
  void ForEachActiveVoice(Visit visit) {
    for (auto* voices : {&m_voices, &m_fadingVoices}) {
      for (SynthVoice& voice : *voices) {
        if (voice.IsActive()) {
          visit(voice);
        }
      }
    }
  }
  void UpdateChannelVoices(int channel);
  void ReleaseHeldNotes(int channel);

  std::shared_ptr<const DlsBank> m_bank;
  int32_t m_outputRate;
  std::array<MidiChannelState, kChannels> m_channels;
  std::array<SynthVoice, kVoiceLimit> m_voices;
  // Voices stopped at once (all sound off, taken for a new note) for the few milliseconds of
  // their fade.
  std::array<SynthVoice, kVoiceLimit> m_fadingVoices;
  uint64_t m_noteCount = 0;
};
