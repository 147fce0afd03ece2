#pragma once

#include <cstddef>
#include <cstdint>

// How the notes of a DLS region sound, read from the bank's connection blocks ("art1", "art2")
// into natural units. What a bank does not give keeps the format's default.
struct DlsArticulation {
  // A low-frequency oscillator that bends the pitch by its depth plus the modulation wheel's
  // (controller 1, 0 to 1) share.
  struct Lfo {
    float frequencyHz = 5;
    float delaySeconds = 0;
    float pitchCents = 0;
    float modWheelPitchCents = 0;
  };

  // The volume envelope. Attack rises linearly in amplitude; decay and release fall linearly in
  // decibels, by 96 dB over their time (so a decay ends early at the sustain level, and a release
  // from below full scale is shorter). The sustain level is a fraction of those 96 dB: 1 is
  // full scale, 0.5 is -48 dB, 0 is silence.
  float delaySeconds = 0;
  float attackSeconds = 0;
  float holdSeconds = 0;
  float decaySeconds = 0;
  float sustainLevel = 1;
  float releaseSeconds = 0;
  // Time cents added to the attack at full velocity (in proportion below it), and to the hold
  // and the decay at key 128 (in proportion to the key).
  float velocityToAttackTimecents = 0;
  float keyToHoldTimecents = 0;
  float keyToDecayTimecents = 0;

  // -1 left to 1 right, added to the channel's pan.
  float pan = 0;
  // The pitch moves by this many cents per key away from the region's unity note.
  float centsPerKey = 100;
  // The gain of the softest note (velocity 0) in decibels; full velocity is 0 dB. Concave: the
  // gain follows 40 log10(velocity / 127) scaled to it; else it rises linearly in decibels.
  float velocityGainDb = -96;
  bool velocityConcave = true;

  // The Level 1 LFO (the modulation wheel gives it 50 cents by default) and the Level 2 vibrato
  // LFO.
  Lfo modulation = {5, 0, 0, 50};
  Lfo vibrato = {5, 0, 0, 0};
};

// Applies the connections of a connection block (the body of an "art1" or "art2" chunk);
// connections that this synthesizer does not play are skipped. False when the block is cut
// short or its sizes do not fit its body.
bool ReadDlsConnectionBlock(const uint8_t* data, size_t size, DlsArticulation& articulation);
