#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DlsWriter.h"
#include "MidiWriter.h"
#include "audio/engine/DlsBank.h"
#include "audio/engine/SoundDecoder.h"

// Banks, songs and measurements for the tests of the MIDI synthesizer: banks and songs are made
// with the project's writers (tools/), and the rendered sound is measured the way an ear would,
// by its pitch, loudness and onset.

// The rate the tests render at.
constexpr int32_t kSynthTestRate = 48000;
constexpr uint16_t kSongTicksPerQuarter = 480;

// A sine wave of the amplitude with a whole number of samples per period, so that a loop over
// whole periods is seamless.
std::vector<int16_t> SineWave(uint32_t samples, uint32_t period, int16_t amplitude);

// A region over every key that plays the wave looped whole, with the unity note and connections.
DlsRegionToWrite LoopedRegion(uint32_t wave, uint32_t waveSamples, uint16_t unityNote,
                              std::vector<DlsConnectionToWrite> connections = {});

// A bank of one instrument (program 0) whose region loops a 441 Hz sine (a period of 100 samples
// at 44100 Hz) with unity note 69, and the connections.
DlsBankToWrite ToneBank(std::vector<DlsConnectionToWrite> connections = {});

// The bank read from its bytes; a failing test when it does not read.
std::shared_ptr<const DlsBank> ReadBank(const DlsBankToWrite& written);

// A one-track song (format 0, kSongTicksPerQuarter) of the track's events.
std::vector<uint8_t> Song(const MidiTrackWriter& track);

// The decoder of the song through the bank at kSynthTestRate; a failing test when it does not open.
std::unique_ptr<SoundDecoder> OpenSong(const std::vector<uint8_t>& song, const DlsBankToWrite& bank);
// The song's first frames (stereo, interleaved) through the bank.
std::vector<int16_t> RenderSong(const std::vector<uint8_t>& song, const DlsBankToWrite& bank,
                                uint32_t frames);

// One side (0 left, 1 right) of stereo frames, from frame first for count frames.
std::vector<int16_t> SideOf(const std::vector<int16_t>& stereo, int side, size_t first, size_t count);
// The frequency of a tone in mono samples, from the rising zero crossings.
double FrequencyOf(const std::vector<int16_t>& samples, int32_t rate);
double RmsOf(const std::vector<int16_t>& samples);
int PeakOf(const std::vector<int16_t>& samples);
// The largest step between two samples that follow one another.
int SteepestStep(const std::vector<int16_t>& samples);
// The first stereo frame with a sample above the level; the frame count when none.
size_t FirstFrameAbove(const std::vector<int16_t>& stereo, int level);
