#pragma once

#include <vector>

#include "audio/engine/AudioOutput.h"

// The output without a device: every Update mixes one buffer and plays it nowhere, so time
// moves only with Update and runs the same on every machine. It has no drivers.
class NoSoundOutput : public AudioOutput {
public:
  int32_t GetDriverCount() override { return 0; }
  AudioResult GetDriverInfo(int32_t, AudioDriverInfo&) override { return AudioResult::kInvalidParam; }
  AudioResult Start(int32_t driver, const OutputFormat& format, MixSource& source) override;
  AudioResult Update() override;
  void Stop() override { m_source = nullptr; }

private:
  MixSource* m_source = nullptr;
  uint32_t m_bufferFrames = 0;
  std::vector<int16_t> m_buffer;
};
