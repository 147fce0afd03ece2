/*
 * Makes waveOut the platform audio device for the Windows build.
 */
#include "audio/engine/AudioOutput.h"

#include "audio/engine/windows/WaveOutOutput.h"

std::unique_ptr<AudioOutput> CreatePlatformAudioDevice() { return std::make_unique<WaveOutOutput>(); }
