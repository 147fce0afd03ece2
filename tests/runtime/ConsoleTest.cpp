/*
 * Tests the Console line buffer: it keeps only the newest lines, fires its change signal once per
 * added line but not on Clear, and lets a slot add lines while the signal fires.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Console.h"

TEST(Console, KeepsTheNewestLinesAndFiresForEveryLine) {
  Console console;
  int fired = 0;
  console.ChangeSignal().connect([&] { ++fired; });
  for (int i = 1; i <= 130; ++i) {
    console.AddLine("line " + std::to_string(i));
  }
  EXPECT_EQ(fired, 130);
  ASSERT_EQ(console.GetLineCount(), Console::kLineLimit);
  EXPECT_EQ(console.GetLine(0), "line 6");
  EXPECT_EQ(console.GetLine(124), "line 130");
  EXPECT_EQ(console.GetLine(125), "");  // out of range: empty, not a fault
}

TEST(Console, ClearFiresNothing) {
  Console console;
  console.AddLine("a");
  int fired = 0;
  console.ChangeSignal().connect([&] { ++fired; });
  console.Clear();
  EXPECT_EQ(console.GetLineCount(), 0u);
  EXPECT_EQ(fired, 0);
  console.AddLine("b");
  EXPECT_EQ(fired, 1);
}

TEST(Console, ASlotMayAddLinesToTheSameConsole) {
  Console console;
  int fired = 0;
  console.ChangeSignal().connect([&] {
    if (++fired == 1) {
      // Only the first firing adds a line. Otherwise each added line would fire again and add
      // another, without end.
      console.AddLine("echo: " + console.GetLine(console.GetLineCount() - 1));
    }
  });
  console.AddLine("hello");
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(console.GetLine(1), "echo: hello");
}
