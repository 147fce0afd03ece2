#pragma once

#include <cstdint>
#include <string>

// The audio service: one process-wide object (GetAudioManager) that plays sound effects and
// music by file name. This class is the interface and its silent implementation: it plays
// nothing and keeps only its flags; a back end derives from it and does the playing.
class AudioManager {
public:
  AudioManager() = default;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;
  virtual ~AudioManager() = default;

  // Starts the back end; the silent one always succeeds.
  virtual bool StartUp() { return true; }
  // Plays a file; music replaces the current track. addBasePath puts the application's folder
  // in front of the name; stream plays from the file instead of a decoded copy.
  virtual void StartSound(const std::string& /*fileName*/, bool /*loop*/, bool /*isMusic*/,
                          bool /*addBasePath*/, bool /*stream*/) {}
  // Loads a file into the cache without playing it.
  virtual void CacheSound(const std::string& /*fileName*/, bool /*loop*/, bool /*isMusic*/,
                          bool /*addBasePath*/, bool /*stream*/) {}
  // Logs "Vibrate!" unless vibration is disabled.
  virtual void VibrateDevice(uint32_t milliseconds);
  // Once per frame.
  virtual void TickAudio() {}
  // Bytes the back end holds for sounds.
  virtual int32_t GetAudioMemoryBytes() { return 0; }
  virtual void EnableSound(bool on) { m_soundEnabled = on; }
  virtual void PauseMusicChannel() {}
  virtual void ResumeMusicChannel() {}

  bool IsSoundEnabled() const { return m_soundEnabled; }
  void SetVibrationDisabled(bool disabled) { m_vibrationDisabled = disabled; }
  // Asks AudioFileNameForPlatform for ".ogg" files where names say ".mp3".
  bool PrefersOgg() const { return m_preferOgg; }
  void SetPreferOgg(bool prefer) { m_preferOgg = prefer; }

private:
  bool m_vibrationDisabled = false;
  bool m_soundEnabled = true;
  bool m_preferOgg = false;
};

// The name with every "mp3" replaced by "ogg" when the emulated platform is Android (4) or 9, or
// when the audio manager prefers ogg files; otherwise unchanged.
std::string AudioFileNameForPlatform(const std::string& fileName);

// The process-wide audio manager, which lives until the process ends; null only in programs
// without audio. The game defines it (as the test programs do).
AudioManager* GetAudioManager();
