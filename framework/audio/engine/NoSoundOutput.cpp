/*
 * Drives a mix source without a device: Start sizes a buffer of bufferFrames times channels
 * samples, and each Update mixes into it until Stop.
 */
#include "audio/engine/NoSoundOutput.h"

AudioResult NoSoundOutput::Start(int32_t, const OutputFormat& format, MixSource& source) {
  m_source = &source;
  m_bufferFrames = format.bufferFrames;
  m_buffer.assign(static_cast<size_t>(format.bufferFrames) * format.channels, 0);
  return AudioResult::kOk;
}

AudioResult NoSoundOutput::Update() {
  if (m_source != nullptr) {
    m_source->Mix(m_buffer.data(), m_bufferFrames);
  }
  return AudioResult::kOk;
}
