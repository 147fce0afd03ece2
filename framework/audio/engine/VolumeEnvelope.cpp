/*
 * Runs one voice's volume envelope frame by frame. Start scales the articulation's times by key
 * and velocity and passes at once through stages without time. The voice then asks FramesInStage
 * how long the current recurrence holds, which is linear for attack and fade and multiplicative
 * for falls. It renders those frames and reports back through Ran. Release and FadeOut cut in from
 * the current gain, and a FadeOutAfter deadline counts down in Ran alongside the stage's frames.
 */
#include "audio/engine/VolumeEnvelope.h"

#include <algorithm>
#include <cmath>

namespace {

// The gain of the envelope's floor, -96 dB.
const float kSilenceGain = std::pow(10.0f, -VolumeEnvelope::kSilenceDb / 20);
// Also the sustain stage's length; FramesOf caps timed stages one below it, so only sustain runs
// kEndless.
constexpr uint32_t kEndless = UINT32_MAX;

// Rounds to the nearest frame: 0.005 s at 48000 Hz gives 240.
uint32_t FramesOf(float seconds, int32_t rate) {
  return static_cast<uint32_t>(
      std::min<double>(std::lround(static_cast<double>(seconds) * rate), kEndless - 1));
}

// The time in seconds scaled by time cents.
float Scaled(float seconds, float timecents) { return seconds * std::exp2(timecents / 1200); }

}  // namespace

void VolumeEnvelope::Start(const DlsArticulation& articulation, uint8_t key, uint8_t velocity,
                           int32_t outputRate) {
  m_rate = outputRate;
  m_delaySeconds = articulation.delaySeconds;
  m_attackSeconds =
      Scaled(articulation.attackSeconds, articulation.velocityToAttackTimecents * velocity / 128);
  // Every 1200 time cents doubles a time, scaled by key/128: key 64 with 1200 hold time cents
  // lengthens the hold by 2^0.5.
  m_holdSeconds = Scaled(articulation.holdSeconds, articulation.keyToHoldTimecents * key / 128);
  m_decaySeconds = Scaled(articulation.decaySeconds, articulation.keyToDecayTimecents * key / 128);
  // Level 0.5 gives -48 dB, about 0.004; level 0 gives 0, which Enter(kSustain) treats as
  // finished.
  m_sustainGain =
      articulation.sustainLevel > 0 ? std::pow(10.0f, -kSilenceDb * (1 - articulation.sustainLevel) / 20) : 0;
  m_releaseSeconds = articulation.releaseSeconds;
  m_gain = 0;
  m_framesBeforeFade = kNoDeadline;
  Enter(Stage::kDelay);
  // Stages without time pass at once, so that a note released on its first frame releases from
  // the level it starts at.
  FramesInStage();
}

void VolumeEnvelope::Release() {
  // A second note off, or one during a fade, leaves the running fall alone.
  if (m_stage >= Stage::kRelease) {
    return;
  }
  EnterFall(Stage::kRelease, m_releaseSeconds, kSilenceGain);
  // The fall's first frame is its steepest; the fade drops by an even share of the gain.
  const bool steeperThanFade =
      m_framesLeft > 0 ? (1 - m_factor) * FadeFrames(m_rate) > 1 : m_gain > kSilenceGain;
  // At 48000 Hz a 0.001 s release falls 2 dB a frame (factor about 0.794); 0.206 times 240 fade
  // frames exceeds 1, so it fades.
  if (steeperThanFade) {
    FadeOut();
  }
}

void VolumeEnvelope::FadeOut() {
  if (m_stage == Stage::kFinished) {
    return;
  }
  m_stage = Stage::kFadeOut;
  m_framesBeforeFade = kNoDeadline;
  m_framesLeft = FadeFrames(m_rate);
  m_factor = 1;
  // FadeFrames is at least 1, so the division is defined.
  m_step = -m_gain / m_framesLeft;
}

void VolumeEnvelope::FadeOutAfter(uint32_t frames) {
  if (m_stage < Stage::kFadeOut) {
    m_framesBeforeFade = std::min(m_framesBeforeFade, frames);
  }
}

