// The example game of docs/GETTING_STARTED.md (examples/hello) run as a child process: once it
// logs its first frame it shows its label, its button and its image, it counts a click on the
// button at once, and it keeps the count in "save.dat" from one run to the next; its music loads
// through its own bank. Its save folder is the one of the build's own wine prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChildProgram.h"
#include "ClientPixels.h"
#include "core/VariantDB.h"
#include "platform/FileSystem.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kClickTimeoutMs = 10000;
constexpr DWORD kExitTimeoutMs = 30000;

// Where Hello.cpp puts things, in client pixels, and their colours (0xRRGGBB).
constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kWhiteText = 0xFFFFFF;
constexpr RECT kLabel = {40, 40, 400, 90};
constexpr RECT kButton = {40, 120, 240, 168};
constexpr uint32_t kButtonColor = 0x3C6E9A;
// The picture (examples/hello/badge.png): a gold disc on teal, 64 pixels square.
constexpr POINT kImage = {40, 200};
constexpr uint32_t kDisc = 0xE9C46A;
constexpr uint32_t kTeal = 0x2A9D8F;

int WhiteIn(const ClientPixels& screen, const RECT& box) {
  return screen.Count(box.left, box.top, box.right, box.bottom, kWhiteText, 40);
}

}  // namespace

TEST(HelloExample, ShowsItsLabelButtonAndImageOnItsFirstFrameAndKeepsItsClicksInItsSettings) {
  const std::string saveFolder = GetPerUserDataFolder("Hello Corvel");
  CreateDirectoryA(saveFolder.c_str(), nullptr);
  const std::string log = saveFolder + "log.txt";
  DeleteFileA(log.c_str());  // the last run's says it drew its first frame too
  VariantDB before;
  before.VarByName("clicks")->Set(uint32_t(41));
  ASSERT_TRUE(before.Save(saveFolder + "save.dat", false));

  const ChildProgram program(HELLO_PROGRAM);
  ASSERT_TRUE(program.Started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(FileComesToHold(log, "First frame drawn, taking input", kStartTimeoutMs));
  // Init names the bank before it starts the music, which logs the bank it loads.
  EXPECT_TRUE(FileComesToHold(log, "audio/hello/music.dls", 1)) << "the music loaded without Hello's bank";

  // The frame is on the screen by the time the line is in the log; the display server may show
  // it a moment later.
  const ScreenCheck firstFrame = [](const ClientPixels& screen) {
    std::string amiss;
    Note(amiss, screen.Near(kImage.x + 32, kImage.y + 32, kDisc, 16), "the image");
    Note(amiss, screen.Near(kImage.x + 3, kImage.y + 3, kTeal, 16), "the image's corner");
    Note(amiss, screen.Near(600, 400, kBackground, 4), "the background");
    Note(amiss, WhiteIn(screen, kLabel) > 100, "the label");
    Note(amiss, screen.Near(kButton.left + 4, kButton.top + 4, kButtonColor, 8), "the button's box");
    Note(amiss, WhiteIn(screen, kButton) > 40, "the button's text");
    return amiss;
  };
  EXPECT_EQ(WaitForScreen(window, firstFrame, kClickTimeoutMs), "");

  Click(window, (kButton.left + kButton.right) / 2, (kButton.top + kButton.bottom) / 2);
  EXPECT_TRUE(FileComesToHold(log, "Clicked 42 times", kClickTimeoutMs));
  EXPECT_FALSE(FileComesToHold(log, "Unable to", 1))
      << "the music or the chime (played before the click is logged) did not load";
  DWORD exitCode = 1;
  EXPECT_TRUE(program.CloseAndWait(window, kExitTimeoutMs, exitCode));
  EXPECT_EQ(exitCode, 0u);

  VariantDB after;
  ASSERT_TRUE(after.LoadFile(saveFolder + "save.dat", nullptr));
  EXPECT_EQ(after.VarByName("clicks")->GetUInt32(), 42u) << "loaded at start, counted, saved at exit";
}
