#pragma once

#include <string>
#include <vector>

#include "audio/AudioManager.h"

// The silent audio manager with every call recorded ("StartSound music.ogg loop music base",
// "TickAudio", "SetChannelVolume 2 0.5", ...). Every StartSound gives a new channel, numbered
// from 1 by its generation. Installed as the test programs' audio manager while it lives.
class FakeAudioManager : public AudioManager {
public:
  FakeAudioManager();
  ~FakeAudioManager() override;

  const std::vector<std::string>& Calls() const { return m_calls; }
  void SetMemoryBytes(int32_t bytes) { m_memoryBytes = bytes; }

  bool StartUp() override;
  ChannelHandle StartSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                           bool stream) override;
  void CacheSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                  bool stream) override;
  void VibrateDevice(uint32_t milliseconds) override;
  void TickAudio() override { m_calls.push_back("TickAudio"); }
  int32_t GetAudioMemoryBytes() override { return m_memoryBytes; }
  void EnableSound(bool on) override;
  void StopChannel(ChannelHandle channel) override;
  void SetChannelVolume(ChannelHandle channel, float volume) override;
  void PauseMusicChannel() override { m_calls.push_back("PauseMusicChannel"); }
  void ResumeMusicChannel() override { m_calls.push_back("ResumeMusicChannel"); }

private:
  // "<name> <file> [loop] [music] [base] [stream]"
  void RecordSoundCall(const char* name, const std::string& fileName, bool loop, bool isMusic,
                       bool addBasePath, bool stream);

  std::vector<std::string> m_calls;
  int32_t m_memoryBytes = 0;
  uint32_t m_channelsStarted = 0;
};
