/*
 * Carries out the audio engine's calls for one system. Output settings are accepted only before
 * Init, which resets the mixer and starts the output with this object as its MixSource; Release
 * undoes all of it. Sounds are read whole from the file source list, owned in m_sounds and handed
 * out as raw pointers, which PlaySound and ReleaseSound check against that list. MIDI sounds share
 * DLS banks by path through shared pointers. Channel calls reach the mixer through Locked, and
 * Mix, pulled by the output, takes m_lock around each buffer.
 */
#include "audio/engine/AudioSystem.h"

#include <algorithm>

#include "runtime/LogMessage.h"
#include "audio/engine/MidiFile.h"
#include "audio/engine/NoSoundOutput.h"
#include "audio/engine/RiffChunks.h"
#include "audio/engine/SoundDecoder.h"
#include "file/FileSourceList.h"
#include "platform/FileSystem.h"

namespace {

constexpr int32_t kMinMixRate = 8000;
constexpr int32_t kMaxMixRate = 192000;
constexpr uint32_t kMinBufferFrames = 64;
constexpr uint32_t kMaxBufferFrames = 16384;
constexpr int32_t kMinBufferCount = 2;
constexpr int32_t kMaxBufferCount = 32;

}  // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { Release(); }

// Created on first use: a device for kAutodetect, else a NoSoundOutput, which is also used when no
// device exists, so callers always get an output.
AudioOutput& AudioSystem::Output() {
  if (m_output == nullptr && m_outputType == OutputType::kAutodetect) {
    m_output = CreateAudioDevice();
  }
  if (m_output == nullptr) {
    m_output = std::make_unique<NoSoundOutput>();
  }
  return *m_output;
}

AudioResult AudioSystem::SetOutput(OutputType type) {
  if (m_initialized) {
    return AudioResult::kInitialized;
  }
  if (type != OutputType::kAutodetect && type != OutputType::kNoSound) {
    return AudioResult::kInvalidParam;
  }
  m_outputType = type;
  // Dropping the output makes the next Output() build one of the new type; the driver index resets
  // because it belonged to the old output.
  m_output.reset();
  m_driver = 0;
  return AudioResult::kOk;
}

AudioResult AudioSystem::GetDriverCount(int32_t& count) {
  count = Output().GetDriverCount();
  return AudioResult::kOk;
}

AudioResult AudioSystem::GetDriverInfo(int32_t driver, AudioDriverInfo& info) {
  return Output().GetDriverInfo(driver, info);
}

AudioResult AudioSystem::SetDriver(int32_t driver) {
  if (m_initialized) {
    return AudioResult::kInitialized;
  }
  // Asking for the count may create the device output first.
  if (driver < 0 || driver >= Output().GetDriverCount()) {
    return AudioResult::kInvalidParam;
  }
  m_driver = driver;
  return AudioResult::kOk;
}

AudioResult AudioSystem::SetSoftwareFormat(int32_t sampleRate, SpeakerMode speakerMode, int32_t rawSpeakers) {
  if (m_initialized) {
    return AudioResult::kInitialized;
  }
  const bool knownSpeakers = speakerMode == SpeakerMode::kMono || speakerMode == SpeakerMode::kStereo;
  // 44100 with stereo is accepted; 4000, or any raw speaker count other than 0, gives
  // kInvalidParam and keeps the previous format.
  if (sampleRate < kMinMixRate || sampleRate > kMaxMixRate || !knownSpeakers || rawSpeakers != 0) {
    return AudioResult::kInvalidParam;
  }
  m_format.sampleRate = sampleRate;
  // Only mono and stereo pass, so channels is 1 or 2, and Mix writes that many interleaved samples
  // per frame.
  m_format.channels = speakerMode == SpeakerMode::kMono ? 1 : 2;
  return AudioResult::kOk;
}

AudioResult AudioSystem::SetDspBufferSize(uint32_t bufferFrames, int32_t bufferCount) {
  if (m_initialized) {
    return AudioResult::kInitialized;
  }
  if (bufferFrames < kMinBufferFrames || bufferFrames > kMaxBufferFrames || bufferCount < kMinBufferCount ||
      bufferCount > kMaxBufferCount) {
    return AudioResult::kInvalidParam;
  }
  m_format.bufferFrames = bufferFrames;
  m_format.bufferCount = bufferCount;
  return AudioResult::kOk;
}

AudioResult AudioSystem::Init(int32_t maxChannels) {
  if (m_initialized) {
    return AudioResult::kInitialized;
  }
  if (maxChannels < 1 || maxChannels > kMaxChannels) {
    return AudioResult::kInvalidParam;
  }
  // Reset before Start, because once started the output may pull Mix from its own thread.
  m_mixer.Reset(maxChannels, m_format.sampleRate);
  const AudioResult result = Output().Start(m_driver, m_format, *this);
  // A failed Start leaves the system uninitialized, so the caller can change the format and call
  // Init again, as StartUp does.
  m_initialized = result == AudioResult::kOk;
  return result;
}

