#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/engine/AudioResult.h"
#include "audio/engine/AudioTypes.h"

// What an output plays: the system's mix, which the output pulls a buffer at a time (from its
// own thread, for a device).
class MixSource {
public:
  // Fills frames x the output's channels 16-bit samples, interleaved.
  virtual void Mix(int16_t* out, uint32_t frames) = 0;

protected:
  ~MixSource() = default;
};

struct AudioDriverInfo {
  std::string name;
  // The rate and speaker mode the driver plays best.
  int32_t systemRate = 0;
  SpeakerMode speakerMode = SpeakerMode::kStereo;
};

// Where an audio system's mix goes: a sound device, or nowhere.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;

  // The devices (drivers) it can play on.
  virtual int32_t GetDriverCount() = 0;
  // kInvalidParam for a driver that does not exist.
  virtual AudioResult GetDriverInfo(int32_t driver, AudioDriverInfo& info) = 0;
  // Starts playing what the source mixes; kOutputCreateBuffer when the driver refuses the format.
  virtual AudioResult Start(int32_t driver, const OutputFormat& format, MixSource& source) = 0;
  // From AudioSystem::Update, on the caller's thread: what went wrong since the last call.
  virtual AudioResult Update() = 0;
  // Stops pulling and closes the device; the source is not used afterwards.
  virtual void Stop() = 0;
};

// The platform's sound device output (waveOut on Windows); null where there is none.
std::unique_ptr<AudioOutput> CreatePlatformAudioDevice();
// The device output for OutputType::kAutodetect: the installed factory's, else the platform's.
std::unique_ptr<AudioOutput> CreateAudioDevice();
// Installs a factory of device outputs (test programs use fakes); an empty one goes back to the
// platform's device.
void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioOutput>()> factory);
