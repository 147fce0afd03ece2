#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <atomic>
#include <thread>
#include <vector>

#include "audio/engine/AudioOutput.h"

// The waveOut device output: a mixer thread keeps the device's buffers filled, mixing each one
// as the device hands it back.
class WaveOutOutput : public AudioOutput {
public:
  WaveOutOutput() = default;
  WaveOutOutput(const WaveOutOutput&) = delete;
  WaveOutOutput& operator=(const WaveOutOutput&) = delete;
  ~WaveOutOutput() override { Stop(); }

  int32_t GetDriverCount() override;
  AudioResult GetDriverInfo(int32_t driver, AudioDriverInfo& info) override;
  AudioResult Start(int32_t driver, const OutputFormat& format, MixSource& source) override;
  AudioResult Update() override;
  void Stop() override;

private:
  void MixerThread();

  HWAVEOUT m_device = nullptr;
  HANDLE m_bufferDone = nullptr;
  MixSource* m_source = nullptr;
  uint32_t m_bufferFrames = 0;
  std::vector<std::vector<int16_t>> m_buffers;
  std::vector<WAVEHDR> m_headers;
  std::thread m_thread;
  std::atomic<bool> m_stopping{false};
  // A failed device call on the mixer thread, reported by the next Update.
  std::atomic<int32_t> m_failure{static_cast<int32_t>(AudioResult::kOk)};
};
