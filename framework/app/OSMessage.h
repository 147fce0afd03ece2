#pragma once

#include <cstdint>
#include <string>

// Request kinds that the Windows platform layer acts on when it drains the application's queue
// once per frame; it drops every other kind.
enum OSMessageType : int32_t {
  OSMESSAGE_KEYBOARD_OFF = 2,           // the on-screen keyboard is no longer shown
  OSMESSAGE_CONNECTION_REQUEST = 3,     // answered at once with GUI message 19
  OSMESSAGE_FRAME_RATE_LIMIT = 4,       // x: frames per second, 0 for no limit
  OSMESSAGE_QUIT = 6,                   // closes the window
  OSMESSAGE_VIDEO_MODE_CHANGED = 7,     // the video mode changed: rebuild the view or the window
  OSMESSAGE_FINISH_APP = 34,            // closes the window
  OSMESSAGE_VIDEO_MODE_REFRESH = 1005,  // as 7; several queued together make one change
};

// A request of the application to the platform layer (BaseApp::QueueOSMessage). The meaning of
// every field but the type depends on the kind; a default record has every number 0 and every
// text empty.
struct OSMessage {
  int32_t type = 0;
  int32_t parameter = 0;
  float x = 0;
  float y = 0;
  float extra[3] = {0, 0, 0};
  std::string text;
  int64_t longValue = 0;
  std::string secondText;
  std::string thirdText;
};
