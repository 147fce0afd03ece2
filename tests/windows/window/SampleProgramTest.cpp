// The sample program (source/) run as a child process: it opens its window, shows its screen
// (made with the GUI construction kit, fading in), keeps its settings in "save.dat", clicks a
// button, opens DirectInput (wine attaches no controllers), steers its arcade input with the arrow
// keys, shows prices that the purchase service (a loopback server here) sends, logs the faked
// answers of purchases made with a key and with a Buy button, scrolls its text box with the wheel
// (the box's bar, shown inside it, comes down; where it stood is kept in the settings), takes keys
// into its text field and the committed line into its text box (both logged) and its chat lobby,
// whose tabs switch the chat's lines, opens its resolution menu with its Options button and closes
// it with Escape (logged), and ends through its window's close message. Its save folder is the one
// of the build's own wine prefix. One run does it all: runs side by side would share the save
// folder. Every look at the screen or the log waits until what it checks holds, up to a generous
// limit, never for a fixed time.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChildProgram.h"
#include "ClientPixels.h"
#include "core/VariantDB.h"
#include "platform/FileSystem.h"
#include "support/LoopbackServer.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
// For what the screen comes to show: the scene fades in over 600 ms of game time, which a loaded
// machine may take many seconds to draw.
constexpr DWORD kScreenTimeoutMs = 60000;
// The faked answer of a purchase comes three seconds after it starts.
constexpr DWORD kPurchaseAnswerTimeoutMs = 30000;
constexpr DWORD kKeysTimeoutMs = 30000;
// A point inside the sample's scrolling text box: 200 wide, 16 from the right edge, from about 230
// to 450 down (220 high).
constexpr int kAboutPointFromRight = 116;
constexpr int kAboutPointY = 330;
constexpr int kAboutHeight = 220;
constexpr int kWheelNotches = 3;
// The box's vertical bar stands inside its right edge: a column 8 wide, 32 from the client's right
// edge, whose thumb is drawn in the scroll area's colour.
constexpr int kAboutBarFromRight = 32;
constexpr int kAboutBarWidth = 8;
constexpr uint32_t kScrollThumb = 0xFFE1A4;

// The scene's colours and where the sample puts things: the panel is centred, half the screen
// wide and a third high; the title is centred above it at 0.3 of the panel's top.
constexpr uint32_t kBackground = 0x382A1E;
constexpr uint32_t kBar = 0x4FB0F2;
constexpr uint32_t kMenuCentre = 0x243A51;  // the middle pixel of the menu picture
constexpr uint32_t kWhiteText = 0xFFFFFF;
constexpr uint32_t kShadow = 0x000000;
constexpr uint32_t kButton = 0x3C6E9A;
constexpr uint32_t kTick = 0x5FD35F;
constexpr uint32_t kKnob = 0xDEBF4F;

// The first of the sample's buttons: its box's top-left corner and size in client pixels. The
// check box "Music" is 120 below it; the slider's knob stands at the right end of its bar, at
// the music's full volume.
constexpr int kButtonLeft = 16;
constexpr int kButtonTop = 250;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 44;
constexpr int kCheckBoxTop = kButtonTop + 120;
constexpr int kCheckBoxSide = 32;
constexpr POINT kKnobCentre = {210, 506};
// The "Buy" of the shop's second row (the gem chest), from the right edge.
constexpr int kBuyChestFromRight = 14;
constexpr int kBuyChestY = 121;
// A point on the Options button below the right column, from the right edge.
constexpr int kOptionsFromRight = 190;
constexpr int kOptionsY = 518;

// The chat lobby at the bottom of the right column: its box is the column's width and an eighth of
// the client height, 16 above the bottom; the five tab buttons ("All", "World", "Private",
// "System", "Custom"), each 9 % of the width tall and 10/24 of that wide with 2 between, stand 4
// above it. World lines are white, system lines gold.
constexpr int kChatFromRight = 216;
constexpr int kChatWidth = 200;
constexpr int kChatMargin = 16;
constexpr int kChatLineHeight = 24;
constexpr uint32_t kGoldText = 0xFFD040;

