#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/engine/AudioResult.h"
#include "audio/engine/ChannelHandle.h"

class Sound;

// The channels of an audio system and their software mix. Each channel plays one sound at its
// own frequency (linear interpolation), volume and pan, loops as its loop count says and may be
// paused. A channel that plays a stream for the last time goes on past its length into the
// stream's tail (a song's notes dying away), where its position lies past the length. A sounding
// channel that seeks in a song fades out what it played over the song's few milliseconds of seek
// fade, under what it plays from the new position. Not locked: AudioSystem serialises every
// call.
class Mixer {
public:
  // With volume ramping on, volume and pan changes glide over this many output frames; without,
  // they take effect at once.
  static constexpr uint32_t kRampFrames = 64;
  // A channel's frequency is at most this many times the output rate.
  static constexpr float kMaxFrequencyRatio = 256;

  // Forgets every channel and sets the number of channels and the output rate.
  void Reset(int32_t channelCount, int32_t outputRate);
  size_t GetMemoryBytes() const;

  // A channel for the sound, at the sound's own rate, volume 1, centre, volume ramping off and
  // loop count -1 (endless, for sounds that loop). When every channel plays, the oldest one that
  // does not loop endlessly is taken (the oldest of all when they all do). A stream plays on one
  // channel at a time: the channel that played it stops.
  void Play(Sound* sound, bool paused, ChannelHandle& handle);
  // Stops every channel that plays the sound.
  void StopSound(const Sound* sound);

  AudioResult Stop(ChannelHandle handle);
  // kInvalidHandle, and false, for a channel that has ended.
  AudioResult IsPlaying(ChannelHandle handle, bool& playing) const;
  // A negative volume is 0; volumes above 1 amplify.
  AudioResult SetVolume(ChannelHandle handle, float volume);
  // -1 left, 0 centre (both sides at full volume), 1 right; clamped to that range.
  AudioResult SetPan(ChannelHandle handle, float pan);
  // Sample frames per second taken from the sound; more than 0.
  AudioResult SetFrequency(ChannelHandle handle, float hertz);
  AudioResult SetPaused(ChannelHandle handle, bool paused);
  // How often the sound plays again after its end: -1 endless, 0 once. Only sounds whose mode
  // loops repeat.
  AudioResult SetLoopCount(ChannelHandle handle, int32_t loopCount);
  // kInvalidPosition past the sound's end. A song seeks at once, whatever its stream holds.
  AudioResult SetPositionMs(ChannelHandle handle, uint32_t milliseconds);
  AudioResult GetPositionMs(ChannelHandle handle, uint32_t& milliseconds) const;
  AudioResult SetVolumeRamp(ChannelHandle handle, bool ramp);

  // Mixes the next frames of every playing channel into out (16-bit, outputChannels of 1 or 2,
  // interleaved) and moves the channels on; channels that reach their end are freed.
  void Mix(int16_t* out, uint32_t frames, int32_t outputChannels);

private:
  struct Channel {
    Sound* sound = nullptr;  // null while free
    uint32_t generation = 0;
    uint64_t startOrder = 0;
    // In frames of the sound, 32.32 fixed point, and its advance per output frame.
    uint64_t position = 0;
    uint64_t step = 0;
    float volume = 1;
    float pan = 0;
    bool paused = false;
    bool volumeRamp = false;
    int32_t loopCount = -1;
    // The gains applied now; with volume ramping they glide to the set volume and pan.
    float gainLeft = 0;
    float gainRight = 0;
    uint32_t rampFramesLeft = 0;
    // Mixed in the last Mix, not paused: a seek then fades out what it plays.
    bool sounding = false;
    // What it played before a seek, fading out (stereo, output frames), and the frames of it
    // mixed so far.
    std::vector<float> fadingOut;
    uint32_t fadingOutDone = 0;
  };

  Channel* Find(ChannelHandle handle);
  const Channel* Find(ChannelHandle handle) const;
  // The change's result on the handle's channel; kInvalidHandle when the handle is stale.
  template <typename Change>
  AudioResult WithChannel(ChannelHandle handle, Change change) {
    Channel* channel = Find(handle);
    return channel != nullptr ? change(*channel) : AudioResult::kInvalidHandle;
  }
  Channel& ChannelForNewSound();
  void Free(Channel& channel);
  // Applies a changed volume or pan: at once, or over kRampFrames with volume ramping.
  void RetargetGains(Channel& channel);
  // Adds the channel's next frames to the stereo mix; false when it has ended.
  bool MixChannel(Channel& channel, float* mix, uint32_t frames);
  // Keeps what the channel would play next, over its sound's seek fade, to fade out from the
  // next mix on.
  void FadeOutWhatPlays(Channel& channel);
  // Adds the next frames of the channel's fading out to the stereo mix.
  static void AddFadingOut(Channel& channel, float* mix, uint32_t frames);
  // Whether the channel plays its sound again after its end.
  static bool WillLoop(const Channel& channel);
  // Back to the start of the sound after its end; false when it does not loop again.
  bool LoopAgain(Channel& channel, uint32_t endFrame);

  std::vector<Channel> m_channels;
  int32_t m_outputRate = 48000;
  uint64_t m_startCount = 0;
  // Stereo float frames of the mix in progress.
  std::vector<float> m_mix;
};