// Before Init there is no started output to poll, so kUninitialized comes back without touching
// m_output.
AudioResult AudioSystem::Update() { return m_initialized ? m_output->Update() : AudioResult::kUninitialized; }

AudioResult AudioSystem::Release() {
  if (m_output != nullptr) {
    // Stopping first ends the device's pulling; then the mixer is emptied and the sounds and banks
    // are freed, so every Sound pointer handed out becomes invalid.
    m_output->Stop();
    m_output.reset();
  }
  m_initialized = false;
  // Output type, driver and format are kept, so Init can run again after Release.
  m_mixer.Reset(0, m_format.sampleRate);
  m_sounds.clear();
  m_midiBanks.clear();
  return AudioResult::kOk;
}

AudioResult AudioSystem::GetMemoryStats(int64_t& currentBytes, int64_t& peakBytes) {
  size_t bytes = 0;
  Locked([&bytes](Mixer& mixer) {
    bytes = mixer.GetMemoryBytes();
    return AudioResult::kOk;
  });
  for (const std::unique_ptr<Sound>& sound : m_sounds) {
    bytes += sound->GetMemoryBytes();
  }
  for (const LoadedBank& loaded : m_midiBanks) {
    bytes += loaded.bank->GetMemoryBytes();
  }
  currentBytes = static_cast<int64_t>(bytes);
  // The peak only grows when this is called, so it is the largest total these calls have seen.
  m_peakBytes = std::max(m_peakBytes, currentBytes);
  peakBytes = m_peakBytes;
  return AudioResult::kOk;
}

AudioResult AudioSystem::CreateSound(const std::string& path, uint32_t mode, const CreateSoundInfo& info,
                                     Sound*& sound) {
  sound = nullptr;
  if (!m_initialized) {
    return AudioResult::kUninitialized;
  }
  int32_t size = 0;
  // The whole file is read, capped at SoundFileMostBytes; a null result, for any reason, is
  // reported as kFileNotFound.
  std::unique_ptr<uint8_t[]> bytes =
      LoadWholeFile(FileSourceList::Instance(), path, size, false, true, SoundFileMostBytes);
  if (bytes == nullptr) {
    return AudioResult::kFileNotFound;
  }
  CreateSoundInfo prepared = info;
  // MIDI is detected from the caller's type hint or from the file's bytes, so either one is
  // enough.
  if (info.suggestedType == SoundType::kMidi || IsMidiFile(bytes.get(), static_cast<size_t>(size))) {
    const AudioResult result = PrepareMidi(prepared);
    if (result != AudioResult::kOk) {
      return result;
    }
    // Rendered while it plays: a whole song would take minutes of samples.
    mode |= kSoundCreateStream;
  }
  std::unique_ptr<Sound> made;
  // Ownership of the file bytes moves into the Sound.
  const AudioResult result = Sound::Create(std::move(bytes), static_cast<size_t>(size), mode, prepared, made);
  if (result == AudioResult::kOk) {
    sound = made.get();
    m_sounds.push_back(std::move(made));
  } else {
    DropUnusedBanks();
  }
  return result;
}

AudioResult AudioSystem::PrepareMidi(CreateSoundInfo& info) {
  // The MIDI renderer is given the system's mix rate.
  info.midiRate = m_format.sampleRate;
  // A bank the caller already supplied is used as is and not added to m_midiBanks.
  if (info.dlsBank != nullptr) {
    return AudioResult::kOk;
  }
  // With dlsName empty and no system bank either, the path stays empty and the refusal below is
  // logged with kFileNotFound.
  const std::string path = info.dlsName.empty() ? GetSystemMidiSoundBankPath() : info.dlsName;
  if (path.empty()) {
    LogMessage("MIDI sound refused: no DLS bank is named and the system keeps none");
    return AudioResult::kFileNotFound;
  }
  // Banks are shared by path string, so each distinct path is read once while the list holds it.
  for (const LoadedBank& loaded : m_midiBanks) {
    if (loaded.path == path) {
      info.dlsBank = loaded.bank;
      return AudioResult::kOk;
    }
  }
  int32_t size = 0;
  const std::unique_ptr<uint8_t[]> bytes =
      LoadWholeFile(FileSourceList::Instance(), path, size, false, true, RiffFileMostBytes);
  if (bytes == nullptr) {
    LogMessage("MIDI sound bank %s not found", path.c_str());
    return AudioResult::kFileNotFound;
  }
  const AudioResult result = DlsBank::Read(bytes.get(), static_cast<size_t>(size), info.dlsBank);
  if (result != AudioResult::kOk) {
    LogMessage("MIDI sound bank %s does not load", path.c_str());
    return result;
  }
  // Recorded only after it reads, so a bank that failed is tried again for the next MIDI sound.
  m_midiBanks.push_back(LoadedBank{path, info.dlsBank});
  return AudioResult::kOk;
}

