/*
 * Tests GamepadManager using providers and pads that append their calls to a shared trace. A
 * provider that fails to open, and a pad that fails to open, are deleted at once. Pads that open
 * get indices in the order added, and the first becomes the default. Poll visits every provider
 * before any pad. Destroying the manager closes and deletes each provider in turn, then deletes
 * the pads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/GamepadManager.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// Providers and pads that record their calls as "<name> <call>".
class TracedProvider : public GamepadProvider {
public:
  TracedProvider(std::string name, bool opens, std::vector<std::string>* trace)
      : m_name(std::move(name)), m_opens(opens), m_trace(trace) {}
  // Recording the deletion shows exactly when the manager frees the provider.
  ~TracedProvider() override { m_trace->push_back(m_name + " deleted"); }

  std::string GetName() const override { return m_name; }
  bool Open() override { return m_opens; }
  void Close() override { m_trace->push_back(m_name + " closed"); }
  void Poll() override { m_trace->push_back(m_name + " polled"); }

private:
  std::string m_name;
  bool m_opens;
  std::vector<std::string>* m_trace;
};

class TracedPad : public Gamepad {
public:
  TracedPad(std::string name, bool opens, std::vector<std::string>* trace)
      : m_tracedName(std::move(name)), m_opens(opens), m_trace(trace) {}
  ~TracedPad() override { m_trace->push_back(m_tracedName + " deleted"); }

  // The name is the device's, so it is known once opened.
  bool Open() override {
    // A pad that fails to open keeps no name, which is why the manager logs it as "Unknown".
    if (m_opens) {
      SetName(m_tracedName);
    }
    return m_opens;
  }
  // Pads record no close, so the trace shows only their deletion at teardown.
  void Close() override {}
  void Poll() override { m_trace->push_back(m_tracedName + " polled"); }

private:
  std::string m_tracedName;
  bool m_opens;
  std::vector<std::string>* m_trace;
};

class GamepadManagerTest : public ::testing::Test {
protected:
  std::unique_ptr<TracedPad> Pad(const std::string& name, bool opens = true) {
    return std::make_unique<TracedPad>(name, opens, &trace);
  }

  TestApp& app = InitTestApp();
  std::vector<std::string> trace;
  // Held by pointer so that a test can reset it and watch the teardown order.
  std::unique_ptr<GamepadManager> manager = std::make_unique<GamepadManager>();
};

TEST_F(GamepadManagerTest, AProviderThatCannotOpenIsDeleted) {
  LogCapture log;
  GamepadProvider* kept = manager->AddProvider(std::make_unique<TracedProvider>("Good", true, &trace));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetName(), "Good");
  EXPECT_TRUE(log.Contains("Gamepad provider Good initialized."));

  EXPECT_EQ(manager->AddProvider(std::make_unique<TracedProvider>("Broken", false, &trace)), nullptr);
  EXPECT_TRUE(log.Contains("Unable to init gamepad provider Broken, killing it"));
  // A refused provider also raises the app's error flag.
  EXPECT_TRUE(app.GetErrorFlag());
  // Only the refused provider is deleted; the manager keeps Good alive.
  EXPECT_EQ(trace, (std::vector<std::string>{"Broken deleted"}));
}

TEST_F(GamepadManagerTest, PadsAreKeptInTheOrderFoundAndTheFirstIsTheDefault) {
  LogCapture log;
  // With no pads the default index is -1.
  EXPECT_EQ(manager->GetDefaultPadIndex(), -1);
  manager->AddPad(Pad("Left pad"));
  manager->AddPad(Pad("Broken pad", false));
  manager->AddPad(Pad("Right pad"));
  EXPECT_TRUE(log.Contains("Located gamepad Left pad"));
  EXPECT_TRUE(log.Contains("Unable to add pad Unknown"));
  // The pad that failed to open is deleted right away and takes no index.
  EXPECT_EQ(trace, (std::vector<std::string>{"Broken pad deleted"}));

  ASSERT_EQ(manager->GetPadCount(), 2);
  EXPECT_EQ(manager->GetDefaultPadIndex(), 0);
  for (int32_t index : {0, 1}) {
    // The refused pad leaves no gap: the two kept pads hold indices 0 and 1.
    EXPECT_EQ(manager->GetPad(index)->GetPadIndex(), index);
  }
  EXPECT_EQ(manager->GetPad(1)->GetDisplayName(), "Right pad");
  EXPECT_EQ(manager->GetPad(-1), nullptr);
  EXPECT_EQ(manager->GetPad(2), nullptr);
}

TEST_F(GamepadManagerTest, ProvidersArePolledBeforePadsAndClosedBeforePadsGo) {
  manager->AddProvider(std::make_unique<TracedProvider>("First", true, &trace));
  manager->AddProvider(std::make_unique<TracedProvider>("Second", true, &trace));
  manager->AddPad(Pad("Pad 0"));
  manager->AddPad(Pad("Pad 1"));
  manager->Poll();
  manager.reset();
  // Each provider is closed and then deleted before the next one, and the pads go last in the
  // order they were added.
  EXPECT_EQ(trace, (std::vector<std::string>{"First polled", "Second polled", "Pad 0 polled", "Pad 1 polled",
                                             "First closed", "First deleted", "Second closed",
                                             "Second deleted", "Pad 0 deleted", "Pad 1 deleted"}));
}

}  // namespace
