/*
 * Exercises TouchSlotTable, which maps touch ids to finger slots, and HandleTouchPoint, which
 * turns touch events into finger messages posted to the test app. PostedMessages collects what was
 * posted as strings, and each string here carries the touch's coordinates, the slot it was given
 * and the last argument passed through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TouchSlotTable.h"
#include "support/LogCapture.h"
#include "support/PostedMessages.h"
#include "support/TestApp.h"

namespace {

using Messages = std::vector<std::string>;

}  // namespace

TEST(TouchSlotTable, FingersAreTakenInOrderAndFreedOnRelease) {
  TouchSlotTable slots;
  EXPECT_EQ(slots.FindTouchSlot(700), TouchSlotTable::kNone);
  EXPECT_EQ(slots.AllocTouchSlot(700), 0);
  // An id of 0xFFFFFFFF is treated as an ordinary id and takes the next free slot, 1.
  EXPECT_EQ(slots.AllocTouchSlot(0xFFFFFFFF), 1);
  EXPECT_EQ(slots.FindTouchSlot(0xFFFFFFFF), 1);
  slots.FreeTouchSlot(0);
  // Freeing slot 0 makes it the lowest free slot again, so the next id reuses it; freeing -1 or
  // 11, outside the table, changes nothing.
  EXPECT_EQ(slots.AllocTouchSlot(5), 0);
  slots.FreeTouchSlot(-1);  // nothing
  slots.FreeTouchSlot(11);
  EXPECT_EQ(slots.FindTouchSlot(5), 0);
}

TEST(TouchSlotTable, TouchPointsBecomeFingerMessages) {
  TestApp& app = InitTestApp();
  PostedMessages posted(app);
  TouchSlotTable slots;
  HandleTouchPoint(slots, 900, TOUCH_EVENT_DOWN, 10, 20, 0);
  HandleTouchPoint(slots, 901, TOUCH_EVENT_DOWN, 30, 40, 4);
  EXPECT_EQ(posted.Take(), (Messages{"0 10 20 0 0", "0 30 40 1 4"}));

  // Of the calls below, only the move to (12, 20) and the release post anything. A repeated down,
  // a move to where the finger already is, ids never put down and an empty event mask all post
  // nothing, and a mask holding both up and move posts a single message.
  HandleTouchPoint(slots, 900, TOUCH_EVENT_DOWN, 11, 21, 0);  // a second down of the same touch
  HandleTouchPoint(slots, 900, TOUCH_EVENT_MOVE, 10, 20, 0);  // where the finger already is
  HandleTouchPoint(slots, 900, TOUCH_EVENT_MOVE, 12, 20, 0);
  HandleTouchPoint(slots, 555, TOUCH_EVENT_MOVE, 1, 1, 0);  // unknown
  HandleTouchPoint(slots, 555, TOUCH_EVENT_UP, 1, 1, 0);    // unknown
  HandleTouchPoint(slots, 900, 0, 1, 1, 0);                 // no event
  HandleTouchPoint(slots, 900, TOUCH_EVENT_UP | TOUCH_EVENT_MOVE, 12, 20, 0);
  EXPECT_EQ(posted.Take(), (Messages{"2 12 20 0 0", "1 12 20 0 0"}));
  // The release freed the touch's slot in the table and marked finger 0 up in the app, while
  // finger 1, held by touch 901, is still down.
  EXPECT_EQ(slots.FindTouchSlot(900), TouchSlotTable::kNone);
  EXPECT_FALSE(app.GetTouchInputTrackInfo(0)->IsDown());
  EXPECT_TRUE(app.GetTouchInputTrackInfo(1)->IsDown());
}

TEST(TouchSlotTable, ATwelfthTouchIsDropped) {
  TestApp& app = InitTestApp();
  PostedMessages posted(app);
  TouchSlotTable slots;
  // Eleven touches fill every slot the table offers, so the twelfth is logged and dropped without
  // posting.
  for (uint32_t id = 0; id < 11; ++id) {
    HandleTouchPoint(slots, 100 + id, TOUCH_EVENT_DOWN, 1, 1, 0);
  }
  EXPECT_EQ(posted.Take().size(), 11u);
  LogCapture log;
  HandleTouchPoint(slots, 200, TOUCH_EVENT_DOWN, 1, 1, 0);
  EXPECT_TRUE(log.Contains("Can't add new fingerID"));
  EXPECT_TRUE(posted.Take().empty());
  EXPECT_EQ(app.CountActiveTouches(), 11);
  EXPECT_FALSE(app.GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex)->IsDown())
      << "the fake touch's record is left";
}
