#pragma once

#include <cstdint>

// Float samples, full scale at -1.0 and 1.0, turned into the engine's 16-bit samples.

// The nearest 16-bit sample. Values beyond full scale clamp, and NaN gives 0: a damaged file
// decodes to any float at all.
int16_t FloatToSample(float value);

// Converts count interleaved frames of sourceChannels into frames of outputChannels (at most
// sourceChannels). With as
// many channels out as in, each keeps its place; three to six channels mix down to two by their
// places in a Vorbis stream (front, centre and rear left to the left, centre and LFE to both
// sides); of more than six channels the first outputChannels are taken.
void ConvertFloatFrames(const float* frames, int32_t sourceChannels, uint32_t count, int32_t outputChannels,
                        int16_t* out);
