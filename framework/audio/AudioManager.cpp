#include "audio/AudioManager.h"

#include "app/EmulatedPlatform.h"
#include "app/LogMessage.h"
#include "core/TextUtils.h"

void AudioManager::VibrateDevice(uint32_t /*milliseconds*/) {
  if (!m_vibrationDisabled) {
    LogMessage("Vibrate!");
  }
}

std::string AudioFileNameForPlatform(const std::string& fileName) {
  const int32_t platform = GetEmulatedPlatformID();
  const AudioManager* audio = GetAudioManager();
  std::string name = fileName;
  if (platform == PLATFORM_ANDROID || platform == 9 || (audio != nullptr && audio->PrefersOgg())) {
    ReplaceAllOccurrences("mp3", "ogg", name);
  }
  return name;
}
