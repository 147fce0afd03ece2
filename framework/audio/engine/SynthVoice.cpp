#include "audio/engine/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFixedOne = 4294967296.0;
constexpr uint64_t kFractionMask = 0xFFFFFFFF;
// The interpolation weighs the two samples by the top 15 bits of the fraction, in integers, so
// that the product of a sample difference and the weight fits 32 bits.
constexpr int kWeightBits = 15;

// The sample between first and next at the position's fraction of the way.
float Interpolate(int32_t first, int32_t next, uint64_t position) {
  const int32_t weight = static_cast<int32_t>((position & kFractionMask) >> (32 - kWeightBits));
  return static_cast<float>(first + (((next - first) * weight) >> kWeightBits));
}
// A voice plays its wave at most this many times faster than the output rate.
constexpr double kMaxStepRatio = 256;
constexpr float kPi = 3.14159265358979f;
constexpr float kMaxMidiValue = 127;

// The gain in decibels of a note's velocity: concave curves follow 40 log10(velocity / 127),
// scaled so that velocity 0 lands on the softest gain; linear ones rise evenly in decibels.
float VelocityGainDb(const DlsArticulation& articulation, uint8_t velocity) {
  const float share = velocity / kMaxMidiValue;
  if (!articulation.velocityConcave) {
    return articulation.velocityGainDb * (1 - share);
  }
  const float concave = share > 0 ? std::min(1.0f, -40.0f / 96.0f * std::log10(share)) : 1.0f;
  return articulation.velocityGainDb * concave;
}

// Adds span frames of interpolated samples to the mix while the gain follows its recurrence.
// Each frame's sample and the next one lie in the wave.
void RenderSpan(const int16_t* samples, uint64_t& position, uint64_t step, uint32_t span, float* mix,
                float& gain, float factor, float gainStep, float left, float right) {
  uint64_t at = position;
  float g = gain;
  for (uint32_t j = 0; j < span; ++j) {
    const int16_t* frame = samples + (at >> 32);
    const float value = Interpolate(frame[0], frame[1], at) * g;
    mix[2 * j] += value * left;
    mix[2 * j + 1] += value * right;
    g = g * factor + gainStep;
    at += step;
  }
  position = at;
  gain = g;
}

// RenderSpan at a steady gain (hold and sustain). The interpolation runs apart from the mixing,
// a block at a time, so that the mixing into both sides vectorises.
void RenderSteadySpan(const int16_t* samples, uint64_t& position, uint64_t step, uint32_t span, float* mix,
                      float left, float right) {
  constexpr uint32_t kBlockFrames = 128;
  float values[kBlockFrames];
  uint64_t at = position;
  for (uint32_t done = 0; done < span;) {
    const uint32_t count = std::min(span - done, kBlockFrames);
    for (uint32_t j = 0; j < count; ++j) {
      const int16_t* frame = samples + (at >> 32);
      values[j] = Interpolate(frame[0], frame[1], at);
      at += step;
    }
    float* out = mix + 2 * done;
    for (uint32_t j = 0; j < count; ++j) {
      out[2 * j] += values[j] * left;
      out[2 * j + 1] += values[j] * right;
    }
    done += count;
  }
  position = at;
}

}  // namespace

void SynthVoice::Start(const DlsRegion& region, const DlsWave& wave, uint8_t channel, uint8_t key,
                       uint8_t velocity, int32_t outputRate, uint64_t order) {
  m_active = true;
  m_region = &region;
  m_samples = wave.samples.data();
  m_sampleCount = static_cast<uint32_t>(wave.samples.size());
  m_waveRatio = static_cast<double>(wave.sampleRate) / outputRate;
  m_outputRate = outputRate;
  m_channel = channel;
  m_key = key;
  m_order = order;
  m_heldByPedal = false;
  m_followsChannel = true;
  m_position = 0;
  m_age = 0;
  const float velocityDb = VelocityGainDb(region.articulation, velocity);
  m_noteGain = kMasterGain * region.sample.gain * std::pow(10.0f, velocityDb / 20);
  m_envelope.Start(region.articulation, key, velocity, outputRate);
}

void SynthVoice::Release() {
  m_heldByPedal = false;
  m_envelope.Release();
}

void SynthVoice::FadeOut() {
  m_heldByPedal = false;
  m_envelope.FadeOut();
}

bool SynthVoice::Loops() const {
  const DlsSampleInfo& sample = m_region->sample;
  return sample.loops && !(sample.loopEndsOnRelease && m_envelope.IsReleased());
}

float SynthVoice::LfoCents() const {
  // In double, and the cycles counted off, so that notes held for hours keep an even vibrato.
  const double seconds = static_cast<double>(m_age) / m_outputRate;
  float cents = 0;
  for (const DlsArticulation::Lfo* lfo :
       {&m_region->articulation.modulation, &m_region->articulation.vibrato}) {
    const float depth = lfo->pitchCents + lfo->modWheelPitchCents * m_modulation / kMaxMidiValue;
    if (depth != 0 && seconds >= lfo->delaySeconds) {
      const double cycles = std::fmod(lfo->frequencyHz * (seconds - lfo->delaySeconds), 1.0);
      cents += depth * std::sin(2 * kPi * static_cast<float>(cycles));
    }
  }
  return cents;
}

