/*
 * Builds device outputs through an optional installed factory, falling back to the platform's own
 * device.
 */
#include "audio/engine/AudioOutput.h"

#include <utility>

namespace {

std::function<std::unique_ptr<AudioOutput>()> g_deviceFactory;

}  // namespace

std::unique_ptr<AudioOutput> CreateAudioDevice() {
  return g_deviceFactory ? g_deviceFactory() : CreatePlatformAudioDevice();
}

void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioOutput>()> factory) {
  g_deviceFactory = std::move(factory);
}
