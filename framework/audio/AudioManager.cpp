/*
 * Holds the silent audio manager's out-of-line members and the per-platform rule for music file
 * names.
 */
#include "audio/AudioManager.h"

#include "core/FileNames.h"
#include "core/TextUtils.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/LogMessage.h"

ChannelHandle AudioManager::StartEffect(const std::string& fileName) {
  // Not looped, not music, under the base path, not streamed.
  return StartSound(fileName, false, false, true, false);
}

void AudioManager::VibrateDevice(uint32_t /*milliseconds*/) {
  if (!m_vibrationDisabled) {
    LogMessage("Vibrate!");
  }
}

void AudioManager::HaltMusic() {
  // A none channel means no music, and then the name is kept.
  if (!m_musicChannel.IsNone()) {
    StopChannel(m_musicChannel);
    m_musicChannel = ChannelHandle();
    m_musicName.clear();
  }
}

std::string AudioManager::ApplyForcedExtension(const std::string& fileName) const {
  return m_forcedExtension.empty() ? fileName : ReplaceFileExtension(fileName, m_forcedExtension);
}

std::string AudioFileNameForPlatform(const std::string& fileName) {
  const int32_t platform = GetEmulatedPlatformID();
  const AudioManager* audio = GetAudioManager();
  std::string name = fileName;
  if (platform == PLATFORM_ANDROID || platform == 9 || (audio != nullptr && audio->PrefersOgg())) {
    // Every occurrence is replaced, not only the extension: "mp3/theme.mp3" becomes
    // "ogg/theme.ogg". A null manager only skips its preference.
    ReplaceAllOccurrences("mp3", "ogg", name);
  }
  return name;
}
