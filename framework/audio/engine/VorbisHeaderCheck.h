#pragma once

#include <cstddef>
#include <cstdint>

// Checks the comment and setup headers of an Ogg Vorbis file before stb_vorbis reads them.
// stb_vorbis allocates what their counts and lengths say before it reads what they count, so
// every count must be carried by the header's own bytes: a comment's lengths must stay inside
// its packet, and no codebook may claim more entries or values than the setup packet has bits
// (nor, without a lookup table, more entries times dimensions). A codebook's values must also
// be ones that stb_vorbis's set-up computes without overflowing.
// Null when the headers pass, else the fault, for the log.
const char* VorbisHeaderFault(const uint8_t* data, size_t size);