uint32_t VolumeEnvelope::FadeFrames(int32_t rate) {
  return std::max<uint32_t>(1, FramesOf(kFadeSeconds, rate));
}

uint32_t VolumeEnvelope::FramesInStage() {
  // An exhausted sustain restarts with kEndless frames; release and fade end in kFinished, which
  // stops the loop.
  while (m_framesLeft == 0 && m_stage != Stage::kFinished) {
    switch (m_stage) {
      case Stage::kDelay: Enter(Stage::kAttack); break;
      case Stage::kAttack: Enter(Stage::kHold); break;
      case Stage::kHold: Enter(Stage::kDecay); break;
      case Stage::kDecay: Enter(Stage::kSustain); break;
      case Stage::kSustain: Enter(Stage::kSustain); break;
      case Stage::kRelease:
      case Stage::kFadeOut:
      case Stage::kFinished: Enter(Stage::kFinished); break;
    }
  }
  if (m_framesBeforeFade == 0) {
    FadeOut();
  }
  return std::min(m_framesLeft, m_framesBeforeFade);
}

void VolumeEnvelope::Ran(uint32_t frames, float gain) {
  // Saturating, so overrunning a stage leaves 0; kNoDeadline stays the sentinel.
  m_framesLeft -= std::min(frames, m_framesLeft);
  if (m_framesBeforeFade != kNoDeadline) {
    m_framesBeforeFade -= std::min(frames, m_framesBeforeFade);
  }
  m_gain = gain;
}

void VolumeEnvelope::Enter(Stage stage) {
  m_stage = stage;
  m_factor = 1;
  m_step = 0;
  switch (stage) {
    case Stage::kDelay:
      m_gain = 0;
      m_framesLeft = FramesOf(m_delaySeconds, m_rate);
      break;
    case Stage::kAttack:
      m_framesLeft = FramesOf(m_attackSeconds, m_rate);
      // Rises linearly from the delay's 0; a zero-length attack leaves step 0 and hold sets 1.
      m_step = m_framesLeft > 0 ? 1.0f / m_framesLeft : 0;
      break;
    case Stage::kHold:
      m_gain = 1;
      m_framesLeft = FramesOf(m_holdSeconds, m_rate);
      break;
    case Stage::kDecay:
      // The floor is at least the silence gain, so a zero sustain still falls in finitely many
      // frames.
      EnterFall(Stage::kDecay, m_decaySeconds, std::max(m_sustainGain, kSilenceGain));
      break;
    case Stage::kSustain:
      m_gain = m_sustainGain;
      if (m_sustainGain < kSilenceGain) {
        Enter(Stage::kFinished);
      } else {
        m_framesLeft = kEndless;
      }
      break;
    case Stage::kRelease: EnterFall(Stage::kRelease, m_releaseSeconds, kSilenceGain); break;
    case Stage::kFadeOut: FadeOut(); break;
    case Stage::kFinished:
      m_gain = 0;
      m_framesLeft = 0;
      break;
  }
}

void VolumeEnvelope::EnterFall(Stage stage, float seconds, float floorGain) {
  m_stage = stage;
  m_factor = 1;
  m_step = 0;
  m_framesLeft = 0;
  const double frames = static_cast<double>(seconds) * m_rate;
  // With framesLeft 0 the next FramesInStage moves on at once.
  if (m_gain <= floorGain || frames < 1) {
    return;
  }
  // seconds times a full 96 dB fall: 1 s at 48000 Hz is 0.002 dB a frame, so gain 1 to -48 dB
  // takes 24000 frames.
  const double dbPerFrame = kSilenceDb / frames;
  m_factor = static_cast<float>(std::pow(10.0, -dbPerFrame / 20));
  const double framesToFloor = std::ceil(20 * std::log10(m_gain / floorGain) / dbPerFrame);
  m_framesLeft = static_cast<uint32_t>(std::min<double>(framesToFloor, kEndless - 1));
}