struct ChatBox {
  int left, top, right, bottom;
};
ChatBox ChatBoxOf(const RECT& client) {
  const int bottom = client.bottom - kChatMargin;
  return {client.right - kChatFromRight, bottom - client.bottom / 8,
          client.right - kChatFromRight + kChatWidth, bottom};
}
// The middle of the tab button at the index.
POINT ChatTabCentre(const RECT& client, int index) {
  const ChatBox box = ChatBoxOf(client);
  const double height = client.right * 0.09;
  const double width = height * 10 / 24;
  return POINT{box.left + static_cast<int>((width + 2) * index + width / 2),
               box.top - 4 - static_cast<int>(height / 2)};
}
int WhiteTextIn(const ClientPixels& screen, const ChatBox& box, int top) {
  return screen.Count(box.left, top, box.right, box.bottom, kWhiteText, 40);
}
// The chat's lines of the "All" tab end with the typed line; the "System" tab shows only the gold
// greeting; the "World" tab shows white lines.
ScreenCheck ChatShowsTheTypedLine(const ChatBox& chat) {
  return [chat](const ClientPixels& screen) {
    std::string amiss;
    Note(amiss, WhiteTextIn(screen, chat, chat.bottom - kChatLineHeight) > 20, "hello in the chat");
    return amiss;
  };
}
ScreenCheck ChatShowsTheSystemLine(const ChatBox& chat) {
  return [chat](const ClientPixels& screen) {
    std::string amiss;
    Note(amiss, WhiteTextIn(screen, chat, chat.top) == 0, "only the gold system line");
    Note(amiss, screen.Count(chat.left, chat.top, chat.right, chat.bottom, kGoldText, 60) > 20,
         "the gold line");
    return amiss;
  };
}
ScreenCheck ChatShowsTheWorldLines(const ChatBox& chat) {
  return [chat](const ClientPixels& screen) {
    std::string amiss;
    Note(amiss, WhiteTextIn(screen, chat, chat.top) > 100, "the world lines");
    return amiss;
  };
}

// The scene as it stands once faded in.
std::string SceneAmiss(const ClientPixels& screen) {
  const int width = screen.Width();
  const int height = screen.Height();
  std::string amiss;
  Note(amiss, width > 600 && height > 400, "a client area larger than 600 x 400");
  if (!amiss.empty()) {
    return amiss;
  }
  const int panelLeft = (width - width / 2) / 2;
  const int panelTop = (height - height / 3) / 2;
  const int panelBottom = panelTop + height / 3;
  Note(amiss, screen.Near(4, height / 2, kBackground, 4), "the background box");
  Note(amiss, screen.Near(panelLeft + 18, panelBottom - 32, kBar, 8), "the bar that fills");
  Note(amiss, screen.Near(panelLeft + 24 + 60, panelTop + 24 + 40, kMenuCentre, 16), "the menu picture");
  const int titleTop = panelTop * 3 / 10;
  const int centre = width / 2;
  Note(amiss, screen.Count(centre - 120, titleTop, centre + 120, titleTop + 40, kWhiteText, 40) > 50,
       "the title");
  Note(amiss, screen.Count(centre - 120, titleTop, centre + 120, titleTop + 40, kShadow, 40) > 30,
       "the title's shadow");
  Note(amiss, screen.Near(kButtonLeft + 8, kButtonTop + 12, kButton, 8), "a button's box");
  Note(amiss,
       screen.Count(kButtonLeft, kCheckBoxTop, kButtonLeft + kCheckBoxSide, kCheckBoxTop + kCheckBoxSide,
                    kTick, 24) > 10,
       "the ticked check box");
  Note(amiss,
       screen.Count(kKnobCentre.x - 10, kKnobCentre.y - 14, kKnobCentre.x + 10, kKnobCentre.y + 14, kKnob,
                    32) > 50,
       "the slider's knob");
  return amiss;
}