void AudioSystem::DropUnusedBanks() {
  // A bank that only this list holds plays for no sound.
  m_midiBanks.erase(std::remove_if(m_midiBanks.begin(), m_midiBanks.end(),
                                   [](const LoadedBank& loaded) { return loaded.bank.use_count() == 1; }),
                    m_midiBanks.end());
}

AudioResult AudioSystem::CreateStream(const std::string& path, uint32_t mode, const CreateSoundInfo& info,
                                      Sound*& sound) {
  // Same as CreateSound, with the stream bit added.
  return CreateSound(path, mode | kSoundCreateStream, info, sound);
}

bool AudioSystem::OwnsSound(const Sound* sound) const {
  return std::any_of(m_sounds.begin(), m_sounds.end(),
                     [sound](const std::unique_ptr<Sound>& owned) { return owned.get() == sound; });
}

AudioResult AudioSystem::ReleaseSound(Sound* sound) {
  // Pointers are checked against m_sounds, so a released or foreign pointer gives kInvalidParam
  // and is not freed again.
  if (sound == nullptr || !OwnsSound(sound)) {
    return AudioResult::kInvalidParam;
  }
  // The mixer is told to stop the sound under the lock before the Sound is erased from m_sounds.
  Locked([sound](Mixer& mixer) {
    mixer.StopSound(sound);
    return AudioResult::kOk;
  });
  // find_if cannot miss here, because OwnsSound has just found the pointer.
  m_sounds.erase(std::find_if(m_sounds.begin(), m_sounds.end(),
                              [sound](const std::unique_ptr<Sound>& owned) { return owned.get() == sound; }));
  DropUnusedBanks();
  return AudioResult::kOk;
}

AudioResult AudioSystem::PlaySound(Sound* sound, bool paused, ChannelHandle& channel) {
  // Cleared first, so every failure returns a none handle.
  channel = ChannelHandle();
  if (!m_initialized) {
    return AudioResult::kUninitialized;
  }
  if (sound == nullptr || !OwnsSound(sound)) {
    return AudioResult::kInvalidParam;
  }
  return Locked([&](Mixer& mixer) {
    // The paused flag lets callers such as PlayEntry set up the channel before it is heard.
    mixer.Play(sound, paused, channel);
    return AudioResult::kOk;
  });
}

AudioResult AudioSystem::Stop(ChannelHandle channel) {
  // Channel calls skip the m_initialized check and return whatever result the mixer gives.
  return Locked([&](Mixer& mixer) { return mixer.Stop(channel); });
}

AudioResult AudioSystem::IsPlaying(ChannelHandle channel, bool& playing) {
  return Locked([&](Mixer& mixer) { return mixer.IsPlaying(channel, playing); });
}

AudioResult AudioSystem::SetVolume(ChannelHandle channel, float volume) {
  return Locked([&](Mixer& mixer) { return mixer.SetVolume(channel, volume); });
}

AudioResult AudioSystem::SetPan(ChannelHandle channel, float pan) {
  return Locked([&](Mixer& mixer) { return mixer.SetPan(channel, pan); });
}

AudioResult AudioSystem::SetFrequency(ChannelHandle channel, float hertz) {
  return Locked([&](Mixer& mixer) { return mixer.SetFrequency(channel, hertz); });
}

AudioResult AudioSystem::SetPaused(ChannelHandle channel, bool paused) {
  return Locked([&](Mixer& mixer) { return mixer.SetPaused(channel, paused); });
}

AudioResult AudioSystem::SetLoopCount(ChannelHandle channel, int32_t loopCount) {
  return Locked([&](Mixer& mixer) { return mixer.SetLoopCount(channel, loopCount); });
}

AudioResult AudioSystem::SetPositionMs(ChannelHandle channel, uint32_t milliseconds) {
  return Locked([&](Mixer& mixer) { return mixer.SetPositionMs(channel, milliseconds); });
}

AudioResult AudioSystem::GetPositionMs(ChannelHandle channel, uint32_t& milliseconds) {
  return Locked([&](Mixer& mixer) { return mixer.GetPositionMs(channel, milliseconds); });
}

AudioResult AudioSystem::SetVolumeRamp(ChannelHandle channel, bool ramp) {
  return Locked([&](Mixer& mixer) { return mixer.SetVolumeRamp(channel, ramp); });
}

void AudioSystem::Mix(int16_t* out, uint32_t frames) {
  // Holds m_lock for the whole buffer, so a mix never interleaves with mixer changes made under
  // the same lock.
  std::lock_guard<std::mutex> guard(m_lock);
  m_mixer.Mix(out, frames, m_format.channels);
}
