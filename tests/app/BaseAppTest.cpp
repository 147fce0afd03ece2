#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

CallTrace* g_trace = nullptr;

void RecordMessage(VariantList*) { g_trace->Record("message"); }

}  // namespace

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

TEST(BaseApp, UpdateFrameRunsClocksHookMessagesThenTheUpdateSignal) {
  TestApp& app = InitTestApp();
  CallTrace trace;
  g_trace = &trace;
  app.SetFrameHook([&] { trace.Record("hook@" + std::to_string(app.GetTickMs(TIMER_SYSTEM))); });
  app.UpdateSignal().connect([&](VariantList* list) {
    EXPECT_EQ(list, nullptr);
    trace.Record("update");
  });
  GetMessageManager()->QueueCallStaticFunction(&RecordMessage, 16, nullptr, TIMER_SYSTEM);

  app.Step(16);
  EXPECT_EQ(trace.Joined(), "hook@16 message update");
}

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

TEST(BaseApp, AVideoReadyMessageFiresTheVideoReadySignal) {
  TestApp& app = InitTestApp();
  int fired = 0;
  app.VideoReadySignal().connect([&] { ++fired; });
  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  EXPECT_EQ(fired, 0) << "never during the sender's call";
  app.Step(16);
  EXPECT_EQ(fired, 1);
}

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
