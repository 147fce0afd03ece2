#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/engine/DlsBank.h"
#include "audio/engine/SoundDecoder.h"

// MIDI music as a sound: the song of a Standard MIDI File played by a MidiSynth through a DLS
// bank, rendered in stereo at the output's rate while it plays. Every event sounds on the frame
// its time falls on. Its length is the song's, up to its last event; reading on past it, every
// note is released and dies away for up to a few seconds of tail, the end of which fades out
// whatever still sounds. Looping to the start from the length, the notes of the ending pass die
// away in the same way while the new pass plays. Seeking replays the events before the frame
// without rendering them, so instruments and controllers are as they would be, and the notes that
// start on the frame sound; what sounded stops, and a channel that seeks fades out what it played
// over a few milliseconds (GetSeekFadeFrames).

// A decoder over the MIDI bytes (which it does not keep). Without a bank, kFormat with a log
// line; a damaged file or a song without length gives kFileBad with one.
AudioResult OpenMidiDecoder(const uint8_t* data, size_t size, std::shared_ptr<const DlsBank> bank,
                            int32_t sampleRate, std::unique_ptr<SoundDecoder>& decoder);
