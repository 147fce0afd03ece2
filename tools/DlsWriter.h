#pragma once

#include <cstdint>
#include <vector>

#include "audio/engine/DlsFormat.h"

// Writes DLS banks (audio/engine/DlsFormat.h has the layout): a wave pool of mono PCM waves and
// instruments of regions that play them. The tests make their banks with it, damaged ones too,
// so it writes what it is given without checking it; tools/DlsBuild makes the sample
// program's bank.

struct DlsConnectionToWrite {
  uint16_t source = dls::kSrcNone;
  uint16_t control = dls::kSrcNone;
  uint16_t destination = dls::kDstGain;
  uint16_t transform = 0;
  int32_t scale = 0;
};

struct DlsWaveToWrite {
  // Written as 16-bit samples, or as 8-bit ones (the top byte, offset by 128).
  std::vector<int16_t> samples;
  int32_t sampleRate = 44100;
  int bits = 16;
};

struct DlsRegionToWrite {
  uint16_t keyLow = 0;
  uint16_t keyHigh = 127;
  uint16_t velocityLow = 0;
  uint16_t velocityHigh = 127;
  // The pool table's entry: the wave of that index.
  uint32_t wave = 0;
  uint16_t unityNote = 60;
  int16_t fineTuneCents = 0;
  // Gain in 1/65536 of a tenth of a decibel.
  int32_t gain = 0;
  bool loops = false;
  uint32_t loopType = dls::kLoopForward;
  uint32_t loopStart = 0;
  uint32_t loopLength = 0;
  // A region articulation ("lart" with "art1", or "lar2" with "art2" in Level 2) when not empty.
  std::vector<DlsConnectionToWrite> connections;
};

struct DlsInstrumentToWrite {
  uint8_t bankMsb = 0;
  uint8_t bankLsb = 0;
  uint8_t program = 0;
  bool drums = false;
  std::vector<DlsRegionToWrite> regions;
  // The instrument's articulation when not empty.
  std::vector<DlsConnectionToWrite> connections;
};

struct DlsBankToWrite {
  std::vector<DlsInstrumentToWrite> instruments;
  std::vector<DlsWaveToWrite> waves;
  // Level 2 chunk ids: "rgn2" regions, "lar2" and "art2" articulations.
  bool level2 = false;
};

// The bank file.
std::vector<uint8_t> EncodeDlsBank(const DlsBankToWrite& bank);

// The connections of a volume envelope (times in seconds, sustain 0 to 1) and a pan (-1 to 1).
std::vector<DlsConnectionToWrite> DlsEnvelopeConnections(double attackSeconds, double decaySeconds,
                                                         double sustainLevel, double releaseSeconds);
DlsConnectionToWrite DlsPanConnection(double pan);
