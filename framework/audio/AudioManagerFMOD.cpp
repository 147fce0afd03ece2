/*
 * Runs one engine AudioSystem for the rest of the program. StartUp creates and starts that system,
 * and ShutDown purges the cache and releases it; every other method checks m_system for null
 * first. Sounds load once into a list of cache entries keyed by the name after
 * ApplyForcedExtension. StartSound looks an entry up, caches the sound on a miss and plays it
 * through PlayEntry, which records the channel in the entry. Music is one channel plus a name and
 * loop flag, and these survive HaltMusic and disabling, so EnableMusic(true) can restart the
 * track. Engine results go through ReportAudioError, which logs each failure and lets the caller
 * go on.
 */
#include "audio/AudioManagerFMOD.h"

#include <algorithm>
#include <climits>

#include "core/FileNames.h"
#include "core/TextUtils.h"
#include "platform/FileSystem.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// These buffer settings are passed to SetDspBufferSize only when a device exists; AudioSystem
// accepts 64 to 16384 frames and 2 to 32 buffers.
constexpr uint32_t kDspBufferFrames = 1024;
constexpr int32_t kDspBufferCount = 10;
// The rate for the second Init attempt after kOutputCreateBuffer, paired with stereo.
constexpr int32_t kFallbackRate = 48000;
// Every sound is created with these flags; whether a channel repeats is decided per channel by
// SetLoopCount in PlayEntry.
constexpr uint32_t kSoundMode = kSoundLoopNormal | kSoundLowMemory;

}  // namespace

// True only for kOk, so callers can use it inside a condition, as StartUp does with the Init
// result.
bool ReportAudioError(AudioResult result) {
  if (result == AudioResult::kOk) {
    return true;
  }
  LogMessage("Audio error! (%d) %s\n", static_cast<int>(result), AudioResultText(result));
  return false;
}

AudioManagerFMOD::~AudioManagerFMOD() { ShutDown(); }

bool AudioManagerFMOD::StartUp() {
  // A second StartUp keeps the running system and reports success.
  if (m_system != nullptr) {
    return true;
  }
  // Built locally and moved into m_system only after Init succeeds, so a failed start leaves
  // m_system null and every other method returns early.
  auto system = std::make_unique<AudioSystem>();
  if (system->GetVersion() < kRequiredEngineVersion) {
    LogMessage("Error! You are using an old version of the audio engine %08x.  This program requires %08x\n",
               system->GetVersion(), kRequiredEngineVersion);
    return false;
  }
  // Failures in driver setup are logged but not fatal; only the Init result decides success.
  int32_t drivers = 0;
  ReportAudioError(system->GetDriverCount(drivers));
  // With no driver there is nothing to configure, so the output switches to kNoSound and Init
  // still yields a working system that plays to nowhere.
  if (drivers > 0) {
    AudioDriverInfo driver;
    ReportAudioError(system->GetDriverInfo(0, driver));
    ReportAudioError(system->SetDriver(0));
    // AudioSystem answers kInvalidParam for rates outside 8000 to 192000 and for modes other than
    // mono and stereo; that is logged and the earlier format stays.
    ReportAudioError(system->SetSoftwareFormat(driver.systemRate, driver.speakerMode, 0));
    ReportAudioError(system->SetDspBufferSize(kDspBufferFrames, kDspBufferCount));
  } else {
    ReportAudioError(system->SetOutput(OutputType::kNoSound));
  }
  AudioResult result = system->Init(kChannelCount);
  // Only a refused buffer format gets one retry at 48000 Hz stereo; any other Init failure ends
  // StartUp with false.
  if (!ReportAudioError(result) && result == AudioResult::kOutputCreateBuffer) {
    ReportAudioError(system->SetSoftwareFormat(kFallbackRate, SpeakerMode::kStereo, 0));
    result = system->Init(kChannelCount);
    ReportAudioError(result);
  }
  if (result != AudioResult::kOk) {
    return false;
  }
  m_system = std::move(system);
  return true;
}

