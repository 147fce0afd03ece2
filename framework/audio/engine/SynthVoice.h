#pragma once

#include <cstdint>

#include "audio/engine/DlsBank.h"
#include "audio/engine/MidiChannelState.h"
#include "audio/engine/VolumeEnvelope.h"

// One sounding note of the synthesizer: a region's wave resampled by linear interpolation to the
// note's pitch, looped as the region says, shaped by the volume envelope and placed between
// the two sides. Pitch and gains follow the channel's controllers when UpdateControls is called.
class SynthVoice {
public:
  // The synthesizer's overall gain, which leaves room for several notes at once.
  static constexpr float kMasterGain = 0.5f;

  // Starts the note; order tells voices apart by age.
  void Start(const DlsRegion& region, const DlsWave& wave, uint8_t channel, uint8_t key, uint8_t velocity,
             int32_t outputRate, uint64_t order);
  // Note off: the envelope releases; a loop that ends on release lets the wave play out.
  void Release();
  // Silent after the envelope's short fade, which keeps a stop from clicking.
  void FadeOut();
  // Fades out as FadeOut once frames more have run, unless it ends before.
  void FadeOutAfter(uint32_t frames) { m_envelope.FadeOutAfter(frames); }
  // The note outlives the pass of the song that played it: its channel's later messages no longer
  // reach it, and it keeps the settings it has.
  void LeaveChannel() { m_followsChannel = false; }
  bool FollowsChannel() const { return m_followsChannel; }
  // Silent at once.
  void Stop() { m_active = false; }

  bool IsActive() const { return m_active; }
  bool IsReleased() const { return m_envelope.IsReleased(); }
  uint8_t GetChannel() const { return m_channel; }
  uint8_t GetKey() const { return m_key; }
  uint64_t GetOrder() const { return m_order; }
  // Held by the sustain pedal after its note off.
  bool IsHeldByPedal() const { return m_heldByPedal; }
  void SetHeldByPedal(bool held) { m_heldByPedal = held; }
  // How loud it is: the gains of both sides times the envelope, or times full scale while the
  // envelope still rises towards it.
  float GetLoudness() const;

  // Takes pitch (bend, modulation), volume, expression and pan from the channel.
  void UpdateControls(const MidiChannelState& channel);
  // Adds the next frames to the stereo mix (interleaved floats), the pitch following the LFOs
  // at the modulation wheel's setting every kLfoFrames of the voice's age; the voice ends when
  // its envelope or a wave that does not loop ends.
  void Render(float* mix, uint32_t frames);

  static constexpr uint32_t kLfoFrames = 64;

private:
  bool Loops() const;
  // Whether the LFOs move the pitch at the modulation wheel's setting.
  bool LfosMove() const;
  // The pitch's offset in cents from the LFOs at the voice's age.
  float LfoCents() const;
  void SetPitch(float cents);
  // Render without following the LFOs.
  void RenderFrames(float* mix, uint32_t frames);

  bool m_active = false;
  const DlsRegion* m_region = nullptr;
  const int16_t* m_samples = nullptr;
  uint32_t m_sampleCount = 0;
  double m_waveRatio = 1;  // wave rate / output rate
  int32_t m_outputRate = 48000;
  uint8_t m_channel = 0;
  uint8_t m_key = 0;
  uint64_t m_order = 0;
  bool m_heldByPedal = false;
  bool m_followsChannel = true;
  // The modulation wheel's setting from the channel.
  uint8_t m_modulation = 0;
  // In samples of the wave, 32.32 fixed point, and its advance per output frame.
  uint64_t m_position = 0;
  uint64_t m_step = 0;
  // Frames rendered since the start, which the LFOs follow.
  uint64_t m_age = 0;
  // The pitch in cents away from the wave's own, before the LFOs.
  float m_baseCents = 0;
  float m_noteGain = 0;
  float m_gainLeft = 0;
  float m_gainRight = 0;
  VolumeEnvelope m_envelope;
};
