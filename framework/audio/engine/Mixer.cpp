/*
 * Mixes a pool of channel slots, each playing a Sound from a 32.32 fixed-point frame position,
 * into 16-bit output. Play takes a free slot or frees an old one and bumps the slot's generation;
 * every setter goes through WithChannel and Find, which turn stale handles away. Mix clears a
 * stereo float buffer and handles each unpaused channel: its seek fade-out is added first, then
 * MixChannel. MixChannel splits the work into spans over contiguous source frames and runs AddSpan
 * on each. Channels that end are freed, and the float mix is clamped to stereo or averaged mono.
 * Looping happens inside MixChannel through LoopAgain, which rewinds the position and informs the
 * sound.
 */
#include "audio/engine/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/engine/Sound.h"

namespace {

// 2^32, to turn a frequency ratio into a 32.32 step.
constexpr double kFixedOne = 4294967296.0;
// The step of a channel at the output's rate: one frame per frame.
constexpr uint64_t kFixedStep = uint64_t(1) << 32;
// The low 32 bits of a position are the fraction of a frame. kFractionScale maps them to [0, 1).
constexpr uint64_t kFractionMask = 0xFFFFFFFF;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

uint64_t StepFor(double frequencyRatio) {
  // The step is at least 1, so a position always advances and MixChannel never divides by 0. A
  // 22050 Hz sound at 44100 output gives ratio 0.5 and step 0x80000000.
  const double ratio = std::min(frequencyRatio, static_cast<double>(Mixer::kMaxFrequencyRatio));
  return std::max<uint64_t>(1, static_cast<uint64_t>(ratio * kFixedOne));
}

// The gains of a channel while it mixes, and their change per output frame.
struct SpanGains {
  float left;
  float right;
  float deltaLeft;
  float deltaRight;
};

// Adds span output frames of the source, starting offset (32.32) into its first frame, to the
// stereo mix; the gains move by their deltas each frame. With hold, the source's one frame is
// not interpolated towards a next one.
template <int kChannels>
void MixSpan(const int16_t* source, bool hold, uint64_t offset, uint64_t step, uint32_t span, float* mix,
             SpanGains& gains) {
  // How far the next frame's samples lie. With hold it is 0, so interpolation reads the frame
  // itself and nothing past the last available frame.
  const size_t next = hold ? 0 : kChannels;
  // Locals, which the stores into the mix cannot alias.
  float gainLeft = gains.left;
  float gainRight = gains.right;
  for (uint32_t j = 0; j < span; ++j) {
    // Offset 1.25 reads frame 1 at fraction 0.25, giving f1 + (f2 - f1) * 0.25.
    const int16_t* frame = source + (offset >> 32) * kChannels;
    const float fraction = static_cast<float>(offset & kFractionMask) * kFractionScale;
    const float left = frame[0] + (frame[next] - frame[0]) * fraction;
    float right = left;
    // A mono source is copied to both sides.
    if (kChannels == 2) {
      right = frame[1] + (frame[next + 1] - frame[1]) * fraction;
    }
    mix[2 * j] += left * gainLeft;
    mix[2 * j + 1] += right * gainRight;
    // The gains move after each frame, so a span ends them span * delta further on.
    gainLeft += gains.deltaLeft;
    gainRight += gains.deltaRight;
    offset += step;
  }
  gains.left = gainLeft;
  gains.right = gainRight;
}

// MixSpan at steady gains for a channel at the output's own rate on a whole frame: no
// interpolation, and a loop the compiler vectorises.
template <int kChannels>
void MixSpanInPlace(const int16_t* source, uint32_t span, float* mix, float gainLeft, float gainRight) {
  for (uint32_t j = 0; j < span; ++j) {
    const float left = source[j * kChannels];
    const float right = kChannels == 2 ? source[j * kChannels + 1] : left;
    mix[2 * j] += left * gainLeft;
    mix[2 * j + 1] += right * gainRight;
  }
}

// One span of a source of one or two channels, by the quickest loop that serves it.
void AddSpan(int32_t channels, const int16_t* source, bool hold, uint64_t offset, uint64_t step,
             uint32_t span, float* mix, SpanGains& gains) {
  // The fast path is taken only when output frame j is exactly source frame j at fixed gains: step
  // 1.0, no fraction and no ramp.
  const bool inPlace = step == kFixedStep && offset == 0 && gains.deltaLeft == 0 && gains.deltaRight == 0;
  if (channels == 2) {
    if (inPlace) {
      MixSpanInPlace<2>(source, span, mix, gains.left, gains.right);
    } else {
      MixSpan<2>(source, hold, offset, step, span, mix, gains);
    }
  } else if (inPlace) {
    MixSpanInPlace<1>(source, span, mix, gains.left, gains.right);
  } else {
    MixSpan<1>(source, hold, offset, step, span, mix, gains);
  }
}

// Centre keeps both sides at full volume, and panning only lowers the far side: pan 0.5 at volume
// 1 gives left 0.5, right 1.
float TargetLeft(float volume, float pan) { return volume * std::min(1.0f, 1.0f - pan); }
float TargetRight(float volume, float pan) { return volume * std::min(1.0f, 1.0f + pan); }

// Clamped before the cast, so loud mixes saturate instead of wrapping. The cast truncates towards
// zero.
int16_t ToSample(float value) { return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f)); }

}  // namespace

