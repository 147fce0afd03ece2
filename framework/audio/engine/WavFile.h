#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/SoundDecoder.h"

// RIFF WAVE files of PCM samples: 8-bit unsigned or 16-bit signed, one or two channels.
//   0 "RIFF", u32 size of what follows, "WAVE", then chunks: 4-byte id, u32 size, the bytes and
//   a pad byte after an odd size. "fmt " (16 bytes at least): u16 format 1, u16 channels,
//   u32 rate, u32 bytes per second, u16 bytes per frame, u16 bits. "data": the frames.

// Whether the bytes begin like a WAV file.
bool IsWavFile(const uint8_t* data, size_t size);

// A decoder over the WAV bytes. kFileBad, with a log line, when the header is cut short or does
// not agree with itself or the size (chunks past the end, no channels, an absurd rate, a frame
// size that does not match, no samples); kFormat for other formats than 8- or 16-bit PCM of one
// or two channels.
AudioResult OpenWavDecoder(const uint8_t* data, size_t size, std::unique_ptr<SoundDecoder>& decoder);

// A WAV file of 16-bit samples (frames x channels, interleaved).
std::vector<uint8_t> EncodeWav(const int16_t* samples, uint32_t frames, int32_t channels, int32_t sampleRate);
