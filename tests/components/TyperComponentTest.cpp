/*
 * Tests a typer that appends its text byte by byte to a label. In mode 0 it removes itself after
 * the last byte; in mode 1 it takes the typed bytes off and starts over; while paused it types
 * nothing. RunFor steps the app in 10 ms frames and records each new label text with its time,
 * together with the first frame at which the Typer component is gone, so the tests compare exact
 * timelines.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/TextBoxRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "components/TyperComponent.h"
#include "entity/Entity.h"
#include "guikit/EntityAnimation.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

using Change = std::pair<int, std::string>;

class TyperComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadFontSlot(0, BoxFont());
    entity = AddEntity(root, "label");
    label = entity->AddComponent(new TextRenderComponent());
    SetLabelText("Say: ");
  }

  TyperComponent* AddTyper(const std::string& text, uint32_t mode) {
    auto* typer = new TyperComponent();
    typer->GetVar("text")->SetText(text);
    typer->GetVar("mode")->SetUInt32(mode);
    entity->AddComponent(typer);
    return typer;
  }

  std::string& LabelText() { return label->GetVar("text")->GetText(); }
  void SetLabelText(const std::string& text) { label->GetVar("text")->SetText(text); }
  bool HasTyper() { return entity->FindComponent("Typer") != nullptr; }

  // Runs frames of 10 ms for the milliseconds; returns each new label text with the time since
  // the typer was added at which it showed.
  std::vector<Change> RunFor(int milliseconds) {
    std::vector<Change> changes;
    // elapsed is a member, so consecutive RunFor calls continue one timeline instead of restarting
    // at 0.
    for (int end = elapsed + milliseconds; elapsed < end;) {
      const std::string before = LabelText();
      app.Step(kFrameMs);
      elapsed += kFrameMs;
      if (LabelText() != before) {
        changes.push_back({elapsed, LabelText()});
      }
      // removedAt keeps the first frame without the typer, and stays 0 while the typer remains.
      if (!HasTyper() && removedAt == 0) {
        removedAt = elapsed;
      }
    }
    return changes;
  }

  static constexpr int kFrameMs = 10;
  Entity* entity = nullptr;
  EntityComponent* label = nullptr;
  int elapsed = 0;
  int removedAt = 0;
};

TEST_F(TyperComponentTest, TypesAByteEverySpeedMsThenRemovesItself) {
  AddTyper("abc", 0);
  // Bytes show 360 ms apart, at 10, 370 and 730, and the typer is gone one interval after the last
  // byte, at 1090.
  const std::vector<Change> expected = {{10, "Say: a"}, {370, "Say: ab"}, {730, "Say: abc"}};
  EXPECT_EQ(RunFor(2000), expected);
  EXPECT_EQ(removedAt, 1090) << "at the step after the last byte";
}

TEST_F(TyperComponentTest, RestartingTakesTheTypedBytesOffAgain) {
  AddTyper("ab", 1);
  // With mode 1 the step after the last byte, at 730, removes the typed bytes, typing resumes 360
  // ms later, and the typer stays.
  const std::vector<Change> expected = {
      {10, "Say: a"}, {370, "Say: ab"}, {730, "Say: "}, {1090, "Say: a"}, {1450, "Say: ab"}};
  EXPECT_EQ(RunFor(1450), expected);
  EXPECT_TRUE(HasTyper());
}

TEST_F(TyperComponentTest, ALabelShortenedMeanwhileIsClearedOnRestart) {
  AddTyper("abc", 1);
  RunFor(730);
  ASSERT_EQ(LabelText(), "Say: abc");
  // "xy" is shorter than the "Say: " typing started from, so the restart at 1090 clears it
  // entirely before typing "a".
  SetLabelText("xy");
  const std::vector<Change> expected = {{1090, ""}, {1450, "a"}};
  EXPECT_EQ(RunFor(720), expected);
}

TEST_F(TyperComponentTest, ATextShortenedMeanwhileEndsTheTyping) {
  TyperComponent* typer = AddTyper("abcdef", 0);
  RunFor(730);
  ASSERT_EQ(LabelText(), "Say: abc");
  // With only two bytes left in the text and three already typed, nothing remains to type; no text
  // changes and the typer removes itself at the next step, 1090.
  typer->GetVar("text")->SetText("ab");
  EXPECT_TRUE(RunFor(720).empty());
  EXPECT_EQ(removedAt, 1090);
}

TEST_F(TyperComponentTest, TimeSpentPausedIsOwedAtTheNextStep) {
  TyperComponent* typer = AddTyper("abcdef", 0);
  RunFor(10);
  // After "a" at 10 ms, 1000 ms paused type nothing; the first frame after unpausing shows "abc",
  // so the paused time counted toward the pending steps.
  typer->GetVar("paused")->SetUInt32(1);
  EXPECT_TRUE(RunFor(1000).empty());
  typer->GetVar("paused")->SetUInt32(0);
  const std::vector<Change> expected = {{1020, "Say: abc"}};
  EXPECT_EQ(RunFor(10), expected) << "two steps owed at once";
}

TEST_F(TyperComponentTest, ATyperStartedAfterADelayTypesAtItsSpeedOnceItStarts) {
  SetLabelText("");
  // Started through the animation helper, the first byte shows between 1000 and 1020 ms and the
  // rest 360 ms apart, so the wait before it starts does not make it type several bytes at once.
  StartTyperEffect(entity, 1000, 350, 0, "abc");
  const std::vector<Change> changes = RunFor(2000);
  ASSERT_EQ(changes.size(), 3u) << "a byte at a time: the delay is no typing owed";
  EXPECT_EQ(changes[0].second, "a");
  EXPECT_GE(changes[0].first, 1000);
  EXPECT_LE(changes[0].first, 1020);
  EXPECT_EQ(changes[1].first - changes[0].first, 360);
  EXPECT_EQ(changes[2].first - changes[1].first, 360);
}

TEST_F(TyperComponentTest, AnEmptyTextTypesNothingAndNeverEnds) {
  // An empty text types nothing, and the removal that follows the last byte never comes.
  AddTyper("", 0);
  EXPECT_TRUE(RunFor(2000).empty());
  EXPECT_TRUE(HasTyper());
}

TEST_F(TyperComponentTest, TypesIntoATextBoxOrLogsThatItHasNoLabel) {
  // With no label the typer only logs on its next step; a TextBoxRender added afterwards gets its
  // first byte within 400 ms.
  entity->RemoveComponent(label, true);
  AddTyper("ab", 0);
  LogCapture log;
  app.Step(kFrameMs);
  EXPECT_TRUE(log.Contains("Typer requires a TextRender or TextBoxRender to work..."));

  entity->GetVar("size2d")->SetVec2(Vec2(100, 0));
  EntityComponent* box = entity->AddComponent(new TextBoxRenderComponent());
  app.StepFor(400, kFrameMs);
  EXPECT_EQ(box->GetVar("text")->GetText(), "a");
}

}  // namespace
