#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/AudioResult.h"
#include "audio/engine/DlsArticulation.h"

// How a region plays its wave, from the region's "wsmp" or the wave's own.
struct DlsSampleInfo {
  // The key at which the wave plays at its own rate, and a tuning on top in cents.
  uint8_t unityNote = 60;
  int16_t fineTuneCents = 0;
  // Linear gain.
  float gain = 1;
  bool loops = false;
  // The loop ends when the note is released, and the wave plays on to its end.
  bool loopEndsOnRelease = false;
  // In samples; inside the wave.
  uint32_t loopStart = 0;
  uint32_t loopLength = 0;
};

// A sample of the wave pool: mono, 16-bit (8-bit waves are widened).
struct DlsWave {
  std::vector<int16_t> samples;
  int32_t sampleRate = 0;
};

// The notes of an instrument that one wave plays: a key and velocity range.
struct DlsRegion {
  uint8_t keyLow = 0;
  uint8_t keyHigh = 127;
  uint8_t velocityLow = 0;
  uint8_t velocityHigh = 127;
  // Index into the bank's waves.
  uint32_t wave = 0;
  DlsSampleInfo sample;
  // The region's own, else its instrument's, else the defaults.
  DlsArticulation articulation;
};

struct DlsInstrument {
  // Bank select (controllers 0 and 32), program, and whether it is a drum kit.
  uint8_t bankMsb = 0;
  uint8_t bankLsb = 0;
  uint8_t program = 0;
  bool drums = false;
  std::vector<DlsRegion> regions;
};

// A DLS bank read whole: instruments, regions and the wave pool. Immutable once read, so that
// the sounds playing through it can share it.
class DlsBank {
public:
  // Reads the bank from the file's bytes. kFileBad, with a log line that names the fault, for a
  // damaged bank: chunks cut short or running past their list, counts and sizes that do not
  // agree, ranges outside 0 to 127, a region that points past the pool table or a cue that
  // points at no wave, waves without samples, loops outside their wave, no instruments.
  // kFormat, also logged, for waves other than 8- or 16-bit mono PCM.
  static AudioResult Read(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank>& bank);

  const std::vector<DlsInstrument>& GetInstruments() const { return m_instruments; }
  const DlsWave& GetWave(uint32_t index) const { return m_waves[index]; }
  // The instrument of that kind, bank and program; null when the bank has none.
  const DlsInstrument* FindInstrument(bool drums, uint8_t bankMsb, uint8_t bankLsb, uint8_t program) const;
  size_t GetMemoryBytes() const;

private:
  friend class DlsBankReader;
  DlsBank() = default;

  std::vector<DlsInstrument> m_instruments;
  std::vector<DlsWave> m_waves;
};