void Mixer::Reset(int32_t channelCount, int32_t outputRate) {
  // Generations stay, so that no handle from before names a channel of after.
  for (Channel& channel : m_channels) {
    Free(channel);
  }
  m_channels.resize(static_cast<size_t>(channelCount));
  m_outputRate = outputRate;
}

size_t Mixer::GetMemoryBytes() const {
  // Counts reserved capacity: the channel array, the mix buffer and every channel's seek-fade
  // buffer.
  size_t bytes = m_channels.capacity() * sizeof(Channel) + m_mix.capacity() * sizeof(float);
  for (const Channel& channel : m_channels) {
    bytes += channel.fadingOut.capacity() * sizeof(float);
  }
  return bytes;
}

void Mixer::Play(Sound* sound, bool paused, ChannelHandle& handle) {
  if (sound->IsStream()) {
    // Runs before a slot is chosen, so the stream's old slot may be the one reused.
    StopSound(sound);
  }
  Channel& channel = ChannelForNewSound();
  // The generation skips 0 when it wraps.
  const uint32_t generation = channel.generation + 1 == 0 ? 1 : channel.generation + 1;
  // Clears every other field, the fade-out buffer and ramp among them.
  channel = Channel();
  channel.generation = generation;
  channel.sound = sound;
  channel.startOrder = ++m_startCount;
  // Example: a 22050 Hz sound at 44100 output steps half a frame per output frame.
  channel.step = StepFor(static_cast<double>(sound->GetSampleRate()) / m_outputRate);
  channel.paused = paused;
  // Ramping is off on a new channel, so the gains are set at once: volume 1, centre gives 1 and 1.
  RetargetGains(channel);
  handle.slot = static_cast<uint32_t>(&channel - m_channels.data());
  handle.generation = generation;
}

// Example: in a full pool where slot 0 loops endlessly and is oldest, slot 1 is taken if it is the
// oldest of the rest.
Mixer::Channel& Mixer::ChannelForNewSound() {
  Channel* oldest = nullptr;
  Channel* oldestEnding = nullptr;
  for (Channel& channel : m_channels) {
    if (channel.sound == nullptr) {
      return channel;
    }
    if (oldest == nullptr || channel.startOrder < oldest->startOrder) {
      oldest = &channel;
    }
    const bool endless = channel.loopCount == -1 && channel.sound->Loops();
    if (!endless && (oldestEnding == nullptr || channel.startOrder < oldestEnding->startOrder)) {
      oldestEnding = &channel;
    }
  }
  Channel& taken = oldestEnding != nullptr ? *oldestEnding : *oldest;
  Free(taken);
  return taken;
}

void Mixer::Free(Channel& channel) { channel.sound = nullptr; }

void Mixer::StopSound(const Sound* sound) {
  for (Channel& channel : m_channels) {
    if (channel.sound == sound) {
      Free(channel);
    }
  }
}