// The rows of the about box's thumb, the bottom one excluded; empty when no thumb is seen.
struct ThumbRows {
  int top = 0;
  int bottom = 0;
  int Length() const { return bottom - top; }
};
ThumbRows AboutThumb(const ClientPixels& screen) {
  const int left = screen.Width() - kAboutBarFromRight;
  ThumbRows thumb;
  for (int y = kAboutPointY - kAboutHeight / 2 - 20; y < kAboutPointY + kAboutHeight / 2 + 20; ++y) {
    // Text under the bar leaves some of a row's pixels to the thumb.
    if (screen.Count(left, y, left + kAboutBarWidth, y + 1, kScrollThumb, 12) >= kAboutBarWidth / 2) {
      thumb.top = thumb.Length() > 0 ? thumb.top : y;
      thumb.bottom = y + 1;
    }
  }
  return thumb;
}
// The thumb, seen at the top before, has come down a tenth of its travel: the text has scrolled a
// tenth of the way, as the settings will say at exit.
ScreenCheck AboutScrolledATenthFrom(const ThumbRows& start) {
  return [start](const ClientPixels& screen) {
    const ThumbRows now = AboutThumb(screen);
    std::string amiss;
    Note(amiss, now.Length() > 0 && now.top - start.top > (kAboutHeight - start.Length()) / 10,
         "the about box's thumb a tenth of the way down");
    return amiss;
  };
}

// Turns the wheel towards the user over the client point, as the mouse would there.
void TurnWheelDownAt(HWND window, POINT point, int notches) {
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  for (int i = 0; i < notches; ++i) {
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(point.x, point.y));
  }
}

}  // namespace

// A key pressed and released, as the system posts it.
void PostKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

