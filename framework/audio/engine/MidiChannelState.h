#pragma once

#include <cstdint>

struct DlsInstrument;

// What one of the 16 MIDI channels of a synthesizer has been told: its instrument and
// controllers, at their General MIDI power-on values.
struct MidiChannelState {
  // Registered parameter numbers: null selects none, 0 is the pitch bend range.
  static constexpr uint16_t kNullParameter = 0x3FFF;
  static constexpr uint16_t kBendRangeParameter = 0;

  // Null when the bank has no instrument for the program: the channel is silent.
  const DlsInstrument* instrument = nullptr;
  uint8_t program = 0;
  uint8_t bankMsb = 0;
  uint8_t bankLsb = 0;
  uint8_t volume = 100;
  uint8_t pan = 64;
  uint8_t expression = 127;
  uint8_t modulation = 0;
  bool sustain = false;
  // -8192 to 8191, 0 at rest, and its reach in cents.
  int32_t bend = 0;
  int32_t bendRangeCents = 200;
  uint16_t parameter = kNullParameter;

  // Controller 121: modulation, expression, sustain, bend and the parameter selection go back to
  // their power-on values; instrument, volume, pan and bend range stay.
  void ResetControllers() {
    modulation = 0;
    expression = 127;
    sustain = false;
    bend = 0;
    parameter = kNullParameter;
  }
};