void AudioManagerFMOD::ShutDown() {
  if (m_system == nullptr) {
    return;
  }
  // Music, loop-flagged and playing entries all go, so every cached sound is released before the
  // engine; PurgeSoundCache ignores the pointer and the 100.
  PurgeSoundCache(true, true, nullptr, 100, true);
  ReportAudioError(m_system->Release());
  // Nulls m_system so that a later StartUp builds a fresh engine.
  m_system.reset();
}

ChannelHandle AudioManagerFMOD::StartSound(const std::string& fileName, bool loop, bool isMusic,
                                           bool addBasePath, bool stream) {
  if (!m_soundEnabled || m_system == nullptr) {
    return ChannelHandle();
  }
  // The name is stored here before ApplyForcedExtension; that is applied when EnableMusic replays
  // it through this method.
  if (isMusic && !m_musicEnabled) {
    // Started when music is enabled.
    m_musicLoops = loop;
    m_musicName = fileName;
    return ChannelHandle();
  }
  // The cache key: lookups and inserts use this name, never the path with the base directory.
  const std::string name = ApplyForcedExtension(fileName);
  if (isMusic) {
    if (!IsChannelPlaying(m_musicChannel)) {
      // Ended, or taken by an effect that played the music's stream: nothing to keep playing.
      m_musicChannel = ChannelHandle();
    }
    // Only looping music is kept alive across repeated requests; a one-shot track is halted and
    // restarted each time it is asked for.
    if (loop && loop == m_musicLoops && name == m_musicName && !m_musicChannel.IsNone()) {
      return m_musicChannel;
    }
    // Stops the current music and, unless music is streamed, drops its entry, so replaying the
    // same name reloads it below.
    HaltMusic();
  }
  SoundCacheEntry* entry = FindCachedSound(name);
  if (entry == nullptr) {
    // CacheSound can refuse or fail to load, so the lookup is repeated rather than assumed to
    // succeed.
    CacheSound(name, loop, isMusic, addBasePath, stream);
    entry = FindCachedSound(name);
  }
  if (entry == nullptr) {
    ReportError("Unable to cache sound %s", name.c_str());
    return ChannelHandle();
  }
  if (isMusic) {
    // A negative music volume plays at 0, so the track keeps running silently and stays the music.
    m_musicChannel = PlayEntry(*entry, loop, std::max(m_musicVolume, 0.0f));
    m_musicLoops = loop;
    m_musicName = name;
    return m_musicChannel;
  }
  // The negated test also rejects NaN. Clearing lastChannel means a purge with killPlaying false
  // does not keep the entry as playing.
  if (!(GetEffectVolume() > 0)) {
    entry->lastChannel = ChannelHandle();
    return ChannelHandle();
  }
  return PlayEntry(*entry, loop, GetEffectVolume());
}

// PlaySound resets the channel first, so on failure a none handle is stored in the entry and
// returned.
ChannelHandle AudioManagerFMOD::PlayEntry(SoundCacheEntry& entry, bool loop, float volume) {
  // Set up while paused, so that nothing is heard with the sound's own settings.
  ChannelHandle channel;
  if (ReportAudioError(m_system->PlaySound(entry.sound, true, channel))) {
    // -1 repeats without end, 0 plays once.
    ReportAudioError(m_system->SetLoopCount(channel, loop ? -1 : 0));
    ReportAudioError(m_system->SetVolumeRamp(channel, false));
    // At exactly 1 no SetVolume call is made, so the channel keeps the volume the mixer gave it.
    if (volume != 1.0f) {
      ReportAudioError(m_system->SetVolume(channel, volume));
    }
    // Unpaused last, once the loop count, ramp and volume are in place.
    ReportAudioError(m_system->SetPaused(channel, false));
  }
  entry.lastChannel = channel;
  return channel;
}

void AudioManagerFMOD::StopChannel(ChannelHandle channel) {
  if (m_system == nullptr || channel.IsNone()) {
    return;
  }
  ReportAudioError(m_system->Stop(channel));
  // Stopping the music channel through here also forgets it, so later music checks see no channel.
  if (channel == m_musicChannel) {
    m_musicChannel = ChannelHandle();
  }
}

