/*
 * Checks that a message stores its argument list, its value and its second text apart. Setting one
 * never disturbs another in any of the tested orders, and a message moved into another carries all
 * three. It also checks how one argument list replaces another, and what a freshly built message
 * reports before anything is set.
 */
#include "core/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The parts a message keeps apart, set in every order: each keeps the others.
TEST(Message, ArgumentsValueAndSecondTextKeepEachOther) {
  using Setter = void (*)(Message&);
  const Setter setArguments = [](Message& message) {
    message.SetArguments(MakeVariantList2(Variant(1.5f), Variant("two")));
  };
  const Setter setValue = [](Message& message) { message.SetValue(Variant(uint32_t{7})); };
  const Setter setText = [](Message& message) { message.SetSecondText("Button2D"); };
  // These are four of the six orders of the three setters, and each is followed by a move, so the
  // tests cover both the setting order and the move constructor.
  const Setter orders[][3] = {{setArguments, setValue, setText},
                              {setText, setValue, setArguments},
                              {setValue, setArguments, setText},
                              {setText, setArguments, setValue}};
  for (const auto& order : orders) {
    Message message(MESSAGE_CLASS_ENTITY, TIMER_SYSTEM, MESSAGE_TYPE_CALL_FUNCTION);
    for (const Setter set : order) {
      set(message);
    }
    // Reading only from the moved-to message shows that the move carries the arguments, the value
    // and the second text together.
    const Message moved(std::move(message));
    VariantList arguments = moved.GetArguments();
    EXPECT_EQ(arguments[0].GetFloat(), 1.5f);
    EXPECT_EQ(arguments[1].GetText(), "two");
    // Only two arguments were given, so the third slot reads as unset.
    EXPECT_FALSE(arguments[2].IsSet());
    EXPECT_EQ(moved.GetValue().GetKind(), VARIANT_UINT32);
    EXPECT_EQ(moved.GetSecondText(), "Button2D");
  }
}

TEST(Message, KeepsEveryArgumentThatHoldsAKindOrAText) {
  VariantList given;
  given[1].SetInt32(3);
  given[5].SetText("kept");
  given[5].ResetKindAndSignal();  // unset, with its text
  Message message(MESSAGE_CLASS_ENTITY, TIMER_SYSTEM, MESSAGE_TYPE_CALL_FUNCTION);
  message.SetArguments(given);
  message.SetArguments(MakeVariantList1(Variant(2.0f)));  // a second list replaces the first
  // Slot 1 was set only by the first list, so it being unset shows that the whole list was
  // replaced rather than merged.
  EXPECT_FALSE(message.GetArguments()[1].IsSet());
  message.SetArguments(given);
  VariantList arguments = message.GetArguments();
  // Slot 0 is unset in given, so the 2.0f from the list before does not survive this replacement.
  EXPECT_FALSE(arguments[0].IsSet());
  EXPECT_EQ(arguments[1].GetInt32(), 3);
  // Slot 5 has no kind but still holds a text, and SetArguments keeps that text.
  EXPECT_FALSE(arguments[5].IsSet());
  EXPECT_EQ(arguments[5].GetText(), "kept");

  // A message built with nothing set reports an unset value, an empty second text and unset
  // arguments.
  const Message bare(MESSAGE_CLASS_GUI, TIMER_SYSTEM, GUI_MESSAGE_TAB);
  EXPECT_FALSE(bare.GetValue().IsSet());
  EXPECT_EQ(bare.GetSecondText(), "");
  EXPECT_FALSE(bare.GetArguments()[0].IsSet());
}

}  // namespace
