/*
 * Gives each AudioResult a fixed sentence, which ReportAudioError logs next to the number.
 */
#include "audio/engine/AudioResult.h"

const char* AudioResultText(AudioResult result) {
  switch (result) {
    // Every text is a string literal with static storage, so callers may keep the pointer for as
    // long as they like.
    case AudioResult::kOk: return "No errors.";
    case AudioResult::kFileNotFound: return "File not found.";
    case AudioResult::kFileBad:
      return "Error loading file: it is damaged or its header does not fit its size.";
    case AudioResult::kFormat: return "Unsupported file or audio format.";
    case AudioResult::kInvalidHandle:
      return "The channel handle is invalid: the channel has stopped or was reused.";
    case AudioResult::kInvalidParam: return "An invalid parameter was passed to this function.";
    case AudioResult::kInvalidPosition: return "The position is past the end of the sound.";
    case AudioResult::kMemory: return "Not enough memory.";
    case AudioResult::kUninitialized: return "The system is not initialised yet.";
    case AudioResult::kInitialized: return "Cannot do this once the system is initialised.";
    case AudioResult::kOutputInit: return "The output could not be started.";
    case AudioResult::kOutputDriverCall: return "A call to the sound device failed.";
    case AudioResult::kOutputCreateBuffer:
      return "The output could not create a sound buffer in this format.";
  }
  // Any value outside the listed enumerators, such as an integer cast to AudioResult, falls
  // through the switch to this text.
  return "Unknown result.";
}
