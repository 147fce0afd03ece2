/*
 * Tests the process-wide button callback registry, reached through its singleton. Register hands
 * out handles whose ids come from one counter. Dispatch records a button state and calls the
 * handlers of that code in the order they registered. Unregister stops any later call. HotKeyOwner
 * ties a registration to an object's lifetime and writes each call into a CallTrace, so a test can
 * destroy owners before or during a dispatch and then read back which handlers ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ButtonCallbackRegistry.h"
#include "support/CallTrace.h"

namespace {

// Every test goes through this one instance, so the ids, states and handlers checked below all
// live in that shared object.
ButtonCallbackRegistry& Registry() { return ButtonCallbackRegistry::Instance(); }

// An owner that unregisters in its destructor, as a button with a hot key does.
class HotKeyOwner {
public:
  HotKeyOwner(int32_t code, std::string name, CallTrace* trace) : m_name(std::move(name)), m_trace(trace) {
    // The callback captures this, so it may only run while the owner lives; the Unregister in the
    // destructor keeps the registry from calling into a destroyed owner.
    m_handle = Registry().Register(code, [this](const ButtonState& state) {
      // Records name:code/state; for example, owner "a" given Dispatch(3, 1) records "a:3/1",
      // which the tests compare against CallTrace::Joined.
      m_trace->Record(m_name + ":" + std::to_string(state.code) + "/" + std::to_string(state.state));
      // onPress runs after the record, so a test can destroy other owners or register new ones
      // from inside a dispatch.
      if (onPress) {
        onPress();
      }
    });
  }
  ~HotKeyOwner() { Registry().Unregister(m_handle); }

  std::function<void()> onPress;

private:
  std::string m_name;
  CallTrace* m_trace;
  ButtonCallbackHandle m_handle;
};

// Ids count up across codes: the third registration gets 2 even though it is the first for code 9,
// and the handle keeps the code it was registered for.
TEST(ButtonCallbackRegistry, IdsComeFromOneCounterWhateverTheCode) {
  const ButtonCallbackHandle first = Registry().Register(5, [](const ButtonState&) {});
  const ButtonCallbackHandle second = Registry().Register(5, [](const ButtonState&) {});
  const ButtonCallbackHandle other = Registry().Register(9, [](const ButtonState&) {});
  EXPECT_EQ(first.id, 0);
  EXPECT_EQ(second.id, 1);
  EXPECT_EQ(other.id, 2);
  EXPECT_EQ(other.keyCode, 9);
}

// Codes 0 and 26 bound the range that starts out with state 1; code 27 has no state until a
// Dispatch creates one holding the dispatched value 0.
TEST(ButtonCallbackRegistry, TheFirst27CodesStartPressedAndDispatchRecordsTheState) {
  for (int32_t code : {0, 26}) {
    const ButtonState* state = Registry().FindButtonState(code);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->code, code);
    EXPECT_EQ(state->state, 1);
  }
  EXPECT_EQ(Registry().FindButtonState(27), nullptr);
  Registry().Dispatch(27, 0);
  ASSERT_NE(Registry().FindButtonState(27), nullptr);
  EXPECT_EQ(Registry().FindButtonState(27)->state, 0);
}

// The owner of code 4 registers between a and b but is not called, and a runs before b because it
// registered first.
TEST(ButtonCallbackRegistry, DispatchCallsTheHandlersOfTheCodeInRegistrationOrder) {
  CallTrace trace;
  HotKeyOwner a(3, "a", &trace);
  HotKeyOwner other(4, "other", &trace);
  HotKeyOwner b(3, "b", &trace);
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "a:3/1 b:3/1");
}

// Resetting the pointer runs ~HotKeyOwner, whose Unregister removes "closed" before the dispatch.
TEST(ButtonCallbackRegistry, AnUnregisteredHandlerIsNeverCalledAgain) {
  CallTrace trace;
  auto kept = std::make_unique<HotKeyOwner>(3, "kept", &trace);
  auto closed = std::make_unique<HotKeyOwner>(3, "closed", &trace);
  closed.reset();
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "kept:3/1");
}

// In the first dispatch, "second" is destroyed before its turn and is skipped. "added" registers
// while that dispatch runs but is only called in the next one, after the older owners.
TEST(ButtonCallbackRegistry, OwnersDestroyedDuringADispatchAreSkipped) {
  CallTrace trace;
  auto first = std::make_unique<HotKeyOwner>(3, "first", &trace);
  auto second = std::make_unique<HotKeyOwner>(3, "second", &trace);
  auto third = std::make_unique<HotKeyOwner>(3, "third", &trace);
  std::unique_ptr<HotKeyOwner> added;
  // The first closes the dialog that holds the second, and opens a new one.
  first->onPress = [&] {
    second.reset();
    added = std::make_unique<HotKeyOwner>(3, "added", &trace);
  };
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "first:3/1 third:3/1") << "one registered meanwhile waits for the next dispatch";

  trace.Clear();
  // Cleared so the second dispatch neither destroys nor creates owners again.
  first->onPress = nullptr;
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "first:3/1 third:3/1 added:3/1");
}

TEST(ButtonCallbackRegistry, AHandlerMayUnregisterItselfAndHandlesMayBeUnregisteredTwice) {
  CallTrace trace;
  // Declared before the lambda so the lambda can capture it by reference and read the handle that
  // Register returns afterwards.
  ButtonCallbackHandle self;
  self = Registry().Register(3, [&](const ButtonState&) {
    trace.Record("self");
    // The handler unregisters itself from inside its own call, so the second dispatch no longer
    // reaches it.
    Registry().Unregister(self);
  });
  Registry().Dispatch(3, 1);
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "self");

  const ButtonCallbackHandle handle =
      Registry().Register(3, [&](const ButtonState&) { trace.Record("twice"); });
  Registry().Unregister(handle);
  // Unregistering the same handle twice must do no harm, and the dispatch after it reaches neither
  // handler, so the trace stays "self".
  Registry().Unregister(handle);
  Registry().Dispatch(3, 1);
  EXPECT_EQ(trace.Joined(), "self");
}

}  // namespace
