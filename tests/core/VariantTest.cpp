/*
 * Checks Variant, a value that holds one kind at a time beside a separate text string, and its
 * change signal. On an unset variant a typed accessor sets the asked kind. On a set variant it
 * reads the stored bytes without converting. Assign and the Set calls notify listeners, while
 * writes through returned references do not. The tests also pin down how text survives kind
 * changes, what a copy shares, the ToText forms, and that a listener may destroy or reset the
 * variant during notification.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Variant.h"

namespace {

// Counts the change notifications of one Variant.
struct ChangeCounter {
  // Captures this, so the counter has to stay in place while the variant can still fire.
  explicit ChangeCounter(Variant& v) {
    v.ChangeSignal().connect([this](Variant*) { ++calls; });
  }
  int calls = 0;
};

}  // namespace

// The first GetFloat on an unset variant makes it a zero float and fires once; later calls return
// the same storage without firing.
TEST(Variant, TypedAccessorTurnsUnsetIntoZeroOnceAndFires) {
  Variant v;
  ChangeCounter counter(v);
  EXPECT_FLOAT_EQ(v.GetFloat(), 0.0f);
  EXPECT_EQ(v.GetKind(), VARIANT_FLOAT);
  EXPECT_EQ(counter.calls, 1);
  v.GetFloat() = 3;  // a change through the reference fires nothing
  EXPECT_FLOAT_EQ(v.GetFloat(), 3);
  EXPECT_EQ(counter.calls, 1);
}

// The bits of 1.0f in IEEE 754 single precision are 0x3F800000, and reading them as unsigned
// leaves the kind as float.
TEST(Variant, AccessorOfAnotherKindReadsTheStoredBytes) {
  Variant v(1.0f);
  EXPECT_EQ(v.GetUInt32(), 0x3F800000u);
  EXPECT_EQ(v.GetKind(), VARIANT_FLOAT);
}

TEST(Variant, AssignFiresTwiceFromASetSourceAndOnceFromAnUnsetOne) {
  Variant target(int32_t{7});
  ChangeCounter counter(target);
  target.Assign(Variant(2.5f));
  EXPECT_EQ(counter.calls, 2);
  EXPECT_FLOAT_EQ(target.GetFloat(), 2.5f);

  // An unset source still fires once, but the target keeps its kind and its float value.
  target.Assign(Variant());
  EXPECT_EQ(counter.calls, 3);
  EXPECT_EQ(target.GetKind(), VARIANT_FLOAT);
  EXPECT_FLOAT_EQ(target.GetFloat(), 2.5f);
}

// Text lives beside the typed value: assigning a Vec2 keeps "keep" while the Vec2 takes effect,
// and only a text-kind source replaces the text.
TEST(Variant, AssignCopiesTextOnlyForTheTextKind) {
  Variant target("keep");
  target.Assign(Variant(Vec2(1, 2)));
  EXPECT_EQ(target.GetText(), "keep");
  EXPECT_EQ(target.GetVec2(), Vec2(1, 2));
  target.Assign(Variant("new"));
  EXPECT_EQ(target.GetKind(), VARIANT_TEXT);
  EXPECT_EQ(target.GetText(), "new");
}

TEST(Variant, AFollowerTracksItsSource) {
  Variant source;
  Variant follower;
  source.ChangeSignal().connect([&follower](Variant* v) { follower.Assign(*v); });
  source.SetRect(Rect(1, 2, 3, 4));
  EXPECT_EQ(follower.GetRect(), Rect(1, 2, 3, 4));
}

// GetText returns the kept string, while ToText renders the current int kind.
TEST(Variant, TextSurvivesAChangeOfKind) {
  Variant v("abc");
  v.SetInt32(5);
  EXPECT_EQ(v.GetText(), "abc");
  EXPECT_EQ(v.ToText(), "5");
}

// The reference taken while the variant was a float stays bound to the same string through
// SetText, Assign and a kind change; Replace from a float source empties it.
TEST(Variant, AReferenceToTheTextFollowsItForTheVariantsLife) {
  Variant v(2.0f);
  std::string& text = v.GetText();
  v.SetText("first");
  v.Assign(Variant("second"));
  v.SetVec2(Vec2(1, 2));
  EXPECT_EQ(text, "second");
  v.Replace(Variant(3.0f));
  EXPECT_EQ(text, "") << "a replacement takes the text whole";
}

// A copy takes the value and text but no listeners, so setting the copy leaves the original's
// count at 1, from its own SetFloat.
TEST(Variant, CopyHasNoSignalOfItsOwn) {
  Variant original("text");
  ChangeCounter counter(original);
  original.SetFloat(4);
  Variant copy(original);
  EXPECT_FALSE(copy.HasChangeSignal());
  EXPECT_FLOAT_EQ(copy.GetFloat(), 4);
  EXPECT_EQ(copy.GetText(), "text");
  copy.SetFloat(5);
  EXPECT_EQ(counter.calls, 1);
}

// Floats show six significant digits and switch to exponent form for 1234567. Vec2 uses two
// decimals, and Vec3 and Rect use three. The pointer kinds print fixed phrases, and unset prints
// "Unknown".
TEST(Variant, ToTextByKind) {
  int anEntity = 0;
  struct Case {
    Variant value;
    const char* text;
  };
  const Case cases[] = {
      {Variant(1.5f), "1.5"},
      {Variant(1234567.0f), "1.23457e+06"},
      {Variant("words"), "words"},
      {Variant(Vec2(1, 2)), "1.00, 2.00"},
      {Variant(Vec3(1, 2, 3)), "1.000, 2.000, 3.000"},
      {Variant(uint32_t{4294967295u}), "4294967295"},
      {Variant(int32_t{-3}), "-3"},
      {Variant(Rect(1, 2, 3, 4)), "1.000, 2.000, 3.000, 4.000"},
      {Variant(reinterpret_cast<Entity*>(&anEntity)), "An entity"},
      {Variant(reinterpret_cast<EntityComponent*>(&anEntity)), "A component"},
      {Variant(), "Unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToText(), c.text);
  }
}

// The accessor for the other pointer kind yields nullptr instead of the stored pointer.
TEST(Variant, PointerAccessorsAnswerOnlyForTheirKind) {
  int object = 0;
  Variant v(reinterpret_cast<EntityComponent*>(&object));
  EXPECT_EQ(v.GetComponent(), reinterpret_cast<EntityComponent*>(&object));
  EXPECT_EQ(v.GetEntity(), nullptr);
}

// Listeners connected before the reset are dropped, so the later SetFloat reaches no one while the
// text is untouched.
TEST(Variant, ResetKindAndSignalDropsListenersButKeepsText) {
  Variant v("kept");
  ChangeCounter counter(v);
  v.ResetKindAndSignal();
  EXPECT_FALSE(v.IsSet());
  EXPECT_FALSE(v.HasChangeSignal());
  EXPECT_EQ(v.GetText(), "kept");
  v.SetFloat(1);
  EXPECT_EQ(counter.calls, 0);
}

TEST(Variant, AListenerMayDestroyOrResetTheVariantItHears) {
  struct Case {
    const char* name;
    bool destroy;  // else reset its signal
  };
  for (const Case& c : {Case{"destroy", true}, Case{"reset", false}}) {
    SCOPED_TRACE(c.name);
    auto owned = std::make_unique<Variant>(1.0f);
    Variant* variant = owned.get();
    int laterListenerCalls = 0;
    variant->ChangeSignal().connect([&, c](Variant* v) {
      if (c.destroy) {
        owned.reset();
      } else {
        v->ResetKindAndSignal();
      }
    });
    variant->ChangeSignal().connect([&](Variant*) { ++laterListenerCalls; });
    // The first listener either deletes the variant or resets its signal. The test expects neither
    // the second listener nor Assign's second notification to run after that.
    variant->Assign(Variant(2.0f));  // would fire twice
    EXPECT_EQ(laterListenerCalls, 0) << "listeners after the one that dropped them are not called";
    EXPECT_EQ(owned == nullptr, c.destroy);
  }
}
