/*
 * Turns a DLS connection block into a DlsArticulation. ReadDlsConnectionBlock checks the block's
 * header and count, reads each 12-byte connection in turn and hands it to Apply. Apply sorts each
 * connection by its source: fixed settings, LFO pitch depths, velocity and key scaling.
 * Connections it does not match leave the articulation as it was. Each value is converted from its
 * scaled form and clamped, so a later connection to the same destination overwrites an earlier
 * one.
 */
#include "audio/engine/DlsArticulation.h"

#include <algorithm>
#include <cmath>

#include "audio/engine/DlsFormat.h"
#include "core/ByteReader.h"

namespace {

// The block header holds at least its own size and the connection count, 4 bytes each.
constexpr uint32_t kBlockHeaderSize = 8;
// Each connection is four 16-bit fields and a 32-bit scale.
constexpr size_t kConnectionSize = 12;
// Bounds that keep what a bank says playable: envelope times, LFO rates and pitch depths.
constexpr double kMaxSeconds = 100;
constexpr double kMinLfoHertz = 0.01;
constexpr double kMaxLfoHertz = 100;
constexpr double kMaxCents = 12000;
// Velocity gain never falls below -96 dB, in either sign the bank writes it.
constexpr double kSilenceDb = 96;
// A key-to-pitch scale spans the 128 keys: 12800 cents is 100 cents a key. A 32-bit scale stays
// within 256 cents a key, which the voice's pitch bounds keep playable.
constexpr float kKeys = 128;

// One connection record, in file order: source, control, destination, transform, scale.
struct Connection {
  uint16_t source = 0;
  uint16_t control = 0;
  uint16_t destination = 0;
  uint16_t transform = 0;
  int32_t scale = 0;
};

// Time cents to seconds, capped at kMaxSeconds so a huge envelope time still ends.
float Seconds(int32_t scale) {
  return static_cast<float>(std::min(dls::SecondsFromTimecents(scale), kMaxSeconds));
}
// The scale in units of kScaleOne, with no clamping; the callers scale or bound it themselves.
float Units(int32_t scale) { return static_cast<float>(scale / dls::kScaleOne); }
float Cents(int32_t scale) {
  return static_cast<float>(std::clamp(scale / dls::kScaleOne, -kMaxCents, kMaxCents));
}
// Tenths of a percent as a fraction.
float Fraction(int32_t scale) { return static_cast<float>(scale / dls::kScaleOne / 1000.0); }

// A transform counts as concave when either of two 4-bit fields holds the concave code: the low
// one, or the one starting at bit 10.
bool IsConcave(uint16_t transform) {
  return (transform & 0xF) == dls::kTransformConcave || ((transform >> 10) & 0xF) == dls::kTransformConcave;
}

// A connection from no source: a fixed setting.
void ApplySetting(const Connection& c, DlsArticulation& a) {
  switch (c.destination) {
    case dls::kDstEg1DelayTime: a.delaySeconds = Seconds(c.scale); break;
    case dls::kDstEg1AttackTime: a.attackSeconds = Seconds(c.scale); break;
    case dls::kDstEg1HoldTime: a.holdSeconds = Seconds(c.scale); break;
    case dls::kDstEg1DecayTime: a.decaySeconds = Seconds(c.scale); break;
    case dls::kDstEg1SustainLevel: a.sustainLevel = std::clamp(Fraction(c.scale), 0.0f, 1.0f); break;
    case dls::kDstEg1ReleaseTime: a.releaseSeconds = Seconds(c.scale); break;
    // Pan runs from -50% (left) to 50% (right).
    case dls::kDstPan: a.pan = std::clamp(Fraction(c.scale) * 2, -1.0f, 1.0f); break;
    // Absolute cents to hertz, held within 0.01 to 100 Hz.
    case dls::kDstLfoFrequency:
      a.modulation.frequencyHz =
          static_cast<float>(std::clamp(dls::HertzFromAbsoluteCents(c.scale), kMinLfoHertz, kMaxLfoHertz));
      break;
    case dls::kDstLfoStartDelay: a.modulation.delaySeconds = Seconds(c.scale); break;
    case dls::kDstVibratoFrequency:
      a.vibrato.frequencyHz =
          static_cast<float>(std::clamp(dls::HertzFromAbsoluteCents(c.scale), kMinLfoHertz, kMaxLfoHertz));
      break;
    case dls::kDstVibratoStartDelay: a.vibrato.delaySeconds = Seconds(c.scale); break;
    default: break;
  }
}

// Only a pitch depth is kept. With no control it is the LFO's own depth; with the modulation wheel
// as control it is the wheel's share.
void ApplyLfoDepth(const Connection& c, DlsArticulation::Lfo& lfo) {
  if (c.destination != dls::kDstPitch) {
    return;
  }
  if (c.control == dls::kSrcNone) {
    lfo.pitchCents = Cents(c.scale);
  } else if (c.control == dls::kSrcModWheel) {
    lfo.modWheelPitchCents = Cents(c.scale);
  }
}

// A setting must have neither a source nor a control. A connection with an unmatched source, or a
// matched source with an unmatched destination, changes nothing.
void Apply(const Connection& c, DlsArticulation& a) {
  switch (c.source) {
    case dls::kSrcNone:
      if (c.control == dls::kSrcNone) {
        ApplySetting(c, a);
      }
      break;
    case dls::kSrcLfo: ApplyLfoDepth(c, a.modulation); break;
    case dls::kSrcVibrato: ApplyLfoDepth(c, a.vibrato); break;
    case dls::kSrcKeyOnVelocity:
      if (c.destination == dls::kDstGain) {
        // Banks write the softest note's gain as -96 dB, or as 96 dB of attenuation.
        a.velocityGainDb = -static_cast<float>(std::min(std::fabs(Units(c.scale) / 10.0), kSilenceDb));
        a.velocityConcave = IsConcave(c.transform);
      } else if (c.destination == dls::kDstEg1AttackTime) {
        a.velocityToAttackTimecents = Units(c.scale);
      }
      break;
    case dls::kSrcKeyNumber:
      if (c.destination == dls::kDstPitch) {
        // Example: a scale of 12800 units gives 12800 / 128 = 100 cents per key.
        a.centsPerKey = Units(c.scale) / kKeys;
      } else if (c.destination == dls::kDstEg1DecayTime) {
        a.keyToDecayTimecents = Units(c.scale);
      } else if (c.destination == dls::kDstEg1HoldTime) {
        a.keyToHoldTimecents = Units(c.scale);
      }
      break;
    default: break;
  }
}

}  // namespace

// The count bound below lets the per-connection reads go unchecked.
bool ReadDlsConnectionBlock(const uint8_t* data, size_t size, DlsArticulation& articulation) {
  ByteReader block(data, size);
  uint32_t headerSize = 0;
  uint32_t count = 0;
  // Example: headerSize 8 with 100 bytes in the block leaves 92, so at most 7 connections are
  // allowed. A headerSize under 8, or a skip past the end, fails the block.
  if (!(block.ReadU32(headerSize) && block.ReadU32(count) && headerSize >= kBlockHeaderSize &&
        block.Skip(headerSize - kBlockHeaderSize) && count <= block.Remaining() / kConnectionSize)) {
    return false;
  }
  // The connections are applied in file order, so for a destination the last one wins.
  for (uint32_t i = 0; i < count; ++i) {
    Connection c;
    block.ReadU16(c.source);
    block.ReadU16(c.control);
    block.ReadU16(c.destination);
    block.ReadU16(c.transform);
    block.ReadI32(c.scale);
    Apply(c, articulation);
  }
  return true;
}
