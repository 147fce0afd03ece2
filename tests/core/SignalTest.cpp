/*
 * Checks Signal and its Connection handles. Handlers run in the order they were connected, and a
 * connection may end at any time, even from inside a running handler. An emission stays well
 * defined when handlers end others, connect new ones, fire the signal again or destroy it.
 * Handlers connected during an emission wait for the next one, and an ended handler's captures are
 * released at once unless it is running, when they last until it returns. A single handler,
 * including a member function bound to an object, follows the same rules, and connections report
 * ended once their signal is gone.
 */
#include "core/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TextSignal = Signal<void(std::string*)>;

// Appends its mark to the text it hears.
auto Mark(const char* mark) {
  // The handler keeps only the pointer to mark, so mark must outlive it, as string literals do.
  return [mark](std::string* heard) { *heard += mark; };
}

// Counts its own destruction, so that a test sees when a handler's captures are let go.
struct DestructionCounter {
  explicit DestructionCounter(int* destroyed) : destroyed(destroyed) {}
  ~DestructionCounter() { ++*destroyed; }
  int* destroyed;
};

TEST(Signal, HandlersRunInTheOrderConnected) {
  TextSignal signal;
  std::string heard;
  signal(&heard);
  EXPECT_EQ(heard, "") << "a signal without handlers";
  signal.connect(Mark("a"));
  signal.connect(Mark("b"));
  signal.connect(Mark("c"));
  signal(&heard);
  EXPECT_EQ(heard, "abc");
}

TEST(Signal, HandlersThatComeAndGoKeepTheOrderAsTheListGrows) {
  TextSignal signal;
  std::vector<Connection> connections;
  for (const char* mark : {"a", "b", "c", "d", "e", "f", "g"}) {
    connections.push_back(signal.connect(Mark(mark)));
  }
  // Ending every second connection leaves holes, yet handlers connected afterwards must still run
  // after the older ones.
  for (size_t i = 1; i < connections.size(); i += 2) {
    connections[i].disconnect();
  }
  signal.connect(Mark("h"));
  signal.connect(Mark("i"));
  std::string heard;
  signal(&heard);
  EXPECT_EQ(heard, "aceghi") << "b, d and f ended";
}

TEST(Signal, ChangesMadeDuringAnEmission) {
  TextSignal signal;
  Connection later;
  // While the emission is running, the first handler ends the next one and connects another.
  signal.connect([&](std::string* heard) {
    *heard += "a";
    later.disconnect();
    signal.connect(Mark("n"));  // waits for the next emission
  });
  later = signal.connect(Mark("x"));
  signal.connect(Mark("b"));
  std::string heard;
  signal(&heard);
  // x was ended before its turn, so this same emission skips it.
  EXPECT_EQ(heard, "ab");
  EXPECT_FALSE(later.connected());
  heard.clear();
  signal(&heard);
  EXPECT_EQ(heard, "abn");
}

TEST(Signal, AHandlerMayFireItsOwnSignalAgain) {
  TextSignal signal;
  signal.connect([&](std::string* heard) {
    *heard += "(";
    if (heard->size() < 3) {
      // Each nested emission runs both handlers before the outer one goes on, and the nesting
      // stops once the text reaches three characters.
      signal(heard);
    }
    *heard += ")";
  });
  signal.connect(Mark("."));
  std::string heard;
  signal(&heard);
  EXPECT_EQ(heard, "((().).).");
}

TEST(Signal, AHandlerThatEndsItsOwnConnectionKeepsItsCapturesUntilItReturns) {
  TextSignal signal;
  int destroyed = 0;
  Connection self;
  auto counter = std::make_shared<DestructionCounter>(&destroyed);
  self = signal.connect([&self, counter](std::string* heard) {
    // Ending its own connection here must not destroy the running handler, since the next line
    // still reads its captured counter.
    self.disconnect();
    *heard += std::to_string(*counter->destroyed);  // still whole
  });
  // The handler's capture is now the only owner, so the counter lives exactly as long as the
  // handler.
  counter.reset();
  std::string heard;
  signal(&heard);
  EXPECT_EQ(heard, "0");
  EXPECT_EQ(destroyed, 1) << "let go once the call returned";
}

