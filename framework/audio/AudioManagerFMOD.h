#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/engine/AudioResult.h"
#include "audio/engine/AudioSystem.h"

// The audio manager over the project's audio engine (audio/engine): 32 channels on the system's
// sound device, or the no-sound output where there is none. Sounds are cached by file name (after
// the forced extension, without the base path) and played from the cache; music is one remembered
// channel. Engine failures are logged ("Audio error! (<number>) <text>") and otherwise ignored.
class AudioManagerFMOD : public AudioManager {
public:
  // The oldest engine version it runs on.
  static constexpr uint32_t kRequiredEngineVersion = 0x00011006;
  static constexpr int32_t kChannelCount = 32;

  struct SoundCacheEntry {
    Sound* sound = nullptr;
    // As requested, after the forced extension, without the base path.
    std::string fileName;
    bool loop = false;
    ChannelHandle lastChannel;
  };

  AudioManagerFMOD() = default;
  // ShutDown.
  ~AudioManagerFMOD() override;

  // Starts the engine on device 0 at its own rate and speakers (1024-frame buffers, ten of them),
  // or without sound when there is no device; a format the device refuses is tried again at
  // 48000 Hz stereo. False, with nothing kept, when the engine cannot start: every later call
  // is then a safe no-op.
  bool StartUp() override;
  // Frees every cached sound, halts the music and ends the engine.
  void ShutDown() override;
  // Music that loops and is already the playing music keeps playing (its channel is returned);
  // other music halts the current one first. Music plays at the music volume, silently at 0 or
  // below, and stays the music either way; effects play at the effect volume, not at all at 0.
  ChannelHandle StartSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                           bool stream) override;
  void StopChannel(ChannelHandle channel) override;
  // Music is always streamed while stream music is set. A file that does not load is logged and
  // not cached, so that a later request tries again. Sounds are made in low-memory mode; files
  // ending in "mid" play through the MIDI sound bank under the base path ("Loading <bank path>"
  // is logged), or through the system's General MIDI bank when none is set.
  void CacheSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                  bool stream) override;
  void EnableMusic(bool on) override;
  // Stops the music; its cache entry goes too unless stream music is set. The name stays, so
  // that EnableMusic(true) can start it again.
  void HaltMusic() override;
  void TickAudio() override;
  void PurgeSoundCache(bool killMusic, bool killLoopFlagged, const void* unused, int32_t unusedToo,
                       bool killPlaying) override;
  int32_t GetAudioMemoryBytes() override;
  void SetChannelFrequency(ChannelHandle channel, int32_t hertz) override;
  void SetChannelPan(ChannelHandle channel, float pan) override;
  // Silent about stale handles: a channel that ended is simply not playing.
  bool IsChannelPlaying(ChannelHandle channel) override;
  void SetChannelVolume(ChannelHandle channel, float volume) override;
  uint32_t GetChannelPositionMs(ChannelHandle channel) override;
  void SetChannelPositionMs(ChannelHandle channel, uint32_t milliseconds) override;
  void SetMusicVolume(float volume) override;
  void PauseMusicChannel() override;
  void ResumeMusicChannel() override;

  // An effect (under the base path) at volumePercent / 100 and panPercent / 100.
  virtual ChannelHandle StartEffectWithVolumePan(const std::string& fileName, int32_t volumePercent,
                                                 int32_t panPercent);
  virtual ChannelHandle GetMusicChannel() { return m_musicChannel; }

  // The first cache entry of the name (after the forced extension), compared byte for byte.
  SoundCacheEntry* FindCachedSound(const std::string& fileName);
  // Frees the name's entry; whether there was one.
  bool DropCachedSound(const std::string& fileName);
  // The engine; null before StartUp, after a failed one and after ShutDown.
  AudioSystem* GetSystem() { return m_system.get(); }

private:
  // Plays the entry's sound with the loop flag at the volume; none when the engine fails.
  ChannelHandle PlayEntry(SoundCacheEntry& entry, bool loop, float volume);

  std::unique_ptr<AudioSystem> m_system;
  // Appended at the end, searched from the start.
  std::list<SoundCacheEntry> m_cache;
};

// Logs "Audio error! (<number>) <text>" for every result but kOk; whether it was kOk.
bool ReportAudioError(AudioResult result);