void AudioManagerFMOD::CacheSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                                  bool stream) {
  // Disabled music is neither loaded nor named here; StartSound records the name instead.
  if (m_system == nullptr || (isMusic && !m_musicEnabled)) {
    return;
  }
  const std::string name = ApplyForcedExtension(fileName);
  if (isMusic) {
    m_musicName = name;
    // With m_streamMusic set, music is always created as a stream whatever the caller passed.
    stream = stream || m_streamMusic;
  }
  // The file opens at base directory plus name but is cached under the name alone, so both
  // base-path choices share one entry.
  const std::string path = addBasePath ? GetAppBaseDirectory() + name : name;
  // An existing entry wins, even one created with a different loop or stream setting.
  if (FindCachedSound(name) != nullptr) {
    return;
  }
  CreateSoundInfo info;
  Sound* sound = nullptr;
  AudioResult result;
  // Compared case-insensitively, so MID and mid both take the MIDI branch, which ignores the
  // stream flag; AudioSystem streams MIDI itself.
  if (ToLowerText(FileExtensionOf(name)) == "mid") {
    // Without a named bank the engine plays through the system's own.
    info.dlsName = m_midiSoundBank.empty() ? std::string() : GetAppBaseDirectory() + m_midiSoundBank;
    LogMessage("Loading %s", info.dlsName.c_str());
    info.suggestedType = SoundType::kMidi;
    result = m_system->CreateSound(path, kSoundMode, info, sound);
  } else if (stream) {
    result = m_system->CreateStream(path, kSoundMode, info, sound);
  } else {
    result = m_system->CreateSound(path, kSoundMode, info, sound);
  }
  if (!ReportAudioError(result)) {
    LogMessage("Unable to load sound %s", path.c_str());
    return;
  }
  // PurgeSoundCache checks this loop flag, while a channel's repeating comes from StartSound's own
  // argument.
  m_cache.push_back(SoundCacheEntry{sound, name, loop, ChannelHandle()});
}

AudioManagerFMOD::SoundCacheEntry* AudioManagerFMOD::FindCachedSound(const std::string& fileName) {
  const std::string name = ApplyForcedExtension(fileName);
  for (SoundCacheEntry& entry : m_cache) {
    if (entry.fileName == name) {
      return &entry;
    }
  }
  return nullptr;
}

bool AudioManagerFMOD::DropCachedSound(const std::string& fileName) {
  const std::string name = ApplyForcedExtension(fileName);
  const auto found = std::find_if(m_cache.begin(), m_cache.end(),
                                  [&name](const SoundCacheEntry& entry) { return entry.fileName == name; });
  if (found == m_cache.end()) {
    return false;
  }
  // The engine's sound is released before the entry is erased; AudioSystem stops the sound in its
  // mixer first.
  ReportAudioError(m_system->ReleaseSound(found->sound));
  m_cache.erase(found);
  return true;
}

void AudioManagerFMOD::EnableMusic(bool on) {
  // Repeated calls with the same value do nothing, so enabling twice does not restart the music.
  if (on == m_musicEnabled) {
    return;
  }
  m_musicEnabled = on;
  if (m_system == nullptr) {
    return;
  }
  if (!on) {
    StopChannel(GetMusicChannel());
  } else if (!m_musicName.empty()) {
    // Replays the remembered name with the base path and without forced streaming.
    StartSound(m_musicName, m_musicLoops, true, true, false);
  }
}

void AudioManagerFMOD::HaltMusic() {
  StopChannel(GetMusicChannel());
  // With stream music set the entry stays, so the next StartSound of that name reuses it.
  if (!m_streamMusic) {
    DropCachedSound(m_musicName);
  }
}

void AudioManagerFMOD::TickAudio() {
  if (m_system != nullptr) {
    // AudioSystem::Update reports output errors gathered since the previous call, and only after
    // Init.
    ReportAudioError(m_system->Update());
  }
}

