#pragma once

#include <cstdint>
#include <string>

#include "audio/engine/ChannelHandle.h"

// The sounds of one ambient effect: a loop that plays while the effect is active, two one-shot
// sounds cached ahead for the owner to play, a first name and two durations the owner reads.
// Plays through the process-wide audio manager (GetAudioManager); main thread only.
class LoopingSound {
public:
  LoopingSound() = default;
  LoopingSound(const LoopingSound&) = delete;
  LoopingSound& operator=(const LoopingSound&) = delete;
  // Stops its channels.
  virtual ~LoopingSound();

  // Stores the names, caches the two one-shots (those named) and starts the loop unless muted;
  // a loop started before is stopped first.
  void Configure(const std::string& firstName, const std::string& secondName, const std::string& thirdName,
                 const std::string& loopName, bool addBasePath);
  // Starts the loop at the volume (none without a loop name); the state goes back to 0.
  void StartLoop();
  // Stops the loop and the second channel.
  void StopChannels();
  // Muting stops the channels and clears the flag; unmuting starts the loop again.
  void SetMuted(bool muted);
  // The loop's volume; applied at once only while not muted, in state 0 or 2, with a loop.
  void SetVolume(float volume);

  const std::string& GetFirstName() const { return m_firstName; }
  const std::string& GetSecondName() const { return m_secondName; }
  const std::string& GetThirdName() const { return m_thirdName; }
  int32_t GetFirstDurationMs() const { return m_firstDurationMs; }
  int32_t GetSecondDurationMs() const { return m_secondDurationMs; }
  ChannelHandle GetLoopChannel() const { return m_loopChannel; }
  // A channel the owner starts; stopped with the loop.
  ChannelHandle GetSecondChannel() const { return m_secondChannel; }
  void SetSecondChannel(ChannelHandle channel) { m_secondChannel = channel; }
  bool GetFlag() const { return m_flag; }
  void SetFlag(bool flag) { m_flag = flag; }
  // 0 after the loop (re)starts; the owner advances it.
  int32_t GetState() const { return m_state; }
  void SetState(int32_t state) { m_state = state; }
  bool IsMuted() const { return m_muted; }
  float GetVolume() const { return m_volume; }

private:
  std::string m_firstName;
  std::string m_secondName;
  std::string m_thirdName;
  std::string m_loopName;
  int32_t m_firstDurationMs = 1400;
  int32_t m_secondDurationMs = 4300;
  ChannelHandle m_loopChannel;
  ChannelHandle m_secondChannel;
  bool m_flag = false;
  int32_t m_state = 0;
  bool m_muted = false;
  bool m_addBasePath = false;
  float m_volume = 1.0f;
};
