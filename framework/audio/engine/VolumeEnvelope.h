#pragma once

#include <cstdint>

#include "audio/engine/DlsArticulation.h"

// The volume envelope of one synthesizer voice: delay, attack, hold, decay, sustain and release
// as the articulation describes them, frame by frame. Within a stage the gain follows
// gain = gain * Factor() + Step() each frame, so that a voice can run a stage's frames in one
// tight loop and report back with Ran().
class VolumeEnvelope {
public:
  // The envelope's floor: below it a voice is silent and ends.
  static constexpr float kSilenceDb = 96;
  // A voice that stops at once fades out linearly over this time, so that it does not click; no
  // release falls faster than that fade.
  static constexpr float kFadeSeconds = 0.005f;

  // Starts a note of the key and velocity at the output rate.
  void Start(const DlsArticulation& articulation, uint8_t key, uint8_t velocity, int32_t outputRate);
  // Note off: the release begins from wherever the gain stands; a release quicker than the fade
  // fades instead.
  void Release();
  // Silent after kFadeSeconds, falling evenly from wherever the gain stands.
  void FadeOut();
  // Fades out once frames more have run, unless it falls silent before; an earlier deadline
  // stands.
  void FadeOutAfter(uint32_t frames);
  // The frames of the fade at the rate.
  static uint32_t FadeFrames(int32_t rate);
  bool IsReleased() const { return m_stage >= Stage::kRelease; }
  bool IsFinished() const { return m_stage == Stage::kFinished; }
  // In its delay or attack, on the way to full scale.
  bool IsRising() const { return m_stage <= Stage::kAttack; }

  // The frames for which the current recurrence holds (after entering the next stage when the
  // current one is used up, or the fade when its deadline has come); 0 once finished.
  uint32_t FramesInStage();
  float Gain() const { return m_gain; }
  float Factor() const { return m_factor; }
  float Step() const { return m_step; }
  // The voice ran frames of the stage, and the gain now stands at gain.
  void Ran(uint32_t frames, float gain);

private:
  static constexpr uint32_t kNoDeadline = UINT32_MAX;

  enum class Stage { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kFadeOut, kFinished };

  void Enter(Stage stage);
  // A stage that falls at the rate of 96 dB per seconds, until the gain reaches the floor gain.
  void EnterFall(Stage stage, float seconds, float floorGain);

  Stage m_stage = Stage::kFinished;
  int32_t m_rate = 48000;
  uint32_t m_framesLeft = 0;
  // Frames until FadeOutAfter's fade.
  uint32_t m_framesBeforeFade = kNoDeadline;
  float m_gain = 0;
  float m_factor = 1;
  float m_step = 0;
  // From the articulation, scaled by key and velocity.
  float m_delaySeconds = 0;
  float m_attackSeconds = 0;
  float m_holdSeconds = 0;
  float m_decaySeconds = 0;
  float m_sustainGain = 1;
  float m_releaseSeconds = 0;
};