void AudioManagerFMOD::PurgeSoundCache(bool killMusic, bool killLoopFlagged, const void*, int32_t,
                                       bool killPlaying) {
  LogMessage("Killing sound cache");
  for (auto entry = m_cache.begin(); entry != m_cache.end();) {
    // An entry survives if any one keep rule holds: for example, with killLoopFlagged false every
    // loop-flagged entry stays, even when the other two flags are true.
    const bool keep = (!killLoopFlagged && entry->loop) ||
                      (!killPlaying && IsChannelPlaying(entry->lastChannel)) ||
                      (!killMusic && entry->fileName == m_musicName);
    if (keep) {
      ++entry;
    } else {
      ReportAudioError(m_system->ReleaseSound(entry->sound));
      entry = m_cache.erase(entry);
    }
  }
  // The sweep may already have released the music entry; HaltMusic still stops the channel, and
  // its DropCachedSound then finds nothing.
  if (killMusic) {
    HaltMusic();
  }
}

int32_t AudioManagerFMOD::GetAudioMemoryBytes() {
  if (m_system == nullptr) {
    return 0;
  }
  int64_t current = 0;
  int64_t peak = 0;
  ReportAudioError(m_system->GetMemoryStats(current, peak));
  // Byte counts above INT32_MAX come back as INT32_MAX instead of wrapping negative; the peak is
  // read but not returned.
  return static_cast<int32_t>(std::min<int64_t>(current, INT32_MAX));
}

void AudioManagerFMOD::SetChannelFrequency(ChannelHandle channel, int32_t hertz) {
  if (m_system != nullptr && !channel.IsNone()) {
    ReportAudioError(m_system->SetFrequency(channel, static_cast<float>(hertz)));
  }
}

void AudioManagerFMOD::SetChannelPan(ChannelHandle channel, float pan) {
  if (m_system != nullptr && !channel.IsNone()) {
    ReportAudioError(m_system->SetPan(channel, pan));
  }
}

bool AudioManagerFMOD::IsChannelPlaying(ChannelHandle channel) {
  bool playing = false;
  if (m_system != nullptr && !channel.IsNone()) {
    // The engine's result is ignored and playing starts false, so any failure reads as not
    // playing.
    m_system->IsPlaying(channel, playing);
  }
  return playing;
}

void AudioManagerFMOD::SetChannelVolume(ChannelHandle channel, float volume) {
  if (m_system != nullptr && !channel.IsNone()) {
    ReportAudioError(m_system->SetVolume(channel, volume));
  }
}

uint32_t AudioManagerFMOD::GetChannelPositionMs(ChannelHandle channel) {
  uint32_t milliseconds = 0;
  if (m_system != nullptr && !channel.IsNone()) {
    ReportAudioError(m_system->GetPositionMs(channel, milliseconds));
  }
  return milliseconds;
}

void AudioManagerFMOD::SetChannelPositionMs(ChannelHandle channel, uint32_t milliseconds) {
  if (m_system != nullptr && !channel.IsNone()) {
    ReportAudioError(m_system->SetPositionMs(channel, milliseconds));
  }
}

void AudioManagerFMOD::SetMusicVolume(float volume) {
  if (!m_musicChannel.IsNone()) {
    SetChannelVolume(m_musicChannel, std::max(volume, 0.0f));
  }
  // The stored value keeps its sign and is clamped only when applied, here and in StartSound.
  m_musicVolume = volume;
}

void AudioManagerFMOD::PauseMusicChannel() {
  if (m_system != nullptr && !m_musicChannel.IsNone()) {
    ReportAudioError(m_system->SetPaused(m_musicChannel, true));
  }
}

void AudioManagerFMOD::ResumeMusicChannel() {
  if (m_system != nullptr && !m_musicChannel.IsNone()) {
    ReportAudioError(m_system->SetPaused(m_musicChannel, false));
  }
}

ChannelHandle AudioManagerFMOD::StartEffectWithVolumePan(const std::string& fileName, int32_t volumePercent,
                                                         int32_t panPercent) {
  if (!m_soundEnabled) {
    return ChannelHandle();
  }
  // Plays first at the effect volume, then volume and pan are overwritten: volumePercent 50 and
  // panPercent -100 give 0.5 and -1.0. A none handle is left untouched.
  const ChannelHandle channel = StartSound(ApplyForcedExtension(fileName), false, false, true, false);
  if (!channel.IsNone()) {
    SetChannelVolume(channel, volumePercent / 100.0f);
    SetChannelPan(channel, panPercent / 100.0f);
  }
  return channel;
}