TEST(Signal, EndingAConnectionLetsGoOfTheHandlerAtOnce) {
  TextSignal signal;
  int destroyed = 0;
  auto counter = std::make_shared<DestructionCounter>(&destroyed);
  Connection connection = signal.connect([counter](std::string*) {});
  counter.reset();
  // Outside an emission, ending the connection drops the handler at once, along with its only copy
  // of counter.
  connection.disconnect();
  EXPECT_EQ(destroyed, 1);
  connection.disconnect();  // twice is harmless
  EXPECT_FALSE(connection.connected());
  // A default-made connection was never connected.
  EXPECT_FALSE(Connection().connected());
}

TEST(Signal, AHandlerMayDestroyTheSignalItHears) {
  auto signal = std::make_unique<TextSignal>();
  signal->connect([&](std::string* heard) {
    // Destroys the signal from inside its own emission.
    signal.reset();
    *heard += "a";
  });
  const Connection later = signal->connect(Mark("b"));
  std::string heard;
  (*signal)(&heard);
  EXPECT_EQ(signal, nullptr);
  EXPECT_EQ(heard, "ab") << "the emission goes on with the handlers still connected";
  EXPECT_FALSE(later.connected()) << "and the connections end with it";
  // Ending a connection whose signal is already gone is allowed.
  later.disconnect();
}

// A signal with one handler keeps it without a list; the rules stay the same.
TEST(Signal, ASignalWithOneHandler) {
  TextSignal signal;
  std::string heard;
  Connection first = signal.connect([&](std::string* text) {
    *text += "a";
    signal.connect(Mark("n"));  // waits for the next emission
  });
  signal(&heard);
  EXPECT_EQ(heard, "a");
  heard.clear();
  first.disconnect();
  signal(&heard);
  // Once the first handler has ended, the one it connected is the only handler left.
  EXPECT_EQ(heard, "n");

  TextSignal lone;
  Connection replaced = lone.connect(Mark("x"));
  replaced.disconnect();
  const Connection replacement = lone.connect(Mark("y"));
  heard.clear();
  lone(&heard);
  EXPECT_EQ(heard, "y") << "an ended handler gives way to the next";
  // Ending every connection removes the last handler, so the next emission adds nothing and its
  // connection reports ended.
  lone.disconnect_all_slots();
  lone(&heard);
  EXPECT_EQ(heard, "y");
  EXPECT_FALSE(replacement.connected());
}

TEST(Signal, TheOneHandlerMayDestroyItsSignal) {
  int destroyed = 0;
  auto signal = std::make_unique<TextSignal>();
  auto counter = std::make_shared<DestructionCounter>(&destroyed);
  const Connection only = signal->connect([&signal, counter](std::string* heard) {
    signal.reset();
    *heard += std::to_string(*counter->destroyed);  // still whole
  });
  // The handler's capture is now the only owner of the counter.
  counter.reset();
  std::string heard;
  (*signal)(&heard);
  EXPECT_EQ(heard, "0");
  EXPECT_EQ(destroyed, 1) << "let go once the call returned";
  EXPECT_FALSE(only.connected());
}

// A member function connected as such, which the signal calls straight while it is the only
// handler; it appends its mark, then does what the test asks of it once.
struct Listener {
  void Hear(std::string* heard) {
    *heard += "m";
    // The function is moved out and then the member is cleared, since a move leaves it in an
    // unspecified state; this makes the action run only once.
    if (std::function<void()> once = std::move(onFirstCall)) {
      onFirstCall = nullptr;
      once();
    }
  }
  std::function<void()> onFirstCall;
};

TEST(Signal, AMemberHandlerRunsInOrderWithOthers) {
  TextSignal signal;
  Listener listener;
  // A member pointer given as the template argument binds Hear to listener.
  Connection member = signal.connect<&Listener::Hear>(&listener);
  std::string heard;
  signal(&heard);
  EXPECT_EQ(heard, "m");
  Connection second = signal.connect(Mark("b"));
  signal(&heard);
  // With a second handler added, the member still runs first, then b.
  EXPECT_EQ(heard, "mmb");
  second.disconnect();
  signal(&heard);
  // Back to a single handler, the member alone runs again.
  EXPECT_EQ(heard, "mmbm");
  member.disconnect();
  signal(&heard);
  EXPECT_EQ(heard, "mmbm") << "an ended member handler is not called";
  const Connection again = signal.connect<&Listener::Hear>(&listener);
  signal(&heard);
  // Connecting the same member again after the old connection ended makes it run again.
  EXPECT_EQ(heard, "mmbmm");
}

