#include "audio/engine/AudioOutput.h"

// The host build plays nothing: autodetection takes the no-sound output.
std::unique_ptr<AudioOutput> CreatePlatformAudioDevice() { return nullptr; }
