#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DlsBank;

// The settings vocabulary of the audio engine. Where the audio manager passes a number on, the
// number is kept as it is.

// Bits of a sound's mode; 0 plays once, whole in memory.
enum SoundMode : uint32_t {
  // The sound plays again from its start as often as its channel's loop count says.
  kSoundLoopNormal = 0x2,
  // Decoded while it plays, from the encoded file kept in memory, instead of decoded whole.
  kSoundCreateStream = 0x80,
  // Asks the engine to keep as little as it can beside the samples; it keeps nothing it could
  // drop, so the bit is carried without effect.
  kSoundLowMemory = 0x8000000,
};

enum class SpeakerMode : int32_t { kMono = 2, kStereo = 3 };

enum class OutputType : int32_t {
  // The system's sound device (waveOut on Windows); no sound where the system has none.
  kAutodetect = 0,
  // Mixes one buffer per AudioSystem::Update and plays nothing: deterministic time.
  kNoSound = 2,
};

enum class SoundType : int32_t { kUnknown = 0, kMidi = 7 };

// What a caller may add when it makes a sound.
struct CreateSoundInfo {
  CreateSoundInfo() = default;
  // A suggested type alone, which stands for the info where nothing else is added.
  CreateSoundInfo(SoundType type) : suggestedType(type) {}

  // The format the file is expected to have; kUnknown lets the bytes tell (WAV, Ogg Vorbis,
  // MIDI).
  SoundType suggestedType = SoundType::kUnknown;
  // MIDI: the DLS bank's file; empty for the system's General MIDI bank.
  std::string dlsName;
  // MIDI: the bank read, and the rate the song is rendered at. AudioSystem::CreateSound reads
  // dlsName into the bank when none is given and renders at its mix rate.
  std::shared_ptr<const DlsBank> dlsBank;
  int32_t midiRate = 48000;
};

// What an output plays: 16-bit signed samples, interleaved.
struct OutputFormat {
  int32_t sampleRate = 48000;
  int32_t channels = 2;
  // Frames per buffer and buffers in flight (the device's latency).
  uint32_t bufferFrames = 1024;
  int32_t bufferCount = 4;
};
