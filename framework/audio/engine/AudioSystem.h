#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/engine/AudioOutput.h"
#include "audio/engine/AudioResult.h"
#include "audio/engine/AudioTypes.h"
#include "audio/engine/ChannelHandle.h"
#include "audio/engine/DlsBank.h"
#include "audio/engine/Mixer.h"
#include "audio/engine/Sound.h"

// The audio engine: sounds made from files, played on channels, mixed in software and sent to an
// output. Every call answers with an AudioResult (AudioResultText explains it).
//
// Life: set the output, driver, software format and buffer sizes, then Init; make sounds, play
// them, steer their channels, call Update once per frame; Release (or the destructor) ends it.
// The calls are made from one thread; a device output mixes on its own thread, which the system
// locks against.
class AudioSystem final : public MixSource {
public:
  // Major version in the upper 16 bits, then minor and build in 8 bits each.
  static constexpr uint32_t kVersion = 0x00020000;
  static constexpr int32_t kMaxChannels = 4095;

  AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

  uint32_t GetVersion() const { return kVersion; }

  // ---- Settings, before Init (kInitialized after) ----

  // kAutodetect by default.
  AudioResult SetOutput(OutputType type);
  AudioResult GetDriverCount(int32_t& count);
  // kInvalidParam for a driver the output does not have.
  AudioResult GetDriverInfo(int32_t driver, AudioDriverInfo& info);
  AudioResult SetDriver(int32_t driver);
  // The mix: 8000 to 192000 Hz, mono or stereo, no raw speakers. 48000 Hz stereo by default.
  AudioResult SetSoftwareFormat(int32_t sampleRate, SpeakerMode speakerMode, int32_t rawSpeakers);
  // Frames per output buffer (64 to 16384) and buffers in flight (2 to 32); 1024 x 4 by default.
  AudioResult SetDspBufferSize(uint32_t bufferFrames, int32_t bufferCount);
  // Starts the output with room for maxChannels channels (1 to kMaxChannels). A failed Init
  // leaves the settings as they were, so that it can be tried again with others.
  AudioResult Init(int32_t maxChannels);

  // ---- Running ----

  // Once per frame: the no-sound output mixes one buffer; a device reports its failures.
  AudioResult Update();
  // Stops the output and frees every sound; the system is as if just made.
  AudioResult Release();
  // Bytes held for sounds and channels now, and the most ever held.
  AudioResult GetMemoryStats(int64_t& currentBytes, int64_t& peakBytes);

  // A sound from the file (through the file layer: file sources first, MVPACK unpacked), of the
  // mode's SoundMode bits. The system owns it until ReleaseSound or Release. MIDI files are
  // streams, rendered at the mix rate through the DLS bank of info (read through the file layer
  // too, once while sounds use it; the system's General MIDI bank when info names none): a bank
  // that is missing (kFileNotFound) or damaged fails the sound with a log line naming it.
  AudioResult CreateSound(const std::string& path, uint32_t mode, const CreateSoundInfo& info, Sound*& sound);
  // CreateSound with kSoundCreateStream.
  AudioResult CreateStream(const std::string& path, uint32_t mode, const CreateSoundInfo& info,
                           Sound*& sound);
  // Stops the channels that play it and frees it.
  AudioResult ReleaseSound(Sound* sound);
  // A channel playing the sound (see Mixer::Play).
  AudioResult PlaySound(Sound* sound, bool paused, ChannelHandle& channel);

  // ---- Channels (Mixer has the details); kInvalidHandle for a stale or none handle ----

  AudioResult Stop(ChannelHandle channel);
  AudioResult IsPlaying(ChannelHandle channel, bool& playing);
  AudioResult SetVolume(ChannelHandle channel, float volume);
  AudioResult SetPan(ChannelHandle channel, float pan);
  AudioResult SetFrequency(ChannelHandle channel, float hertz);
  AudioResult SetPaused(ChannelHandle channel, bool paused);
  AudioResult SetLoopCount(ChannelHandle channel, int32_t loopCount);
  AudioResult SetPositionMs(ChannelHandle channel, uint32_t milliseconds);
  AudioResult GetPositionMs(ChannelHandle channel, uint32_t& milliseconds);
  AudioResult SetVolumeRamp(ChannelHandle channel, bool ramp);

  // The output's pull: the next frames of the mix, in the software format.
  void Mix(int16_t* out, uint32_t frames) override;

private:
  // The output of the chosen type, made when first needed.
  AudioOutput& Output();
  bool OwnsSound(const Sound* sound) const;
  // Gives a MIDI sound's info its bank and the mix rate.
  AudioResult PrepareMidi(CreateSoundInfo& info);
  // Forgets the banks that no sound plays through any more.
  void DropUnusedBanks();
  template <typename Call>
  AudioResult Locked(Call call) {
    std::lock_guard<std::mutex> guard(m_lock);
    return call(m_mixer);
  }

  OutputType m_outputType = OutputType::kAutodetect;
  std::unique_ptr<AudioOutput> m_output;
  int32_t m_driver = 0;
  OutputFormat m_format;
  bool m_initialized = false;
  std::vector<std::unique_ptr<Sound>> m_sounds;
  struct LoadedBank {
    std::string path;
    std::shared_ptr<const DlsBank> bank;
  };
  std::vector<LoadedBank> m_midiBanks;
  int64_t m_peakBytes = 0;
  // Guards the mixer (and the stream windows it decodes into) against the output's thread.
  std::mutex m_lock;
  Mixer m_mixer;
};