Mixer::Channel* Mixer::Find(ChannelHandle handle) {
  return const_cast<Channel*>(static_cast<const Mixer*>(this)->Find(handle));
}

const Mixer::Channel* Mixer::Find(ChannelHandle handle) const {
  // A handle matches only a slot in range, still playing and of the same generation. After Reset
  // shrinks the pool, an out-of-range slot also fails.
  if (handle.IsNone() || handle.slot >= m_channels.size()) {
    return nullptr;
  }
  const Channel& channel = m_channels[handle.slot];
  return channel.sound != nullptr && channel.generation == handle.generation ? &channel : nullptr;
}

AudioResult Mixer::Stop(ChannelHandle handle) {
  return WithChannel(handle, [this](Channel& channel) {
    Free(channel);
    return AudioResult::kOk;
  });
}

AudioResult Mixer::IsPlaying(ChannelHandle handle, bool& playing) const {
  playing = Find(handle) != nullptr;
  return playing ? AudioResult::kOk : AudioResult::kInvalidHandle;
}

AudioResult Mixer::SetVolume(ChannelHandle handle, float volume) {
  return WithChannel(handle, [this, volume](Channel& channel) {
    // Infinities and NaN are refused. Negatives become 0.
    if (!std::isfinite(volume)) {
      return AudioResult::kInvalidParam;
    }
    channel.volume = std::max(volume, 0.0f);
    RetargetGains(channel);
    return AudioResult::kOk;
  });
}

AudioResult Mixer::SetPan(ChannelHandle handle, float pan) {
  return WithChannel(handle, [this, pan](Channel& channel) {
    // Only NaN is refused. Infinities clamp to -1 or 1.
    if (std::isnan(pan)) {
      return AudioResult::kInvalidParam;
    }
    channel.pan = std::clamp(pan, -1.0f, 1.0f);
    RetargetGains(channel);
    return AudioResult::kOk;
  });
}

AudioResult Mixer::SetFrequency(ChannelHandle handle, float hertz) {
  return WithChannel(handle, [this, hertz](Channel& channel) {
    // The negated comparison also refuses NaN.
    if (!(hertz > 0) || !std::isfinite(hertz)) {
      return AudioResult::kInvalidParam;
    }
    channel.step = StepFor(static_cast<double>(hertz) / m_outputRate);
    return AudioResult::kOk;
  });
}

AudioResult Mixer::SetPaused(ChannelHandle handle, bool paused) {
  return WithChannel(handle, [paused](Channel& channel) {
    channel.paused = paused;
    return AudioResult::kOk;
  });
}

AudioResult Mixer::SetLoopCount(ChannelHandle handle, int32_t loopCount) {
  return WithChannel(handle, [loopCount](Channel& channel) {
    if (loopCount < -1) {
      return AudioResult::kInvalidParam;
    }
    channel.loopCount = loopCount;
    return AudioResult::kOk;
  });
}

AudioResult Mixer::SetPositionMs(ChannelHandle handle, uint32_t milliseconds) {
  return WithChannel(handle, [this, milliseconds](Channel& channel) {
    Sound& sound = *channel.sound;
    // Computed in 64 bits: 1500 ms at 44100 Hz is frame 66150.
    const uint64_t frame = static_cast<uint64_t>(milliseconds) * sound.GetSampleRate() / 1000;
    if (frame >= sound.GetLengthFrames()) {
      return AudioResult::kInvalidPosition;
    }
    // Only sounds with a seek fade are told to seek and fade. Others just move the position below.
    if (sound.GetSeekFadeFrames() > 0) {
      // There is nothing to fade when the channel was not heard in the last mix.
      if (channel.sounding && !channel.paused) {
        FadeOutWhatPlays(channel);
      }
      // Not from the stream's window, which would play on what the fade lets go.
      sound.Seek(static_cast<uint32_t>(frame));
    }
    // Lands on a whole frame with no fraction.
    channel.position = frame << 32;
    return AudioResult::kOk;
  });
}

