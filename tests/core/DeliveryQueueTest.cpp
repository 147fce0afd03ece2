/*
 * Checks DeliveryQueue, which holds Message pointers grouped by delivery tick. PopFront returns
 * the earliest tick first and, within one tick, messages in the order they were pushed. The
 * fixture queues messages that have one-letter names and reads the queue back as those names
 * joined together.
 */
#include "core/DeliveryQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/Message.h"

namespace {

// Messages named by their text, queued by tick.
class DeliveryQueueTest : public ::testing::Test {
protected:
  void Push(const char* name, uint32_t tick) {
    Message& message = messages.emplace_back(MESSAGE_CLASS_SYSTEM, TIMER_SYSTEM, 0);
    message.SetName(name);
    queue.Push(&message, tick);
  }
  std::string Pop() { return queue.PopFront()->GetName(); }
  std::string PopAll() {
    std::string order;
    while (!queue.IsEmpty()) {
      order += Pop();
    }
    return order;
  }

  // A deque rather than a vector, because emplace_back at the end never moves existing elements,
  // so pointers already given to the queue stay valid.
  std::deque<Message> messages;
  DeliveryQueue queue;
};

TEST_F(DeliveryQueueTest, ByTickThenInTheOrderQueued) {
  Push("c", 20);
  Push("a", 10);
  Push("d", 20);
  Push("b", 10);
  // The largest 32-bit tick sorts last and does not wrap around to the front.
  Push("e", 4294967295u);
  EXPECT_EQ(queue.FrontTick(), 10u);
  EXPECT_EQ(queue.Peek(1)->GetName(), "b");
  EXPECT_EQ(queue.Peek(2), nullptr) << "looks within the front bucket only";
  EXPECT_EQ(Pop(), "a");
  Push("f", 10);  // behind the ones already waiting at its tick
  Push("g", 5);   // earlier than the bucket under way
  // g at tick 5 comes first, although tick 10 was already being drained. Then come b and f from
  // tick 10, c and d from tick 20 in push order, and finally e.
  EXPECT_EQ(PopAll(), "gbfcde");
}

TEST_F(DeliveryQueueTest, RemovalKeepsTheOrderOfTheRestAndReusesBuckets) {
  // The second round runs on the same queue, so the buckets emptied in the first round have to
  // work again.
  for (int round = 0; round < 2; ++round) {
    Push("a", 10);
    Push("x", 10);
    Push("b", 10);
    Push("x", 20);
    Push("c", 30);
    EXPECT_EQ(Pop(), "a");
    std::vector<Message*> removed;
    // Both x messages are removed, one from the tick 10 bucket and one from the tick 20 bucket,
    // and are handed back in removed.
    queue.RemoveIf([](const Message& message) { return message.GetName() == "x"; }, removed);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(PopAll(), "bc");
  }
}

}  // namespace