float SynthVoice::GetLoudness() const {
  return (m_envelope.IsRising() ? 1.0f : m_envelope.Gain()) * (m_gainLeft + m_gainRight);
}

void SynthVoice::SetPitch(float cents) {
  const double ratio = std::min(std::exp2(cents / 1200.0) * m_waveRatio, kMaxStepRatio);
  m_step = std::max<uint64_t>(1, static_cast<uint64_t>(ratio * kFixedOne));
}

bool SynthVoice::LfosMove() const {
  const DlsArticulation& articulation = m_region->articulation;
  return articulation.modulation.pitchCents != 0 || articulation.vibrato.pitchCents != 0 ||
         (m_modulation != 0 &&
          (articulation.modulation.modWheelPitchCents != 0 || articulation.vibrato.modWheelPitchCents != 0));
}

void SynthVoice::UpdateControls(const MidiChannelState& channel) {
  const DlsArticulation& articulation = m_region->articulation;
  m_baseCents = (m_key - m_region->sample.unityNote) * articulation.centsPerKey +
                m_region->sample.fineTuneCents + channel.bend * channel.bendRangeCents / 8192.0f;
  m_modulation = channel.modulation;
  SetPitch(m_baseCents + LfoCents());

  const float volume = channel.volume / kMaxMidiValue;
  const float expression = channel.expression / kMaxMidiValue;
  const float pan = std::clamp((channel.pan - 64) / 63.0f + articulation.pan, -1.0f, 1.0f);
  const float angle = (pan + 1) * kPi / 4;
  const float gain = m_noteGain * volume * volume * expression * expression;
  // Equal power: both sides at cos 45 degrees in the centre.
  m_gainLeft = pan <= -1 ? gain : pan >= 1 ? 0 : gain * std::cos(angle);
  m_gainRight = pan >= 1 ? gain : pan <= -1 ? 0 : gain * std::sin(angle);
}

void SynthVoice::Render(float* mix, uint32_t frames) {
  if (!LfosMove()) {
    RenderFrames(mix, frames);
    return;
  }
  uint32_t done = 0;
  while (done < frames && m_active) {
    if (m_age % kLfoFrames == 0) {
      SetPitch(m_baseCents + LfoCents());
    }
    const uint32_t span = std::min(frames - done, kLfoFrames - static_cast<uint32_t>(m_age % kLfoFrames));
    RenderFrames(mix + 2 * done, span);
    done += span;
  }
}

void SynthVoice::RenderFrames(float* mix, uint32_t frames) {
  const DlsSampleInfo& sample = m_region->sample;
  const uint64_t loopStart = static_cast<uint64_t>(sample.loopStart) << 32;
  const uint64_t loopLength = static_cast<uint64_t>(sample.loopLength) << 32;
  uint32_t done = 0;
  while (done < frames) {
    const uint32_t stageFrames = m_envelope.FramesInStage();
    if (m_envelope.IsFinished()) {
      m_active = false;
      break;
    }
    const bool loops = Loops();
    const uint32_t end = loops ? sample.loopStart + sample.loopLength : m_sampleCount;
    const uint32_t index = static_cast<uint32_t>(m_position >> 32);
    if (index >= end) {
      if (!loops) {
        m_active = false;
        break;
      }
      m_position = loopStart + (m_position - loopStart) % loopLength;
      continue;
    }
    float gain = m_envelope.Gain();
    uint32_t span = std::min(frames - done, stageFrames);
    if (index + 1 < end) {
      // The frames whose position stays before the last sample, so that both samples of the
      // interpolation lie in the wave.
      const uint64_t reach = static_cast<uint64_t>(end - 1) << 32;
      span = static_cast<uint32_t>(std::min<uint64_t>(span, (reach - m_position + m_step - 1) / m_step));
      if (m_envelope.Factor() == 1 && m_envelope.Step() == 0) {
        RenderSteadySpan(m_samples, m_position, m_step, span, mix + 2 * done, gain * m_gainLeft,
                         gain * m_gainRight);
      } else {
        RenderSpan(m_samples, m_position, m_step, span, mix + 2 * done, gain, m_envelope.Factor(),
                   m_envelope.Step(), m_gainLeft, m_gainRight);
      }
    } else {
      // The last sample before the end leads to the loop's start, or to silence.
      span = 1;
      const int32_t next = loops ? m_samples[sample.loopStart] : 0;
      const float value = Interpolate(m_samples[index], next, m_position) * gain;
      mix[2 * done] += value * m_gainLeft;
      mix[2 * done + 1] += value * m_gainRight;
      gain = gain * m_envelope.Factor() + m_envelope.Step();
      m_position += m_step;
    }
    m_envelope.Ran(span, gain);
    done += span;
  }
  m_age += done;
}