// What a member handler that is called straight does to its own signal during its first call,
// and what the first two emissions then hear.
TEST(Signal, AMemberHandlerCalledStraightMayChangeItsSignal) {
  struct Case {
    const char* what;
    std::function<void(TextSignal&, Connection&)> duringFirstCall;
    const char* heardFirst;
    const char* heardSecond;
  };
  const Case cases[] = {
      {"ends its own connection", [](TextSignal&, Connection& own) { own.disconnect(); }, "m", ""},
      {"ends every connection", [](TextSignal& signal, Connection&) { signal.disconnect_all_slots(); }, "m",
       ""},
      {"connects another, which waits for the next emission",
       [](TextSignal& signal, Connection&) { signal.connect(Mark("n")); }, "m", "mn"},
      {"ends itself and connects another",
       [](TextSignal& signal, Connection& own) {
         own.disconnect();
         signal.connect(Mark("n"));
       },
       "m", "n"},
  };
  for (const Case& c : cases) {
    TextSignal signal;
    Listener listener;
    Connection own = signal.connect<&Listener::Hear>(&listener);
    // The action runs inside the first emission and is given the signal and the member's own
    // connection.
    listener.onFirstCall = [&] { c.duringFirstCall(signal, own); };
    std::string first;
    signal(&first);
    std::string second;
    signal(&second);
    EXPECT_EQ(first, c.heardFirst) << c.what;
    EXPECT_EQ(second, c.heardSecond) << c.what;
  }
}

TEST(Signal, AMemberHandlerCalledStraightMayDestroyItsSignal) {
  auto signal = std::make_unique<TextSignal>();
  Listener listener;
  // The listener's first call destroys the signal while the member is being called.
  listener.onFirstCall = [&] { signal.reset(); };
  const Connection own = signal->connect<&Listener::Hear>(&listener);
  std::string heard;
  (*signal)(&heard);
  EXPECT_EQ(signal, nullptr);
  EXPECT_EQ(heard, "m");
  EXPECT_FALSE(own.connected()) << "the connection ended with the signal";
  own.disconnect();
}

TEST(Signal, DisconnectingAllDuringAnEmissionStopsIt) {
  TextSignal signal;
  const Connection first = signal.connect([&](std::string* heard) {
    *heard += "a";
    // Ending every connection from inside the first handler keeps b from running, both in this
    // emission and in the next.
    signal.disconnect_all_slots();
  });
  signal.connect(Mark("b"));
  std::string heard;
  signal(&heard);
  signal(&heard);
  EXPECT_EQ(heard, "a");
  EXPECT_FALSE(first.connected());
}

TEST(Signal, ConnectionsOutliveTheSignal) {
  Connection connection;
  {
    TextSignal signal;
    connection = signal.connect(Mark("a"));
    EXPECT_TRUE(connection.connected());
  }
  // Once the signal has gone out of scope, the connection reports ended, and disconnecting it does
  // nothing.
  EXPECT_FALSE(connection.connected());
  connection.disconnect();
}

TEST(ScopedConnection, EndsWhenDestroyedOrGivenAnother) {
  TextSignal signal;
  std::string heard;
  {
    ScopedConnection scoped = signal.connect(Mark("a"));
    signal(&heard);
    // Assigning a new connection ends the one for a, so this emission hears only b.
    scoped = signal.connect(Mark("b"));
    signal(&heard);
    // The move hands the connection over without ending it, so b still runs, and it ends only when
    // moved leaves scope.
    ScopedConnection moved = std::move(scoped);
    signal(&heard);
  }
  // Both scoped connections are gone, so nothing runs.
  signal(&heard);
  EXPECT_EQ(heard, "abb");
}

}  // namespace
