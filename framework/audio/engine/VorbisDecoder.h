#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/engine/SoundDecoder.h"

// Ogg Vorbis files, decoded by stb_vorbis from the whole file in memory. Files of more than two
// channels are mixed down to stereo.

// Whether the bytes begin like an Ogg file.
bool IsOggFile(const uint8_t* data, size_t size);

// A decoder over the Ogg Vorbis bytes; kFileBad, with a log line, when they do not open as one
// (cut short, damaged headers) or announce an absurd sample rate.
AudioResult OpenVorbisDecoder(const uint8_t* data, size_t size, std::unique_ptr<SoundDecoder>& decoder);
