#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sound fixtures: the build's sound files beside the test program (audio/), and Ogg files
// changed as a hostile file would be.

// The bytes of the sound file in audio/ (a test failure when it is missing).
std::vector<uint8_t> SoundFixture(const std::string& name);

// The Ogg file with the bytes written at the offset into its header packet of the type (1 the
// identification header, 3 the comment header, 5 the setup header), from the packet's type byte.
std::vector<uint8_t> WithHeaderBytes(std::vector<uint8_t> ogg, uint8_t packetType, size_t offset,
                                     const std::vector<uint8_t>& bytes);

// The Ogg file with its last page's granule position (the stream's length in frames, as the
// file claims it) replaced, and that page's checksum made right again.
std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> ogg, uint64_t granule);
