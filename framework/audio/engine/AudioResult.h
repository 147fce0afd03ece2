#pragma once

#include <cstdint>

// The numbered result of every audio engine call. 0 is success; the numbers are logged, so they
// stay as they are.
enum class AudioResult : int32_t {
  kOk = 0,
  kFileNotFound = 1,
  kFileBad = 2,
  kFormat = 3,
  kInvalidHandle = 4,
  kInvalidParam = 5,
  kInvalidPosition = 6,
  kMemory = 7,
  kUninitialized = 8,
  kInitialized = 9,
  kOutputInit = 10,
  kOutputDriverCall = 11,
  // The output could not open a sound buffer in the asked format; the audio manager retries
  // with 48000 Hz stereo on this number.
  kOutputCreateBuffer = 48,
};

// One sentence that explains the result, for logs.
const char* AudioResultText(AudioResult result);