TEST(
    SampleProgram,
    KeepsItsSettingsClicksSteersShowsPricesBuysScrollsTypesOpensItsResolutionMenuAndEndsThroughItsCloseMessage) {
  // The purchase service, which raises the gem bag's price.
  LoopbackServer store;
  const std::string prices = R"([{"id": "mv_quarn_gem_bag", "price": "2.49", "currency_iso": "USD"}])";
  store.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(prices.size()) + "\r\n\r\n" + prices,
                  LoopbackServer::Ending::kClose});
  const std::string saveFolder = GetPerUserDataFolder("Blockvale");
  CreateDirectoryA(saveFolder.c_str(), nullptr);
  VariantDB before;
  before.VarByName("fullscreen")->Set(uint32_t(0));
  before.VarByName("sampleTestMarker")->Set(uint32_t(7));
  before.VarByName("purchaseServiceHost")->Set("127.0.0.1:" + std::to_string(store.GetPort()));
  ASSERT_TRUE(before.Save(saveFolder + "save.dat", false));

  const ChildProgram program(BLOCKVALE_PROGRAM);
  ASSERT_TRUE(program.Started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WaitForScreen(window, &SceneAmiss, kScreenTimeoutMs), "")
      << "missing once the scene has faded in";
  const std::string log = saveFolder + "log.txt";
  EXPECT_TRUE(FileComesToHold(log, "Gamepad provider DirectX initialized.", kStartTimeoutMs));
  EXPECT_TRUE(FileComesToHold(log, "audio/music.dls", kStartTimeoutMs)) << "the music's bank is loaded";
  Click(window, kButtonLeft + kButtonWidth / 2, kButtonTop + kButtonHeight / 2);
  EXPECT_TRUE(FileComesToHold(log, "Button \"Click (P)\" selected", kStartTimeoutMs));
  PostMessageA(window, WM_KEYDOWN, VK_LEFT, 0);
  PostMessageA(window, WM_KEYUP, VK_LEFT, 0xC0000001);
  EXPECT_TRUE(FileComesToHold(log, "Arcade key 500006 pressed", kStartTimeoutMs));
  EXPECT_TRUE(FileComesToHold(log, "Arcade key 500006 released", kStartTimeoutMs));
  PostMessageA(window, WM_KEYDOWN, 'B', 0);
  PostMessageA(window, WM_KEYUP, 'B', 0xC0000001);
  EXPECT_TRUE(FileComesToHold(log,
                              "Purchase of mv_quarn_gem_bag ended: result 1, Faked order for testing: error",
                              kPurchaseAnswerTimeoutMs));
  EXPECT_TRUE(FileComesToHold(log, "Prices: Gem bag $2.49, Gem chest $1.99", kStartTimeoutMs));
  RECT client = {};
  GetClientRect(window, &client);
  Click(window, client.right - kBuyChestFromRight, kBuyChestY);
  EXPECT_TRUE(
      FileComesToHold(log, "Purchase of mv_quarn_gem_chest ended: result 1, Faked order for testing: error",
                      kPurchaseAnswerTimeoutMs));

  // The field takes focus; the program handles the keys that follow after it, in the order posted.
  PostKey(window, VK_RETURN);
  for (const char key : std::string("HELLO")) {
    PostKey(window, static_cast<WPARAM>(key));
  }
  EXPECT_TRUE(FileComesToHold(log, "Text field: hello", kKeysTimeoutMs));
  PostKey(window, VK_RETURN);
  EXPECT_TRUE(FileComesToHold(log, "Text box: hello", kKeysTimeoutMs));
  // The chat's newest line, at the bottom of the "All" tab, was the gold greeting; now it is "hello".
  const ChatBox chat = ChatBoxOf(client);
  EXPECT_TRUE(FileComesToHold(log, "Chat tab All: 5 lines", kKeysTimeoutMs));
  EXPECT_EQ(WaitForScreen(window, ChatShowsTheTypedLine(chat), kScreenTimeoutMs), "");
  const POINT systemTab = ChatTabCentre(client, 3);
  Click(window, systemTab.x, systemTab.y);
  EXPECT_TRUE(FileComesToHold(log, "Chat tab System: 1 lines", kKeysTimeoutMs));
  EXPECT_EQ(WaitForScreen(window, ChatShowsTheSystemLine(chat), kScreenTimeoutMs), "");
  const POINT worldTab = ChatTabCentre(client, 1);
  Click(window, worldTab.x, worldTab.y);
  EXPECT_TRUE(FileComesToHold(log, "Chat tab World: 3 lines", kKeysTimeoutMs));
  EXPECT_EQ(WaitForScreen(window, ChatShowsTheWorldLines(chat), kScreenTimeoutMs), "");
  const ThumbRows aboutTop = AboutThumb(ClientPixels(window));
  EXPECT_GT(aboutTop.Length(), 0) << "the about box shows its bar";
  TurnWheelDownAt(window, POINT{client.right - kAboutPointFromRight, kAboutPointY}, kWheelNotches);
  EXPECT_EQ(WaitForScreen(window, AboutScrolledATenthFrom(aboutTop), kScreenTimeoutMs), "")
      << "the text glides";

  // The resolution menu covers the screen with the menu picture until Escape closes it.
  const POINT middle = {client.right / 2, client.bottom / 2};
  EXPECT_FALSE(ClientPixels(window).Near(middle.x, middle.y, kMenuCentre, 16));
  Click(window, client.right - kOptionsFromRight, kOptionsY);
  EXPECT_TRUE(FileComesToHold(log, "Opening the resolution menu", kKeysTimeoutMs));
  EXPECT_EQ(
      WaitForScreen(window, PixelShows(middle, kMenuCentre, true, "the menu's background"), kScreenTimeoutMs),
      "");
  PostKey(window, VK_ESCAPE);
  EXPECT_TRUE(FileComesToHold(log, "Resolution menu closed (return flag 1, mode chosen 0)", kKeysTimeoutMs));
  EXPECT_EQ(
      WaitForScreen(window, PixelShows(middle, kMenuCentre, false, "the menu slid out"), kScreenTimeoutMs),
      "");
  DWORD exitCode = 1;
  EXPECT_TRUE(program.CloseAndWait(window, kExitTimeoutMs, exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(FileComesToHold(log, "Unable to load sound", 100)) << "the MIDI music and the click play";

  VariantDB after;
  ASSERT_TRUE(after.LoadFile(saveFolder + "save.dat", nullptr));
  EXPECT_EQ(after.VarByName("sampleTestMarker")->GetUInt32(), 7u) << "loaded at start, saved at exit";
  EXPECT_EQ(after.VarByName("isBorderlessWindowMode")->GetKind(), VARIANT_UINT32) << "a bound setting";
  EXPECT_EQ(after.VarByName("useSpacebarForPunch")->GetKind(), VARIANT_UINT32);
  EXPECT_GT(after.VarByName("aboutScroll")->GetVec2().y, 0.1f) << "the text started at the top and went down";
}