AudioResult Mixer::GetPositionMs(ChannelHandle handle, uint32_t& milliseconds) const {
  const Channel* channel = Find(handle);
  if (channel == nullptr) {
    milliseconds = 0;
    return AudioResult::kInvalidHandle;
  }
  // Truncates: frame 66160 at 44100 Hz reads as 1500 ms.
  milliseconds = static_cast<uint32_t>((channel->position >> 32) * 1000 / channel->sound->GetSampleRate());
  return AudioResult::kOk;
}

AudioResult Mixer::SetVolumeRamp(ChannelHandle handle, bool ramp) {
  return WithChannel(handle, [this, ramp](Channel& channel) {
    channel.volumeRamp = ramp;
    // Turning ramping off snaps the gains to their targets. Turning it on leaves them to glide at
    // the next change.
    if (!ramp) {
      RetargetGains(channel);
    }
    return AudioResult::kOk;
  });
}

void Mixer::RetargetGains(Channel& channel) {
  // The current gains stay. MixChannel glides them to the targets, and each new change restarts
  // the ramp from where they are.
  if (channel.volumeRamp) {
    channel.rampFramesLeft = kRampFrames;
    return;
  }
  channel.gainLeft = TargetLeft(channel.volume, channel.pan);
  channel.gainRight = TargetRight(channel.volume, channel.pan);
  channel.rampFramesLeft = 0;
}

void Mixer::Mix(int16_t* out, uint32_t frames, int32_t outputChannels) {
  // Also zeroes the mix. The buffer keeps its capacity between calls.
  m_mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (Channel& channel : m_channels) {
    if (channel.sound == nullptr) {
      continue;
    }
    // Read by SetPositionMs to decide whether a seek must fade out what plays.
    channel.sounding = !channel.paused;
    if (channel.paused) {
      continue;
    }
    // Paused channels skip this too, so their fade-out waits with them.
    AddFadingOut(channel, m_mix.data(), frames);
    if (!MixChannel(channel, m_mix.data(), frames)) {
      Free(channel);
    }
  }
  if (outputChannels == 2) {
    for (size_t i = 0; i < m_mix.size(); ++i) {
      out[i] = ToSample(m_mix[i]);
    }
  } else {
    for (uint32_t i = 0; i < frames; ++i) {
      out[i] = ToSample((m_mix[2 * i] + m_mix[2 * i + 1]) * 0.5f);
    }
  }
}

bool Mixer::MixChannel(Channel& channel, float* mix, uint32_t frames) {
  Sound& sound = *channel.sound;
  const uint32_t length = sound.GetLengthFrames();
  uint32_t done = 0;
  while (done < frames) {
    const uint32_t index = static_cast<uint32_t>(channel.position >> 32);
    // A channel that plays the sound again turns at its length; one that plays it for the last
    // time goes on into a stream's tail.
    uint32_t available = 0;
    const int16_t* source = nullptr;
    // A last pass may read past the length into a stream's tail. A looping pass stops at the
    // length.
    if (!WillLoop(channel)) {
      source = sound.FramesFrom(index, available);
    } else if (index < length) {
      source = sound.FramesFrom(index, available);
      available = std::min(available, length - index);
    }
    if (available == 0) {
      // The position may overshoot the length by a fraction or more, so the rewind is by at most
      // the length.
      if (!LoopAgain(channel, std::min(index, length))) {
        return false;
      }
      continue;
    }
    // Every frame but the last one there is interpolated towards the next.
    const bool hold = available == 1;
    const uint64_t offset = channel.position & kFractionMask;
    // The farthest the offset may go while both the frame and its next one lie in what is
    // available, or one whole frame when holding.
    const uint64_t reach = hold ? (uint64_t(1) << 32) : (static_cast<uint64_t>(available - 1) << 32);
    // Rounds up, counting the frames whose position lies below reach. With 4 frames available,
    // offset 0 and step 1.5, reach is 3.0 and span is 2 (positions 0 and 1.5).
    uint64_t span = (reach - offset + channel.step - 1) / channel.step;
    span = std::min<uint64_t>(span, frames - done);
    SpanGains gains = {channel.gainLeft, channel.gainRight, 0, 0};
    if (channel.rampFramesLeft > 0) {
      // The span stops at the ramp's end, so the per-frame deltas take the gains to the targets
      // within it.
      span = std::min<uint64_t>(span, channel.rampFramesLeft);
      gains.deltaLeft = (TargetLeft(channel.volume, channel.pan) - gains.left) / channel.rampFramesLeft;
      gains.deltaRight = (TargetRight(channel.volume, channel.pan) - gains.right) / channel.rampFramesLeft;
    }
    const uint32_t count = static_cast<uint32_t>(span);
    AddSpan(sound.GetChannels(), source, hold, offset, channel.step, count, mix + 2 * done, gains);
    channel.gainLeft = gains.left;
    channel.gainRight = gains.right;
    if (channel.rampFramesLeft > 0) {
      channel.rampFramesLeft -= count;
      if (channel.rampFramesLeft == 0) {
        // The gains land exactly on the targets.
        channel.gainLeft = TargetLeft(channel.volume, channel.pan);
        channel.gainRight = TargetRight(channel.volume, channel.pan);
      }
    }
    channel.position += span * channel.step;
    done += count;
  }
  return true;
}

