#pragma once

#include <string>

class PlatformHost;

// Logged once, after the first pass of the frame loop that drew a frame.
constexpr char kFirstFrameLogLine[] = "First frame drawn, taking input";

// The program's run on the main thread: start-up, the frame loop, shutdown. The decisions live
// here; PlatformHost does what only the operating system can.

// The whole program: the application object gets each blank-separated word of the command line
// (consecutive blanks give empty words), then the start-up hooks run in order (OnStartup,
// BeforeVideoInit, the start-up video mode, the window and renderer, Init), then the frame loop
// until the window is closed, then shutdown. A failed video set-up or Init shows a message box
// and ends the program. Returns 0 on every path.
int RunProgram(PlatformHost& host, const std::string& commandLine);

// (Re)makes the main window for the current video mode and starts the renderer on it; tells the
// application when the video is ready (GUI message 57). False when the window or the renderer
// cannot be made.
bool InitVideo(PlatformHost& host);

// One pass of the frame loop: Alt+Enter, the update and draw (or an idle sleep), the frame-rate
// limit, the application's requests, the window messages. False once the loop is to end. After
// the first pass that drew a frame it logs "First frame drawn, taking input" (kFirstFrameLogLine),
// once per run: from then on the window shows the game and what is sent to it reaches the game,
// so scripts and tests that drive a program wait for this line.
bool RunFramePass(PlatformHost& host);

// Acts on the application's requests, front first, each removed before it is acted on: keyboard
// off (2), connection request (3, answered with GUI message 19), frame-rate limit (4), close (6,
// 34), video change (7; 1005 drops the other queued 1005s first). A video change ends the
// draining for this pass; other kinds are dropped. Without a video change a frame is submitted
// while the window is active and not minimised. False when a video change failed.
bool DrainOSMessages(PlatformHost& host);

// A video-mode change: the frame is drawn; unless minimised the application goes to the
// background around it, textures are released and reloaded, and past the second change (or at
// once on an Intel GPU, vendor 0x8086) the window and renderer are made anew. False when the new
// window cannot be made ("Error changing video mode").
bool HandleVideoChange(PlatformHost& host);

// The background and shutdown hooks of a living application, the renderer, the main window, the
// socket library.
void ShutdownProgram(PlatformHost& host);
