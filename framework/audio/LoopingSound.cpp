/*
 * Holds the names and channels of one ambient sound and plays them through the process-wide
 * AudioManager. When that manager is null, each call skips the audio work but still updates its
 * own fields. Configure stores the names, caches two one-shots ahead and starts the loop through
 * StartLoop unless muted. SetMuted and the destructor stop the channels through StopChannels.
 */
#include "audio/LoopingSound.h"

#include "audio/AudioManager.h"

LoopingSound::~LoopingSound() { StopChannels(); }

void LoopingSound::Configure(const std::string& firstName, const std::string& secondName,
                             const std::string& thirdName, const std::string& loopName, bool addBasePath) {
  m_firstName = firstName;
  m_secondName = secondName;
  m_thirdName = thirdName;
  m_loopName = loopName;
  m_addBasePath = addBasePath;
  AudioManager* audio = GetAudioManager();
  // Only the second and third names are cached ahead, without looping; the first name is only
  // stored.
  for (const std::string* oneShot : {&m_secondName, &m_thirdName}) {
    if (!oneShot->empty() && audio != nullptr) {
      audio->CacheSound(*oneShot, false, false, m_addBasePath, false);
    }
  }
  // A loop from an earlier configuration would play on unowned.
  if (audio != nullptr && !m_loopChannel.IsNone()) {
    audio->StopChannel(m_loopChannel);
    m_loopChannel = ChannelHandle();
  }
  if (!m_muted) {
    StartLoop();
  }
}

void LoopingSound::StartLoop() {
  AudioManager* audio = GetAudioManager();
  if (!m_loopName.empty() && audio != nullptr) {
    m_loopChannel = audio->StartSound(m_loopName, true, false, m_addBasePath, false);
    // Set after starting because StartSound plays effects at the effect volume; a none channel is
    // passed on unchecked.
    audio->SetChannelVolume(m_loopChannel, m_volume);
  } else {
    m_loopChannel = ChannelHandle();
  }
  m_state = 0;
}

void LoopingSound::StopChannels() {
  AudioManager* audio = GetAudioManager();
  for (ChannelHandle* channel : {&m_loopChannel, &m_secondChannel}) {
    if (!channel->IsNone()) {
      if (audio != nullptr) {
        audio->StopChannel(*channel);
      }
      *channel = ChannelHandle();
    }
  }
}

void LoopingSound::SetMuted(bool muted) {
  if (muted == m_muted) {
    return;
  }
  if (muted) {
    StopChannels();
    m_flag = false;
  } else {
    // m_muted changes last, after StartLoop has run.
    m_state = 0;
    StartLoop();
  }
  m_muted = muted;
}

void LoopingSound::SetVolume(float volume) {
  if (volume == m_volume) {
    return;
  }
  m_volume = volume;
  AudioManager* audio = GetAudioManager();
  // In other states the volume is only stored, and it applies at the next StartLoop.
  if (!m_muted && (m_state == 0 || m_state == 2) && !m_loopChannel.IsNone() && audio != nullptr) {
    audio->SetChannelVolume(m_loopChannel, volume);
  }
}