void Mixer::FadeOutWhatPlays(Channel& channel) {
  const Sound& sound = *channel.sound;
  // Seek fade frames converted from the sound's rate to the output rate, at least 1: 441 frames at
  // 44100 Hz become 480 at 48000.
  const uint32_t frames = static_cast<uint32_t>(std::max<uint64_t>(
      1, static_cast<uint64_t>(sound.GetSeekFadeFrames()) * m_outputRate / sound.GetSampleRate()));
  std::vector<float> fading(static_cast<size_t>(frames) * 2, 0.0f);
  // A copy plays on, to its end rather than turning, which would move the stream to a new pass.
  Channel ahead = channel;
  ahead.loopCount = 0;
  // The copy carries any unfinished earlier fade, so it is folded into the new one.
  AddFadingOut(ahead, fading.data(), frames);
  // If the sound ends within the fade, the rest of the buffer stays zero.
  MixChannel(ahead, fading.data(), frames);
  // Falling evenly, as a voice that stops fades.
  for (uint32_t i = 0; i < frames; ++i) {
    // Falls linearly: with 4 frames the gains are 1, 0.75, 0.5 and 0.25.
    const float gain = static_cast<float>(frames - i) / frames;
    fading[2 * i] *= gain;
    fading[2 * i + 1] *= gain;
  }
  // Replaces any earlier fade buffer.
  channel.fadingOut = std::move(fading);
  channel.fadingOutDone = 0;
}

void Mixer::AddFadingOut(Channel& channel, float* mix, uint32_t frames) {
  // An empty or finished buffer leaves 0, and nothing is added.
  const size_t left = channel.fadingOut.size() / 2 - channel.fadingOutDone;
  const uint32_t count = static_cast<uint32_t>(std::min<size_t>(frames, left));
  const float* fading = channel.fadingOut.data() + 2 * static_cast<size_t>(channel.fadingOutDone);
  for (uint32_t i = 0; i < 2 * count; ++i) {
    mix[i] += fading[i];
  }
  channel.fadingOutDone += count;
}

bool Mixer::WillLoop(const Channel& channel) { return channel.sound->Loops() && channel.loopCount != 0; }

bool Mixer::LoopAgain(Channel& channel, uint32_t endFrame) {
  // A sound of no frames would otherwise rewind by 0 and loop forever.
  if (endFrame == 0 || !WillLoop(channel)) {
    return false;
  }
  // A count of -1 stays endless.
  if (channel.loopCount > 0) {
    --channel.loopCount;
  }
  const uint32_t reached = static_cast<uint32_t>(channel.position >> 32);
  // Subtracting keeps the overshoot: position 100.25 with end frame 100 becomes 0.25.
  channel.position -= static_cast<uint64_t>(endFrame) << 32;
  // The sound learns the frame the position reached before the rewind.
  channel.sound->LoopToStart(reached);
  return true;
}
