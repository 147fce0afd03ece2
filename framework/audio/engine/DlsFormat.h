#pragma once

#include <cmath>
#include <cstdint>

// The vocabulary of DLS banks (the RIFF instrument collection form, Levels 1 and 2), shared by
// the bank reader and the tools that write banks. All fields are little-endian.
//
//   RIFF "DLS " { "colh" u32 instruments; LIST "lins" { LIST "ins " ... }; "ptbl"; LIST "wvpl" }
//   LIST "ins ": "insh" (u32 regions, u32 bank, u32 program), LIST "lrgn" of LIST "rgn " or
//     "rgn2", and an optional LIST "lart" or "lar2" that every region without its own uses.
//   LIST "rgn ": "rgnh" (u16 key low, key high, velocity low, velocity high, options, key group;
//     Level 2 adds u16 layer), optional "wsmp", "wlnk" (u16 options, u16 phase group,
//     u32 channel, u32 pool index), optional LIST "lart" or "lar2".
//   "wsmp": u32 size, u16 unity note, s16 fine tune (cents), s32 gain, u32 options, u32 loop
//     count, then at "size" the loops: u32 size, u32 type, u32 start, u32 length (in samples).
//   "art1" / "art2": u32 size, u32 connection count, then at "size" the connections: u16 source,
//     u16 control, u16 destination, u16 transform, s32 scale.
//   "ptbl": u32 size, u32 cue count, then at "size" a u32 offset per cue into the wave pool's
//     body (counted from the first byte after "wvpl").
//   LIST "wave": "fmt " (u16 format 1, u16 channels, u32 rate, u32 bytes per second, u16 block
//     align, u16 bits), optional "wsmp", "data".

constexpr uint32_t DlsFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

namespace dls {

constexpr uint32_t kRiff = DlsFourCC('R', 'I', 'F', 'F');
constexpr uint32_t kList = DlsFourCC('L', 'I', 'S', 'T');
constexpr uint32_t kDls = DlsFourCC('D', 'L', 'S', ' ');
constexpr uint32_t kColh = DlsFourCC('c', 'o', 'l', 'h');
constexpr uint32_t kLins = DlsFourCC('l', 'i', 'n', 's');
constexpr uint32_t kIns = DlsFourCC('i', 'n', 's', ' ');
constexpr uint32_t kInsh = DlsFourCC('i', 'n', 's', 'h');
constexpr uint32_t kLrgn = DlsFourCC('l', 'r', 'g', 'n');
constexpr uint32_t kRgn = DlsFourCC('r', 'g', 'n', ' ');
constexpr uint32_t kRgn2 = DlsFourCC('r', 'g', 'n', '2');
constexpr uint32_t kRgnh = DlsFourCC('r', 'g', 'n', 'h');
constexpr uint32_t kWlnk = DlsFourCC('w', 'l', 'n', 'k');
constexpr uint32_t kWsmp = DlsFourCC('w', 's', 'm', 'p');
constexpr uint32_t kLart = DlsFourCC('l', 'a', 'r', 't');
constexpr uint32_t kLar2 = DlsFourCC('l', 'a', 'r', '2');
constexpr uint32_t kArt1 = DlsFourCC('a', 'r', 't', '1');
constexpr uint32_t kArt2 = DlsFourCC('a', 'r', 't', '2');
constexpr uint32_t kPtbl = DlsFourCC('p', 't', 'b', 'l');
constexpr uint32_t kWvpl = DlsFourCC('w', 'v', 'p', 'l');
constexpr uint32_t kWave = DlsFourCC('w', 'a', 'v', 'e');
constexpr uint32_t kFmt = DlsFourCC('f', 'm', 't', ' ');
constexpr uint32_t kData = DlsFourCC('d', 'a', 't', 'a');

// The instrument's bank word: bit 31 marks a drum kit, bits 8-14 are controller 0 (bank
// select, most significant) and bits 0-6 controller 32 (least significant).
constexpr uint32_t kBankDrums = 0x80000000;

// Loop types of "wsmp": forward loops play for as long as the note sounds; release loops
// (Level 2) only until the note is released, when the wave plays on to its end.
constexpr uint32_t kLoopForward = 0;
constexpr uint32_t kLoopRelease = 1;

constexpr uint16_t kPcmFormat = 1;

// Connection sources and controls.
constexpr uint16_t kSrcNone = 0x000;
constexpr uint16_t kSrcLfo = 0x001;
constexpr uint16_t kSrcKeyOnVelocity = 0x002;
constexpr uint16_t kSrcKeyNumber = 0x003;
constexpr uint16_t kSrcVibrato = 0x009;
constexpr uint16_t kSrcModWheel = 0x081;

// Connection destinations.
constexpr uint16_t kDstGain = 0x001;  // "attenuation" in Level 1
constexpr uint16_t kDstPitch = 0x003;
constexpr uint16_t kDstPan = 0x004;
constexpr uint16_t kDstLfoFrequency = 0x104;
constexpr uint16_t kDstLfoStartDelay = 0x105;
constexpr uint16_t kDstVibratoFrequency = 0x114;
constexpr uint16_t kDstVibratoStartDelay = 0x115;
constexpr uint16_t kDstEg1AttackTime = 0x206;
constexpr uint16_t kDstEg1DecayTime = 0x207;
constexpr uint16_t kDstEg1ReleaseTime = 0x209;
constexpr uint16_t kDstEg1SustainLevel = 0x20A;
constexpr uint16_t kDstEg1DelayTime = 0x20B;
constexpr uint16_t kDstEg1HoldTime = 0x20C;

// Transforms: Level 1 keeps the curve in the whole word, Level 2 the output curve in bits 0-3
// and the source's curve in bits 10-13.
constexpr uint16_t kTransformConcave = 1;

// The scales are fixed point with 16 bits of fraction, in units that depend on the destination:
// time cents (1200 per doubling of a time in seconds), cents of pitch, tenths of a percent, and
// tenths of a decibel of gain. kScaleZeroTime stands for a time of 0.
constexpr int32_t kScaleZeroTime = INT32_MIN;
constexpr double kScaleOne = 65536.0;

inline double SecondsFromTimecents(int32_t scale) {
  return scale == kScaleZeroTime ? 0.0 : std::exp2(scale / kScaleOne / 1200.0);
}

inline int32_t TimecentsFromSeconds(double seconds) {
  return seconds <= 0 ? kScaleZeroTime
                      : static_cast<int32_t>(std::lround(std::log2(seconds) * 1200.0 * kScaleOne));
}

// Hertz from absolute pitch cents (6900 is 440 Hz).
inline double HertzFromAbsoluteCents(int32_t scale) {
  return 440.0 * std::exp2((scale / kScaleOne - 6900.0) / 1200.0);
}

}  // namespace dls
