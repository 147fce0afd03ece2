#include <gtest/gtest.h>

#include "app/ButtonCallbackRegistry.h"
#include "app/PlatformState.h"
#include "app/SlotRecordPool.h"
#include "app/TextSlots.h"
#include "app/VideoModeManager.h"
#include "audio/engine/AudioOutput.h"
#include "components/Button2DComponent.h"
#include "core/EmoticonTable.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "platform/DesktopMetrics.h"
#include "platform/SocketShim.h"
#include "runtime/EmulatedPlatform.h"
#include "support/GraphicsHarness.h"
#include "support/TestApp.h"
#include "support/TestChatServices.h"
#include "support/TestClock.h"
#include "support/TestGameMenus.h"
#include "support/TestSaveFolder.h"

namespace {

// Test programs never open the machine's sound device: autodetection finds none and takes the
// no-sound output. A test that wants the device installs the platform's again.
void UseNoAudioDevice() {
  SetAudioDeviceFactory([] { return std::unique_ptr<AudioOutput>(); });
}

// Resets process-wide state after every test, so that no test sees another's leftovers.
class HarnessReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    ResetVideoModeManager();
    ResetPlatformState();
    ResetGraphicsState();
    ShutdownTestApp();
    ResetTestGamepadManager();
    AppHookCalls().clear();
    SetTestAudioManager(nullptr);
    UseNoAudioDevice();
    SetTestNetworkClient(nullptr);
    SetTestWorldWeldScale(1);
    ResetTestChatServices();
    ResetTestGameMenus();
    SetDesktopMetrics(nullptr);
    SetCacheRootPath(std::string());
    StoreTextInputBuffer(std::string());
    GetEmoticonTable().Parse(std::string());
    FreeSlotRecordPool();
    SetEmulatedPlatformID(-1);  // no video mode applied
    SeedRandom(1);              // the sequence a process starts with
    GetMessageManager()->DeleteAllMessages();
    ButtonCallbackRegistry::Instance().Reset();
    SetGlobalButtonStyleDefault(BUTTON_STYLE_CLICK_ON_PRESS);
    TestClock::Install();
    TestClock::Reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ResetGraphicsState();
  ::testing::UnitTest::GetInstance()->listeners().Append(new HarnessReset);
  UseTemporarySaveFolder();
  UseNoAudioDevice();
  TestClock::Install();
  TestClock::Reset();
  // The program's entry point starts the socket library; here the test program does.
  StartSockets();
  const int result = RUN_ALL_TESTS();
  StopSockets();
  RemoveTemporarySaveFolder();
  return result;
}
