#pragma once

#include <cstdint>
#include <string>

#include "audio/engine/ChannelHandle.h"

// The audio service: one process-wide object (GetAudioManager) that plays sound effects and one
// music track by file name, and steers channels by their handles. This class is the interface
// and its silent implementation: it plays nothing and keeps only its settings; a back end
// (AudioManagerFMOD) derives from it and does the playing. Main thread only.
//
// File names pass through the forced extension when one is set ("click.wav" with "ogg" becomes
// "click.ogg"); "addBasePath" puts the application's folder in front of a name.
class AudioManager {
public:
  AudioManager() = default;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;
  virtual ~AudioManager() = default;

  // Starts the back end; false when it cannot play. The silent one always succeeds.
  virtual bool StartUp() { return true; }
  // Stops everything and ends the back end.
  virtual void ShutDown() {}
  // Plays a file and returns its channel (none when nothing plays). Music replaces the current
  // track; stream decodes it while it plays instead of whole beforehand.
  virtual ChannelHandle StartSound(const std::string& /*fileName*/, bool /*loop*/, bool /*isMusic*/,
                                   bool /*addBasePath*/, bool /*stream*/) {
    return ChannelHandle();
  }
  // StartSound of a one-shot effect under the base path.
  virtual ChannelHandle StartEffect(const std::string& fileName);
  virtual void StopChannel(ChannelHandle /*channel*/) {}
  // Loads a file into the cache without playing it.
  virtual void CacheSound(const std::string& /*fileName*/, bool /*loop*/, bool /*isMusic*/,
                          bool /*addBasePath*/, bool /*stream*/) {}
  // Music off stops the music; on starts the remembered music again.
  virtual void EnableMusic(bool on) { m_musicEnabled = on; }
  // Logs "Vibrate!" unless vibration is disabled.
  virtual void VibrateDevice(uint32_t milliseconds);
  // Stops the music and forgets its channel and name.
  virtual void HaltMusic();
  // Once per frame.
  virtual void TickAudio() {}
  virtual void HaltMusicEx() { HaltMusic(); }
  // Frees cached sounds except those kept: loop-flagged ones unless killLoopFlagged, playing
  // ones unless killPlaying, the music's unless killMusic (which also halts the music). The
  // pointer and number between are not used (callers pass null and 100).
  virtual void PurgeSoundCache(bool /*killMusic*/, bool /*killLoopFlagged*/, const void* /*unused*/,
                               int32_t /*unused*/, bool /*killPlaying*/) {}
  // Bytes the back end holds for sounds.
  virtual int32_t GetAudioMemoryBytes() { return 0; }
  virtual void SetChannelFrequency(ChannelHandle /*channel*/, int32_t /*hertz*/) {}
  // -1 left to 1 right.
  virtual void SetChannelPan(ChannelHandle /*channel*/, float /*pan*/) {}
  virtual bool IsChannelPlaying(ChannelHandle /*channel*/) { return false; }
  virtual void SetChannelVolume(ChannelHandle /*channel*/, float /*volume*/) {}
  virtual uint32_t GetChannelPositionMs(ChannelHandle /*channel*/) { return 0; }
  virtual void SetChannelPositionMs(ChannelHandle /*channel*/, uint32_t /*milliseconds*/) {}
  // The DLS bank for MIDI music, under the base path.
  virtual void SetMidiSoundBank(const std::string& fileName) { m_midiSoundBank = fileName; }
  // Sets and keeps the music's volume; the silent manager ignores it.
  virtual void SetMusicVolume(float /*volume*/) {}
  virtual float GetMusicVolume() { return m_musicVolume; }
  virtual void EnableSound(bool on) { m_soundEnabled = on; }
  // Around the application's background and foreground.
  virtual void PauseMusicChannel() {}
  virtual void ResumeMusicChannel() {}

  // Streamed music keeps its cache entry when halted; on by default.
  void SetStreamMusic(bool on) { m_streamMusic = on; }
  // The name with its extension replaced by the forced extension, when one is set.
  std::string ApplyForcedExtension(const std::string& fileName) const;
  // An extension ("ogg") that replaces every file name's; empty for none.
  void SetForcedExtension(const std::string& extension) { m_forcedExtension = extension; }

  // The volume of effects (0 plays none) and whether sound plays at all.
  float GetEffectVolume() const { return m_effectVolume; }
  void SetEffectVolume(float volume) { m_effectVolume = volume; }
  bool IsSoundEnabled() const { return m_soundEnabled; }
  // The last music requested (after the forced extension once it played or was cached).
  const std::string& GetMusicName() const { return m_musicName; }
  void SetVibrationDisabled(bool disabled) { m_vibrationDisabled = disabled; }
  // Asks AudioFileNameForPlatform for ".ogg" files where names say ".mp3".
  bool PrefersOgg() const { return m_preferOgg; }
  void SetPreferOgg(bool prefer) { m_preferOgg = prefer; }

protected:
  std::string m_musicName;
  bool m_musicLoops = true;
  bool m_musicEnabled = true;
  ChannelHandle m_musicChannel;
  std::string m_midiSoundBank;
  float m_musicVolume = 1.0f;
  bool m_soundEnabled = true;
  bool m_streamMusic = true;

private:
  bool m_vibrationDisabled = false;
  std::string m_forcedExtension;
  bool m_preferOgg = false;
  float m_effectVolume = 1.0f;
};

// The name with every "mp3" replaced by "ogg" when the emulated platform is Android (4) or 9, or
// when the audio manager prefers ogg files; otherwise unchanged.
std::string AudioFileNameForPlatform(const std::string& fileName);

// The process-wide audio manager, which lives until the process ends; null only in programs
// without audio. The game defines it (as the test programs do).
AudioManager* GetAudioManager();
