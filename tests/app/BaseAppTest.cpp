/*
 * Exercises the shared application class through TestApp, driving it one frame at a time with
 * Step, or with UpdateFrame and RenderFrame called directly, and checking what reaches its
 * signals, records and queues. Input arrives as queued GUI messages, which Step delivers through
 * the message manager; DeliverGui and PointerSignals wrap that path for the pointer tests. Sound
 * requests go through the same queue to whatever audio manager exists, here a FakeAudioManager
 * that lists the calls it receives. The render tests compare the recording backend's draws, and
 * the shutdown tests check that the entity tree is destroyed after the alive flag is cleared and
 * before cached textures are freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "audio/AudioManager.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "graphics/gpu/RecordingBackend.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"
#include "support/CallTrace.h"
#include "support/FakeAudioManager.h"
#include "support/FixtureFile.h"
#include "support/FontFixture.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

// QueueCallStaticFunction takes a plain function pointer, so RecordMessage cannot capture a trace;
// a test must point this at its local trace before the queued call runs.
CallTrace* g_trace = nullptr;

void RecordMessage(VariantList*) { g_trace->Record("message"); }

}  // namespace

// The root's name changes from "Root" to "root" with Init. A second Init still returns true and
// leaves the application initialized, and only a log line shows that it was repeated.
TEST(BaseApp, InitNamesTheRootAndASecondInitOnlyLogs) {
  TestApp& app = static_cast<TestApp&>(*GetApp());
  EXPECT_EQ(app.GetEntityRoot()->GetName(), "Root");
  EXPECT_FALSE(app.IsInitialized());
  EXPECT_TRUE(app.Init());
  EXPECT_TRUE(app.IsInitialized());
  EXPECT_EQ(AppRootEntity()->GetName(), "root");

  LogCapture log;
  EXPECT_TRUE(app.Init());
  EXPECT_TRUE(log.Contains("Why are we initting more than once?"));
  EXPECT_TRUE(app.IsInitialized());
}

// The trace fixes the order inside one step: the clocks advance first, so the hook already reads
// tick 16, then the due queued message runs, and the update signal comes last, with a null list.
TEST(BaseApp, UpdateFrameRunsClocksHookMessagesThenTheUpdateSignal) {
  TestApp& app = InitTestApp();
  CallTrace trace;
  g_trace = &trace;
  app.SetFrameHook([&] { trace.Record("hook@" + std::to_string(app.GetTickMs(TIMER_SYSTEM))); });
  app.UpdateSignal().connect([&](VariantList* list) {
    EXPECT_EQ(list, nullptr);
    trace.Record("update");
  });
  // A delay of 16 equals the step below, so the call is due exactly on this frame's tick rather
  // than on the next one.
  GetMessageManager()->QueueCallStaticFunction(&RecordMessage, 16, nullptr, TIMER_SYSTEM);

  app.Step(16);
  EXPECT_EQ(trace.Joined(), "hook@16 message update");
}

// The render list carries the origin in slot 0 and nothing in slot 1.
TEST(BaseApp, RenderFrameFiresTheRenderSignalFromTheOrigin) {
  TestApp& app = InitTestApp();
  int renders = 0;
  app.RenderSignal().connect([&](VariantList* list) {
    ++renders;
    EXPECT_EQ((*list)[0].GetVec2(), Vec2(0, 0));
    EXPECT_FALSE((*list)[1].IsSet());
  });
  app.Step(16);
  EXPECT_EQ(renders, 1);
}

// Two 16 ms steps bring both timers to 32. Once the game timer is paused, a third step moves only
// the system timer, to 48; the game tick stays at 32 and the running flag reads 0.
TEST(BaseApp, TickAccessorsFollowTheTimerAndItsPause) {
  TestApp& app = InitTestApp();
  app.Step(16);
  app.Step(16);
  EXPECT_EQ(AppTickMs(TIMER_GAME), 32u);
  EXPECT_EQ(AppTickMs(TIMER_SYSTEM), 32u);
  EXPECT_EQ(app.GetFrameDeltaMs(), 16);
  EXPECT_EQ(AppGameTickRunning(), 1u);

  app.GetGameTimer().SetPaused(true);
  app.Step(16);
  EXPECT_FALSE(app.IsGameTickRunning());
  EXPECT_EQ(AppGameTickRunning(), 0u);
  EXPECT_EQ(app.GetGameTickMs(), 32u);
  EXPECT_EQ(AppTickMs(TIMER_SYSTEM), 48u);
}

// A queued GUI message is never handled during the queuing call; the signal fires only when a step
// drains the queue.
TEST(BaseApp, AVideoReadyMessageFiresTheVideoReadySignal) {
  TestApp& app = InitTestApp();
  int fired = 0;
  app.VideoReadySignal().connect([&] { ++fired; });
  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  EXPECT_EQ(fired, 0) << "never during the sender's call";
  app.Step(16);
  EXPECT_EQ(fired, 1);
}

// The child's destroy slot sees IsAppAlive false, which proves the order inside ShutdownTestApp.
// Afterwards the tick accessors read 0 rather than failing.
TEST(BaseApp, ShutdownClearsTheAliveFlagAndDeletesTheTree) {
  GetApp();
  EXPECT_TRUE(IsAppAlive());
  Entity* child = AppRootEntity()->AddEntity(new Entity("child"));
  bool destroyed = false;
  child->GetDestroySignal().connect([&](Entity*) {
    destroyed = true;
    EXPECT_FALSE(IsAppAlive()) << "the tree dies after the alive flag is cleared";
  });
  ShutdownTestApp();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsAppAlive());
  EXPECT_EQ(GetAppIfCreated(), nullptr);
  EXPECT_EQ(AppTickMs(TIMER_GAME), 0u);
  EXPECT_EQ(AppGameTickRunning(), 0u);
}

// Each of these calls runs with no application present, and none of them may create a new one as a
// side effect.
TEST(BaseApp, AfterShutdownTheLowerLayersReachNoApplication) {
  InitTestApp();
  ShutdownTestApp();
  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  GetMessageManager()->Update();
  LogMessage("after shutdown");
  ReportError("after shutdown");
  SetupScreenInfo(800, 600, 1);
  SetKeyboardActive(true);
  Entity orphan("orphan");
  orphan.EnableRecreateSelf();
  EXPECT_EQ(GetAppIfCreated(), nullptr) << "nothing below the application makes a new one";
}

namespace {

// Delivers one GUI message of the given type at once (through the message manager, as the
// window procedure's messages arrive).
void DeliverGui(TestApp& app, int32_t type, float x, float y, int32_t finger, int32_t modifiers = 0) {
  // The message is queued with no delay, so a one-millisecond step is enough to deliver it.
  GetMessageManager()->QueueGUIMessageXYII(type, x, y, finger, modifiers, 0, TIMER_SYSTEM);
  app.Step(1);
}

// Counts the firings of the two pointer signals and keeps a copy of the last list.
struct PointerSignals {
  // Both slots copy into the same list, so last holds whichever signal fired most recently; the
  // copy is needed because the list handed to a slot is not kept.
  explicit PointerSignals(TestApp& app) {
    app.InputSignal().connect([this](VariantList* list) {
      ++input;
      last.Assign(*list);
    });
    app.InputMoveSignal().connect([this](VariantList* list) {
      ++move;
      last.Assign(*list);
    });
  }
  int input = 0;
  int move = 0;
  VariantList last;
};

}  // namespace

// A move before any press fires nothing. Travel is kept per axis without sign: moving from (10,10)
// to (13,6) is (+3,-4) but reads (3,4). The input count of 2 covers the press and the move; slot 2
// holds the finger as a uint32 and slot 3 holds the modifier bits.
TEST(BaseAppInput, AMoveCountsOnlyWhileTheFingerIsDown) {
  TestApp& app = InitTestApp();
  PointerSignals signals(app);
  DeliverGui(app, GUI_MESSAGE_CLICK_MOVE, 13, 6, 1);
  EXPECT_EQ(signals.input, 0);
  EXPECT_FALSE(app.GetTouchInputTrackInfo(1)->IsDown());

  DeliverGui(app, GUI_MESSAGE_CLICK_START, 10, 10, 1);
  EXPECT_EQ(app.GetTouchInputTrackInfo(1)->GetTravel(), Vec2(0, 0))
      << "a finger that had no position moved nowhere";
  DeliverGui(app, GUI_MESSAGE_CLICK_MOVE, 13, 6, 1, 4);
  EXPECT_EQ(signals.input, 2);
  const TouchInputTrackInfo& touch = *app.GetTouchInputTrackInfo(1);
  EXPECT_EQ(touch.GetTravel(), Vec2(3, 4));
  EXPECT_EQ(touch.GetPreviousPosition(), Vec2(10, 10));
  EXPECT_EQ(signals.last[0].GetInt32(), GUI_MESSAGE_CLICK_MOVE);
  EXPECT_EQ(signals.last[1].GetVec2(), Vec2(13, 6));
  EXPECT_EQ(signals.last[2].GetKind(), VARIANT_UINT32);
  EXPECT_EQ(signals.last[2].GetUInt32(), 1u);
  EXPECT_EQ(signals.last[3].GetUInt32(), 4u);

  // A raw move still reaches the input signal, bringing the count to 3, but leaves the finger's
  // position unchanged.
  DeliverGui(app, GUI_MESSAGE_CLICK_MOVE_RAW, 14, 6, 1);
  EXPECT_EQ(signals.input, 3);
  EXPECT_EQ(touch.GetPosition(), Vec2(13, 6)) << "a raw move changes no record";
}

// A release resets the position to (-1,-1) and clears the travel, but the handled mark and its
// entity survive until the next press, which also clears the secondary claim.
TEST(BaseAppInput, AReleaseKeepsTheHandledMarkUntilTheNextPress) {
  TestApp& app = InitTestApp();
  Entity handler("handler");
  DeliverGui(app, GUI_MESSAGE_CLICK_START, 5, 5, 0);
  TouchInputTrackInfo& touch = *app.GetTouchInputTrackInfo(0);
  touch.MarkHandled(true, &handler);
  touch.SetSecondaryClaim(true, &handler);

  DeliverGui(app, GUI_MESSAGE_CLICK_END, 7, 5, 0);
  EXPECT_FALSE(touch.IsDown());
  EXPECT_EQ(touch.GetPosition(), Vec2(-1, -1));
  EXPECT_EQ(touch.GetTravel(), Vec2(0, 0));
  EXPECT_TRUE(touch.IsHandled());
  EXPECT_EQ(touch.GetHandlingEntity(), &handler);

  DeliverGui(app, GUI_MESSAGE_CLICK_START, 8, 8, 0);
  EXPECT_FALSE(touch.IsHandled());
  EXPECT_EQ(touch.GetHandlingEntity(), nullptr);
  EXPECT_FALSE(touch.HasSecondaryClaim());
  EXPECT_EQ(touch.GetSecondaryEntity(), nullptr);
}

// With the flag set, both kinds of move (cooked and raw) go only to the move signal, and the press
// and release stay on the input signal, so each count ends at 2.
TEST(BaseAppInput, TheSeparateMoveFlagSendsOnlyMovesToTheMoveSignal) {
  TestApp& app = InitTestApp();
  PointerSignals signals(app);
  app.SetSeparateMoveFlag(1);
  DeliverGui(app, GUI_MESSAGE_CLICK_START, 1, 1, 0);
  DeliverGui(app, GUI_MESSAGE_CLICK_MOVE, 2, 1, 0);
  DeliverGui(app, GUI_MESSAGE_CLICK_MOVE_RAW, 2, 1, 0);
  DeliverGui(app, GUI_MESSAGE_CLICK_END, 2, 1, 0);
  EXPECT_EQ(signals.input, 2);
  EXPECT_EQ(signals.move, 2);
}

// Fingers 12, -1 and 1000 all fall outside the records. Each of them is dropped with a log line
// and fires no signal, and the record for finger 11 is left untouched.
TEST(BaseAppInput, AFingerOutsideTheRecordsIsIgnoredWithALogLine) {
  TestApp& app = InitTestApp();
  PointerSignals signals(app);
  LogCapture log;
  for (int32_t finger : {12, -1, 1000}) {
    DeliverGui(app, GUI_MESSAGE_CLICK_START, 1, 1, finger);
    DeliverGui(app, GUI_MESSAGE_CLICK_END, 1, 1, finger);
  }
  EXPECT_EQ(signals.input, 0);
  EXPECT_TRUE(log.Contains("Input message 0 for finger 12 ignored"));
  EXPECT_TRUE(log.Contains("Input message 1 for finger -1 ignored"));
  EXPECT_FALSE(app.GetTouchInputTrackInfo(11)->IsDown());
}

// Each case queues one message, names its expected signal through a member pointer and checks
// slots 0 to 3. Every case must also leave slots 4 and above unset.
TEST(BaseAppInput, EachEventFillsItsListAndFiresItsSignal) {
  struct Case {
    const char* name;
    std::function<void()> send;
    VariantListSignal& (BaseApp::*signal)();
    std::function<void(VariantList&)> check;
  };
  TestApp& app = InitTestApp();
  MessageManager& messages = *GetMessageManager();
  // The raw key's values pass straight through as uint32. The character's x of 97.9 is truncated
  // to 97 and its position reads as zero. The code message puts its 7 in slot 2 and a float 8 in
  // slot 0.
  const Case cases[] = {
      {"raw key",
       [&] { messages.QueueGUIMessageXYII(GUI_MESSAGE_RAW_KEY, 500006, 1, 0, 4, 0, TIMER_SYSTEM); },
       &BaseApp::RawKeySignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetKind(), VARIANT_UINT32);
         EXPECT_EQ(l[0].GetUInt32(), 500006u);
         EXPECT_EQ(l[1].GetUInt32(), 1u);
         EXPECT_EQ(l[2].GetUInt32(), 0u);
         EXPECT_EQ(l[3].GetUInt32(), 4u);
       }},
      {"wheel",
       [&] { messages.QueueGUIMessageXYII(GUI_MESSAGE_MOUSE_WHEEL, 3, 4, -120, 1, 0, TIMER_SYSTEM); },
       &BaseApp::InputSignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_MOUSE_WHEEL);
         EXPECT_EQ(l[1].GetVec2(), Vec2(3, 4));
         EXPECT_EQ(l[2].GetKind(), VARIANT_INT32);
         // The wheel amount is stored as an int32, and this helper reads it back as the float
         // -120.
         EXPECT_EQ(InputEventIntParmAsFloat(&l), -120.0f);
         EXPECT_EQ(l[3].GetUInt32(), 1u);
       }},
      {"character", [&] { messages.QueueGUIMessageXYII(GUI_MESSAGE_CHAR, 97.9f, 1, 0, 4, 0, TIMER_SYSTEM); },
       &BaseApp::InputSignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_CHAR);
         EXPECT_EQ(l[1].GetVec2(), Vec2(0, 0));
         EXPECT_EQ(l[2].GetKind(), VARIANT_UINT32);
         EXPECT_EQ(l[2].GetUInt32(), 97u);
         EXPECT_EQ(l[3].GetUInt32(), 4u);
       }},
      {"code", [&] { messages.QueueGUIMessageXY(GUI_MESSAGE_CODE, 7, 0, 0, TIMER_SYSTEM); },
       &BaseApp::InputSignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetKind(), VARIANT_FLOAT);
         EXPECT_EQ(l[0].GetFloat(), 8.0f);
         EXPECT_EQ(l[2].GetUInt32(), 7u);
       }},
      {"paste", [&] { messages.QueueGUIMessageVariant(GUI_MESSAGE_PASTE, Variant("clip"), 0); },
       &BaseApp::InputSignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_PASTE);
         EXPECT_EQ(l[2].GetKind(), VARIANT_TEXT);
         EXPECT_EQ(l[2].GetText(), "clip");
       }},
      {"replace text", [&] { messages.QueueGUIMessageVariant(GUI_MESSAGE_REPLACE_TEXT, Variant("new"), 0); },
       &BaseApp::InputSignal, [](VariantList& l) { EXPECT_EQ(l[2].GetText(), "new"); }},
      {"vec3", [&] { messages.QueueGUIMessageVariant(GUI_MESSAGE_VEC3, Variant(Vec3(1, 2, 3)), 0); },
       &BaseApp::Vec3EventSignal, [](VariantList& l) { EXPECT_EQ(l[1].GetVec3(), Vec3(1, 2, 3)); }},
      {"trackball",
       [&] { messages.QueueGUIMessageVariant(GUI_MESSAGE_TRACKBALL, Variant(Vec3(4, 5, 6)), 0); },
       &BaseApp::TrackballSignal, [](VariantList& l) { EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_TRACKBALL); }},
      {"connection ready",
       [&] { messages.QueueGUIMessageXY(GUI_MESSAGE_CONNECTION_READY, 1, 0, 0, TIMER_SYSTEM); },
       &BaseApp::ConnectionReadySignal, [](VariantList& l) { EXPECT_EQ(l[1].GetVec2(), Vec2(1, 0)); }},
      {"keyboard", [&] { messages.QueueGUIMessageXY(GUI_MESSAGE_KEYBOARD_42, 0, 0, 0, TIMER_SYSTEM); },
       &BaseApp::KeyboardSignal, [](VariantList& l) { EXPECT_EQ(l[0].GetInt32(), 42); }},
      {"enter", [&] { messages.QueueGUIMessageXY(GUI_MESSAGE_ENTER, 0, 0, 0, TIMER_SYSTEM); },
       &BaseApp::InputSignal,
       [](VariantList& l) {
         EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_ENTER);
         EXPECT_FALSE(l[1].IsSet());
       }},
      {"tab", [&] { messages.QueueGUIMessageXY(GUI_MESSAGE_TAB, 0, 0, 0, TIMER_SYSTEM); },
       &BaseApp::InputSignal, [](VariantList& l) { EXPECT_EQ(l[0].GetInt32(), GUI_MESSAGE_TAB); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    // The scoped connection drops this case's slot at the end of each pass, so a later message
    // never runs an earlier case's checks.
    ScopedConnection connection = (app.*c.signal)().connect([&](VariantList* list) {
      ++fired;
      c.check(*list);
      for (int i = 4; i < VariantList::kSize; ++i) {
        EXPECT_FALSE((*list)[i].IsSet());
      }
    });
    c.send();
    app.Step(1);
    EXPECT_EQ(fired, 1);
  }
}

// The release's modifier bits must not survive into the Enter message. A slot connected to slot 3
// of the first list must also hear nothing when the later messages fill their lists.
TEST(BaseAppInput, EveryMessageStartsFromAFreshList) {
  TestApp& app = InitTestApp();
  int listened = 0;
  bool connected = false;
  VariantList seen;
  app.InputSignal().connect([&](VariantList* list) {
    seen.Assign(*list);
    if (!connected) {
      // A slot that listens to the handler's own list must not hear the next message filled in.
      (*list)[3].ChangeSignal().connect([&](Variant*) { ++listened; });
      connected = true;
    }
  });
  DeliverGui(app, GUI_MESSAGE_CLICK_START, 1, 1, 0, 2);
  DeliverGui(app, GUI_MESSAGE_CLICK_END, 1, 1, 0, 2);
  EXPECT_EQ(listened, 0);
  DeliverGui(app, GUI_MESSAGE_ENTER, 0, 0, 0);
  EXPECT_FALSE(seen[3].IsSet()) << "the release's modifier bits are gone";
}

// The version text has a fixed default until a SET_VERSION message replaces it on the next step.
TEST(BaseAppInput, AVersionMessageReplacesTheVersionText) {
  TestApp& app = InitTestApp();
  EXPECT_EQ(app.GetVersionText(), "No default Version");
  GetMessageManager()->QueueGUIMessage(GUI_MESSAGE_SET_VERSION, 0, 0, 0, "V1.2", 0, TIMER_SYSTEM);
  app.Step(1);
  EXPECT_EQ(app.GetVersionText(), "V1.2");
}

// A wheel event clears both the mouse record's handled mark and its handling entity.
TEST(BaseAppInput, AWheelEventClearsTheMouseMark) {
  TestApp& app = InitTestApp();
  Entity handler("handler");
  app.GetMouseInputTrackInfo(0)->MarkHandled(true, &handler);
  EXPECT_TRUE(app.IsMouseInputHandled(0));
  DeliverGui(app, GUI_MESSAGE_MOUSE_WHEEL, 0, 0, 120);
  EXPECT_FALSE(app.IsMouseInputHandled(0));
  EXPECT_EQ(app.GetMouseInputTrackInfo(0)->GetHandlingEntity(), nullptr);
}

// Indexes outside the table, such as 40 or -3, all return the same fake touch record rather than
// null. Of the three records set down here, CountActiveTouches reports 2.
TEST(BaseAppRecords, TouchIndexesBeyondTheTableGiveTheFakeTouchRecord) {
  TestApp& app = InitTestApp();
  EXPECT_EQ(app.GetTouchInputTrackInfo(40), app.GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex));
  EXPECT_EQ(app.GetTouchInputTrackInfo(-3), app.GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex));
  app.GetTouchInputTrackInfo(11)->SetDown(true);
  app.GetTouchInputTrackInfo(3)->SetDown(true);
  app.GetTouchInputTrackInfo(10)->SetDown(true);
  EXPECT_EQ(app.CountActiveTouches(), 2);
}

// ReleaseAllTouches only logs and queues a release for each finger that is down. The signals fire
// on the next step; the last release carries finger 11's last position, (30,40), and afterwards no
// touch counts as active.
TEST(BaseAppRecords, ReleasingAllTouchesQueuesAReleaseForEachFingerDown) {
  TestApp& app = InitTestApp();
  DeliverGui(app, GUI_MESSAGE_CLICK_START, 10, 20, 2);
  DeliverGui(app, GUI_MESSAGE_CLICK_START, 30, 40, 11);
  PointerSignals signals(app);
  LogCapture log;
  app.ReleaseAllTouches();
  EXPECT_TRUE(log.Contains("Finger 2 is down, sending fake release"));
  EXPECT_TRUE(log.Contains("Finger 11 is down, sending fake release"));
  EXPECT_EQ(signals.input, 0) << "queued, not sent";
  app.Step(1);
  EXPECT_EQ(signals.input, 2);
  EXPECT_EQ(signals.last[0].GetInt32(), GUI_MESSAGE_CLICK_END);
  EXPECT_EQ(signals.last[1].GetVec2(), Vec2(30, 40));
  EXPECT_EQ(app.CountActiveTouches(), 0);
  EXPECT_FALSE(app.GetTouchInputTrackInfo(11)->IsDown());
}

// The mouse and keyboard tables hold only index 0. Any other index returns null, writes an ERROR
// log line and sets the error flag; IsMouseInputHandled goes through the same check and answers
// false.
TEST(BaseAppRecords, MouseAndKeyboardRecordsHaveOnlyIndexZero) {
  TestApp& app = InitTestApp();
  EXPECT_NE(app.GetMouseInputTrackInfo(0), nullptr);
  EXPECT_NE(app.GetKeyboardInputTrackInfo(0), nullptr);
  EXPECT_FALSE(app.GetErrorFlag());

  LogCapture log;
  EXPECT_EQ(app.GetMouseInputTrackInfo(1), nullptr);
  EXPECT_EQ(app.GetKeyboardInputTrackInfo(-1), nullptr);
  EXPECT_FALSE(app.IsMouseInputHandled(2));
  EXPECT_TRUE(
      log.Contains("ERROR: Trying to get MouseInputTrackInfo of size 1 by index 1 which is out of range"));
  EXPECT_TRUE(log.Contains(
      "ERROR: Trying to get KeyboardInputTrackInfo of size 1 by index -1 which is out of range"));
  EXPECT_TRUE(log.Contains("by index 2 which"));
  EXPECT_TRUE(app.GetErrorFlag());
}

// Negative and NaN limits are dropped without a request. Zero and 60 each queue a frame-rate
// request, with the value in x, parameter 0 and empty text.
TEST(BaseAppRequests, FrameRateLimitsQueueOnlyUsableValues) {
  TestApp& app = InitTestApp();
  app.RequestFrameRateLimit(-1);
  app.RequestFrameRateLimit(std::nanf(""));
  EXPECT_TRUE(app.GetOSMessages().empty());
  app.RequestFrameRateLimit(0);
  app.RequestFrameRateLimit(60);
  ASSERT_EQ(app.GetOSMessages().size(), 2u);
  EXPECT_EQ(app.GetOSMessages()[0].type, OSMESSAGE_FRAME_RATE_LIMIT);
  EXPECT_EQ(app.GetOSMessages()[0].x, 0.0f);
  EXPECT_EQ(app.GetOSMessages()[1].x, 60.0f);
  EXPECT_EQ(app.GetOSMessages()[1].parameter, 0);
  EXPECT_TRUE(app.GetOSMessages()[1].text.empty());
}

// Removing kind 7 from 7,4,7,2,7 leaves 4,2 in their original order. NotifyVideoModeChanged then
// appends its request at the back of the queue.
TEST(BaseAppRequests, RemovingAKindKeepsTheOrderOfTheOthers) {
  TestApp& app = InitTestApp();
  for (int32_t type : {7, 4, 7, 2, 7}) {
    OSMessage request;
    request.type = type;
    app.QueueOSMessage(request);
  }
  app.RemoveOSMessagesOfKind(7);
  ASSERT_EQ(app.GetOSMessages().size(), 2u);
  EXPECT_EQ(app.GetOSMessages()[0].type, 4);
  EXPECT_EQ(app.GetOSMessages()[1].type, 2);
  app.NotifyVideoModeChanged();
  EXPECT_EQ(app.GetOSMessages().back().type, OSMESSAGE_VIDEO_MODE_CHANGED);
}

// Words are kept in the order added, and an empty word is kept too.
TEST(BaseAppRequests, CommandLineWordsAreKeptInOrder) {
  TestApp& app = InitTestApp();
  app.AddCommandLineWord("-a");
  app.AddCommandLineWord("");
  app.AddCommandLineWord("b");
  EXPECT_EQ(app.CopyCommandLineWords(), (std::vector<std::string>{"-a", "", "b"}));
}

// Before binding, all three settings answer false. After binding, they read through the pointers,
// so 0 is false and any nonzero value, such as 1 or 7, is true.
TEST(BaseAppSettings, BoundSettingsAnswerOnlyOnceBound) {
  TestApp& app = InitTestApp();
  EXPECT_FALSE(app.IsFullscreen());
  EXPECT_FALSE(app.IsBorderlessWindowMode());
  EXPECT_FALSE(app.UsesSpacebarForPunch());
  uint32_t borderless = 0;
  uint32_t fullscreen = 1;
  uint32_t spacebar = 7;
  app.BindSettings(&borderless, &fullscreen, &spacebar);
  EXPECT_FALSE(app.IsBorderlessWindowMode());
  EXPECT_TRUE(app.IsFullscreen());
  EXPECT_TRUE(app.UsesSpacebarForPunch());
  // Unbinding is required here, because the bound pointers refer to locals that end with this
  // test.
  app.BindSettings(nullptr, nullptr, nullptr);  // nothing may read the locals after the test
}

// One UpdateFrame hands the system messages to the audio manager in queue order and ends with
// TickAudio. On Android the music, preload and stream names change from mp3 to ogg, while the
// played sound keeps its name. Kind 99 produces no call at all.
TEST(BaseAppAudio, SystemMessagesReachTheAudioManager) {
  TestApp& app = InitTestApp();
  FakeAudioManager audio;
  SetEmulatedPlatformID(PLATFORM_ANDROID);  // music names ask for ogg files there
  MessageManager& messages = *GetMessageManager();
  messages.QueueSystemMessage(SYSTEM_MESSAGE_PLAY_SOUND, "click.mp3", 0, TIMER_SYSTEM);
  messages.QueueSystemMessageVariant(SYSTEM_MESSAGE_VIBRATE, Variant(uint32_t(30)), 0, TIMER_SYSTEM);
  messages.QueueSystemMessage(SYSTEM_MESSAGE_PLAY_MUSIC, "song.mp3", 0, TIMER_SYSTEM);
  messages.QueueSystemMessage(SYSTEM_MESSAGE_PRELOAD_SOUND, "boom.mp3", 0, TIMER_SYSTEM);
  messages.QueueSystemMessageVariant(SYSTEM_MESSAGE_ENABLE_SOUND, Variant(uint32_t(0)), 0, TIMER_SYSTEM);
  messages.QueueSystemMessage(SYSTEM_MESSAGE_STREAM_MUSIC, "long.mp3", 0, TIMER_SYSTEM);
  messages.QueueSystemMessage(99, "ignored.mp3", 0, TIMER_SYSTEM);
  app.UpdateFrame();
  EXPECT_EQ(audio.Calls(),
            (std::vector<std::string>{"StartSound click.mp3 base", "VibrateDevice 30",
                                      "StartSound song.ogg loop music base", "CacheSound boom.ogg base",
                                      "EnableSound off", "StartSound long.ogg loop music base stream",
                                      "TickAudio"}));
}

// With no audio manager, these sound requests and the background and foreground changes do
// nothing, and they leave the error flag clear.
TEST(BaseAppAudio, WithoutAnAudioManagerSoundRequestsDoNothing) {
  TestApp& app = InitTestApp();
  GetMessageManager()->QueueSystemMessage(SYSTEM_MESSAGE_PLAY_SOUND, "click.wav", 0, TIMER_SYSTEM);
  GetMessageManager()->QueueSystemMessageVariant(SYSTEM_MESSAGE_ENABLE_SOUND, Variant(uint32_t(1)), 0,
                                                 TIMER_SYSTEM);
  app.Step(1);
  app.EnterBackground();
  app.EnterForeground();
  EXPECT_FALSE(app.GetErrorFlag());
}

// A repeated Init starts the audio manager only once.
TEST(BaseAppAudio, InitStartsTheAudioOnce) {
  FakeAudioManager audio;
  TestApp& app = static_cast<TestApp&>(*GetApp());
  app.Init();
  app.Init();
  EXPECT_EQ(audio.Calls(), std::vector<std::string>{"StartUp"});
}

// On the default platform the name is returned unchanged. On Android both the mp3 folder and the
// extension become ogg, and platform 9 changes the extension too. On Windows the name changes only
// when the audio manager prefers ogg.
TEST(BaseAppAudio, MusicFileNamesFollowThePlatformAndThePreference) {
  GetApp();
  EXPECT_EQ(AudioFileNameForPlatform("audio/mp3/theme.mp3"), "audio/mp3/theme.mp3");
  SetEmulatedPlatformID(PLATFORM_ANDROID);
  EXPECT_EQ(AudioFileNameForPlatform("audio/mp3/theme.mp3"), "audio/ogg/theme.ogg");
  SetEmulatedPlatformID(9);
  EXPECT_EQ(AudioFileNameForPlatform("theme.mp3"), "theme.ogg");
  SetEmulatedPlatformID(PLATFORM_WINDOWS);
  FakeAudioManager audio;
  audio.SetPreferOgg(true);
  EXPECT_EQ(AudioFileNameForPlatform("theme.mp3"), "theme.ogg");
}

// The signals fire once per real change, so a second EnterBackground or EnterForeground is silent,
// while the music channel is still paused or resumed on each call. On Android, surfaces are
// unloaded before the any-platform signal, and loaded again before the foreground signal.
TEST(BaseAppBackground, TheBackgroundSignalsFireOncePerChange) {
  TestApp& app = InitTestApp();
  FakeAudioManager audio;
  std::vector<std::string> fired;
  app.EnterBackgroundSignal().connect([&](VariantList* list) {
    EXPECT_EQ(list, nullptr);
    fired.push_back("background");
  });
  app.EnterBackgroundAnyPlatformSignal().connect([&](VariantList*) { fired.push_back("any"); });
  app.EnterForegroundSignal().connect([&](VariantList*) { fired.push_back("foreground"); });
  app.UnloadSurfacesSignal().connect([&] { fired.push_back("unload"); });
  app.LoadSurfacesSignal().connect([&] { fired.push_back("load"); });

  app.EnterBackground();
  app.EnterBackground();
  EXPECT_TRUE(app.IsInBackground());
  app.EnterForeground();
  app.EnterForeground();
  EXPECT_EQ(fired, (std::vector<std::string>{"background", "any", "foreground"}));
  EXPECT_EQ(audio.Calls(), (std::vector<std::string>{"PauseMusicChannel", "PauseMusicChannel",
                                                     "ResumeMusicChannel", "ResumeMusicChannel"}));

  fired.clear();
  SetEmulatedPlatformID(PLATFORM_ANDROID);
  app.EnterBackground();
  app.EnterForeground();
  EXPECT_EQ(fired, (std::vector<std::string>{"unload", "any", "load", "foreground"}));
}

namespace {

using BaseAppRender = RecordingRenderTest;

}  // namespace

// Fonts 0 to 3 exist and index 4 returns null. The line is drawn only when the overlay is on and
// font 0 is loaded. With 1 MiB of images, 2.25 MiB of textures in total and 1.5 MiB plus 1023
// bytes of audio, the line reads M 1.00, T 2.25 and A 1.50, so the extra 1023 bytes do not show at
// two decimals.
TEST_F(BaseAppRender, TheFrameRateLineNeedsTheOverlayAndALoadedFont) {
  TestApp& app = InitTestApp();
  ASSERT_NE(app.GetFont(3), nullptr);
  EXPECT_EQ(app.GetFont(4), nullptr);
  MVFont& font = *app.GetFont(0);
  app.SetFrameRateOverlay(true);
  app.RenderFrame();
  EXPECT_TRUE(Draws().empty()) << "font 0 is not loaded";

  ASSERT_TRUE(font.LoadFromFile(kBakedFixtureFont));
  FakeAudioManager audio;
  audio.SetMemoryBytes(3 * 1048576 / 2 + 1023);  // 1.5 MiB and a part of a KiB
  app.AddImageBytes(1048576);
  // Subtracting the current texture bytes makes the total exactly 2.25 MiB, whatever the loaded
  // font's texture already added.
  app.AddTextureBytes(2 * 1048576 + 1048576 / 4 - app.GetTextureBytes());  // the font's texture included
  app.SetFrameRateOverlay(false);
  app.RenderFrame();
  EXPECT_TRUE(Draws().empty()) << "the overlay is off";

  app.SetFrameRateOverlay(true);
  app.RenderFrame();
  ASSERT_EQ(Draws().size(), 1u);
  RenderBatcher expected;
  // The reference line is drawn at (2,2) with scale 0.7 in opaque white, and the test compares its
  // vertices with the recorded draw byte for byte.
  font.DrawText(2, 2, "fps: 0 - M: 1.00, T: 2.25 A: 1.50 F: 0.00", 0.7f, 0xFFFFFFFF, nullptr, &expected);
  const auto* bytes = reinterpret_cast<const uint8_t*>(expected.GetVertices().data());
  const size_t byteCount = expected.GetVertices().size() * sizeof(RenderBatcher::Vertex);
  ASSERT_EQ(Draws()[0].vertexCount, expected.GetVertices().size());
  EXPECT_EQ(std::vector<uint8_t>(Draws()[0].vertices, Draws()[0].vertices + byteCount),
            std::vector<uint8_t>(bytes, bytes + byteCount));
}

// A later render slot still sees the one batch drawn by an earlier slot, so the global batcher is
// flushed only after the whole signal. The flush leaves the batcher empty and produces one draw
// with the vertex-coloured texture program.
TEST_F(BaseAppRender, TheGlobalBatcherIsFlushedAfterTheRenderSignal) {
  TestApp& app = InitTestApp();
  SurfaceAnim surface;
  ASSERT_TRUE(surface.CreateBlank(8, 8));
  size_t batchesAfterSignal = 0;
  app.RenderSignal().connect([&](VariantList*) {
    surface.DrawScaled(0, 0, Vec2(1, 1), 0, 0xFFFFFFFF, 0, Vec2(), &GetGlobalBatcher(), false, false);
  });
  app.RenderSignal().connect(
      [&](VariantList*) { batchesAfterSignal = GetGlobalBatcher().GetBatches().size(); });
  app.RenderFrame();
  EXPECT_EQ(batchesAfterSignal, 1u);
  EXPECT_TRUE(GetGlobalBatcher().GetBatches().empty());
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].program, GetShaderProgram(ShaderProgram::VertexColoredTexture));
}

// The cached surface's texture still exists while the tree's child is destroyed, and it is gone
// once the shutdown has finished.
TEST_F(BaseAppRender, TheTreeDiesBeforeTheCachedSurfaces) {
  const FixtureFile picture(FixturePath("cached.mvtex"), WriteMvtxtr(SolidImage(2, 2, 0x336699FF), false));
  ResourceManager* cache = AppResourceManager();
  ASSERT_NE(cache, nullptr);
  const SurfaceAnim* surface = cache->GetSurfaceResourceAnim(picture.Path(), false);
  ASSERT_NE(surface, nullptr);
  const gpu::TextureHandle texture = surface->GetTexture();
  bool cachedWhileTheTreeDied = false;
  AppRootEntity()->AddEntity(new Entity("child"))->GetDestroySignal().connect([&](Entity*) {
    cachedWhileTheTreeDied = gpu::GetRecording()->FindTexture(texture) != nullptr;
  });
  ShutdownTestApp();
  EXPECT_TRUE(cachedWhileTheTreeDied);
  EXPECT_EQ(gpu::GetRecording()->FindTexture(texture), nullptr) << "the application's end freed the texture";
}

// A memory warning writes a log line and leaves the error flag clear.
TEST(BaseAppLifecycle, AMemoryWarningIsOnlyLogged) {
  TestApp& app = InitTestApp();
  LogCapture log;
  app.MemoryWarning();
  EXPECT_TRUE(log.Contains("Got memory warning"));
  EXPECT_FALSE(app.GetErrorFlag());
}
