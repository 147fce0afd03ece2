/*
 * Tests ArcadeInputComponent on a player entity in the test app. Raw keys and trackball moves are
 * queued as GUI messages and delivered by stepping the app. Everything the component sends, on
 * ArcadeInputSignal or on an output entity's "OnArcadeInput", is recorded as text such as "Up+" or
 * "81-" in one CallTrace, which TakeSent reads and clears. The cases cover direction holds and
 * their time limit, typed and echoed output keys, modifier matching, binding order and removal by
 * name prefix, bindings that feed each other, trackball modes and holds, output entity lifetimes,
 * and direction states set directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyTranslation.h"
#include "components/ArcadeInputComponent.h"
#include "core/ConnectionTracker.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/TestApp.h"

namespace {

// Letter key codes equal their uppercase character codes, so W shows as 87 and Q as 81 in the
// traces.
constexpr uint32_t kKeyW = 'W';
constexpr uint32_t kKeyQ = 'Q';

// "Left+", "Up-", "81+": an arcade key as sent, direction keys by name.
std::string DescribeArcadeKey(VariantList* list) {
  const uint32_t code = (*list)[0].GetUInt32();
  std::string name;
  switch (code) {
    case FRAMEWORK_KEY_LEFT: name = "Left"; break;
    case FRAMEWORK_KEY_RIGHT: name = "Right"; break;
    case FRAMEWORK_KEY_UP: name = "Up"; break;
    case FRAMEWORK_KEY_DOWN: name = "Down"; break;
    default: name = std::to_string(code);
  }
  return name + ((*list)[1].GetUInt32() == 1 ? "+" : "-");
}

class ArcadeInputComponentTest : public ::testing::Test {
protected:
  ArcadeInputComponentTest() {
    // Connected in the constructor, so sends from the first step of every test are recorded.
    connections.Connect(app.ArcadeInputSignal(),
                        [this](VariantList* list) { sent.Record(DescribeArcadeKey(list)); });
  }

  // An entity whose "OnArcadeInput" records what reaches it as "<name>:<key>".
  Entity* AddOutputEntity(const std::string& name) {
    // Added under the app root; its records are prefixed with name so the target of each send
    // shows in the trace.
    Entity* output = AppRootEntity()->AddEntity(new Entity(name));
    connections.Connect(*output->GetFunction("OnArcadeInput"), [this, name](VariantList* list) {
      sent.Record(name + ":" + DescribeArcadeKey(list));
    });
    return output;
  }

  void SetOutputEntity(Entity* output) {
    VariantList list = MakeVariantList1(Variant(output));
    arcade->GetVariables().CallFunction("SetOutputEntity", &list);
  }

  // A raw key as the window procedure posts it, delivered within one frame of 1 ms.
  void Key(uint32_t code, bool down, int32_t modifiers = 0) {
    // The code travels as the x float and the press as y, 1 or 0, with the modifiers in an int
    // slot; the 1 ms step delivers the message before the next call.
    GetMessageManager()->QueueGUIMessageXYII(GUI_MESSAGE_RAW_KEY, static_cast<float>(code),
                                             down ? 1.0f : 0.0f, 0, modifiers, 0, TIMER_SYSTEM);
    app.Step(1);
  }

  void Trackball(float x, float y) {
    // Trackball motion travels as a Vec3 with z 0; the 1 ms step delivers it.
    GetMessageManager()->QueueGUIMessageVariant(GUI_MESSAGE_TRACKBALL, Variant(Vec3(x, y, 0)), 0);
    app.Step(1);
  }

  // What was sent since the last call, joined with blanks.
  std::string TakeSent() {
    const std::string joined = sent.Joined();
    sent.Clear();
    return joined;
  }

  // Members initialise in declaration order, so the app exists before the player entity and its
  // component are created, and the constructor body runs only after sent and connections exist.
  TestApp& app = InitTestApp();
  Entity* entity = AppRootEntity()->AddEntity(new Entity("player"));
  ArcadeInputComponent* arcade =
      static_cast<ArcadeInputComponent*>(entity->AddComponent(new ArcadeInputComponent()));
  CallTrace sent;
  ConnectionTracker connections;
};

TEST_F(ArcadeInputComponentTest, ADirectionBindingHoldsTheKeyUntilItsReleaseOrForAMinute) {
  EXPECT_EQ(arcade->GetName(), "ArcadeInput");
  EXPECT_EQ(entity->GetVar("pos2d")->GetKind(), VARIANT_VEC2);
  // The output is the up direction, so the press sets a direction state as well as sending it.
  arcade->AddKeyBindingByValues("move_up", kKeyW, FRAMEWORK_KEY_UP, false, 0);

  // The release never comes.
  Key(kKeyW, true);
  bool left, right, up, down;
  // Returns true while a direction is held.
  EXPECT_TRUE(arcade->ReadDirectionPressFlags(left, right, up, down));
  EXPECT_TRUE(up);
  EXPECT_FALSE(left || right || down);
  // After 59 s the direction is still held and only its press was sent.
  app.StepFor(59000, 100);
  EXPECT_EQ(TakeSent(), "Up+");
  // By 61 s the hold ends on its own with a release, so the time limit lies between 59 and 61
  // seconds.
  app.StepFor(2000, 100);
  EXPECT_EQ(TakeSent(), "Up-");
  EXPECT_FALSE(arcade->ReadDirectionPressFlags(left, right, up, down));

  Key(kKeyW, true);
  // A second press while held sends nothing more.
  Key(kKeyW, true);
  Key(kKeyW, false);
  EXPECT_EQ(TakeSent(), "Up+ Up-") << "a held key is sent once";
}

TEST_F(ArcadeInputComponentTest, AnyOtherOutputKeyIsSentTypedOnPressAndEchoedAsARawKeyWhenAsked) {
  std::vector<std::string> typed;
  std::vector<std::string> raw;
  connections.Connect(app.InputSignal(), [&typed](VariantList* list) {
    typed.push_back(std::to_string((*list)[0].GetInt32()) + " " + std::to_string((*list)[2].GetUInt32()));
  });
  connections.Connect(app.RawKeySignal(),
                      [&raw](VariantList* list) { raw.push_back(DescribeArcadeKey(list)); });
  // The true flag asks for the output Q to be echoed as a raw key; that echo is what reaches the
  // quiet binding on Q.
  arcade->AddKeyBindingByValues("use", kKeyW, kKeyQ, true, 0);
  arcade->AddKeyBindingByValues("quiet", kKeyQ, 'Z', false, 0);

  Key(kKeyW, true);
  Key(kKeyW, false);
  // Each W event gives Q, and Q's echo gives Z before the next event, so press and release each
  // add two entries.
  EXPECT_EQ(TakeSent(), "81+ 90+ 81- 90-") << "the echoed Q reaches the bindings too";
  // Only presses produce typed characters, Q and then Z; the releases type nothing.
  EXPECT_EQ(typed, (std::vector<std::string>{"6 81", "6 90"})) << "characters on the presses only";
  EXPECT_EQ(raw, (std::vector<std::string>{"81+", "87+", "81-", "87-"}))
      << "Q echoed within W's own delivery";
}

TEST_F(ArcadeInputComponentTest, ModifiersMustBeExactlyTheBindingsUnlessItTakesAny) {
  struct Case {
    uint32_t bindingModifiers;
    int32_t keyModifiers;
    bool fires;
  };
  const Case cases[] = {
      {MODIFIER_ALT, MODIFIER_ALT, true},
      {MODIFIER_ALT, 0, false},
      {MODIFIER_ALT, MODIFIER_ALT | MODIFIER_CONTROL, false},
      {0, 0, true},
      {0, MODIFIER_ALT | MODIFIER_CONTROL | MODIFIER_SHIFT, true},
  };
  // Each case adds a binding named test, sends a W release and then removes the binding by prefix,
  // so no case sees an earlier one's binding.
  for (const Case& c : cases) {
    SCOPED_TRACE("binding " + std::to_string(c.bindingModifiers) + ", key " + std::to_string(c.keyModifiers));
    arcade->AddKeyBindingByValues("test", kKeyW, kKeyQ, false, c.bindingModifiers);
    Key(kKeyW, false, c.keyModifiers);
    EXPECT_EQ(TakeSent(), c.fires ? "81-" : "");
    VariantList prefix = MakeVariantList1(Variant("test"));
    arcade->GetVariables().CallFunction("RemoveKeyBindingsStartingWith", &prefix);
  }

  // Modifiers given in another kind than uint32 are not read: the binding takes any.
  VariantList binding;
  binding[0].SetText("int");
  binding[1].SetUInt32(kKeyW);
  binding[2].SetUInt32(kKeyQ);
  // binding[4] is given as int32, so the modifiers are not read and the binding takes the Shift
  // key below.
  binding[4].SetInt32(MODIFIER_ALT);
  arcade->GetVariables().CallFunction("AddKeyBinding", &binding);
  Key(kKeyW, false, MODIFIER_SHIFT);
  EXPECT_EQ(TakeSent(), "81-");
}

TEST_F(ArcadeInputComponentTest, EveryMatchingBindingFiresInOrderAndBindingsGoByNamePrefix) {
  arcade->AddKeyBindingByValues("move_up", kKeyW, FRAMEWORK_KEY_UP, false, 0);
  arcade->AddKeyBindingByValues("jump", kKeyW, 'J', false, 0);
  arcade->AddKeyBindingByValues("move_alt", kKeyW, kKeyQ, false, 0);
  arcade->AddKeyBindingByValues("move_alt", kKeyW, kKeyQ, false, 0);
  Key(kKeyW, true);
  // Every binding on W fires in the order added, and the duplicate move_alt fires twice.
  EXPECT_EQ(TakeSent(), "Up+ 74+ 81+ 81+");

  VariantList prefix = MakeVariantList1(Variant("move_"));
  // The prefix "move_" removes move_up and both move_alt bindings and leaves jump.
  arcade->GetVariables().CallFunction("RemoveKeyBindingsStartingWith", &prefix);
  Key(kKeyW, true);
  EXPECT_EQ(TakeSent(), "74+");

  // An empty prefix matches every name, so no binding is left.
  VariantList all = MakeVariantList1(Variant(""));
  arcade->GetVariables().CallFunction("RemoveKeyBindingsStartingWith", &all);
  Key(kKeyW, true);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(ArcadeInputComponentTest, BindingsThatFeedThemselvesEnd) {
  // A feeds itself, and B and C feed each other, all with the echo flag set.
  arcade->AddKeyBindingByValues("self", 'A', 'A', true, 0);
  arcade->AddKeyBindingByValues("there", 'B', 'C', true, 0);
  arcade->AddKeyBindingByValues("back", 'C', 'B', true, 0);
  Key('A', true);
  // A is sent once: its echo is not handled again.
  EXPECT_EQ(TakeSent(), "65+");
  Key('B', true);
  EXPECT_EQ(TakeSent(), "67+ 66+") << "B gives C, whose B is not handled again";
  Key('B', true);
  EXPECT_EQ(TakeSent(), "67+ 66+") << "and the next press is handled as the first";
}

TEST_F(ArcadeInputComponentTest, TrackballStepsBecomeTapsInMode1) {
  // Mode 1 gathers trackball x and y and turns each whole unit into a tap, a press with its
  // release at once.
  arcade->GetVar("trackball_mode")->SetUInt32(1);
  // −2.5 gives one Left tap and leaves −1.5, so each message yields at most one tap.
  Trackball(-2.5f, 0);
  EXPECT_EQ(TakeSent(), "Left+ Left-");
  Trackball(0, 0);
  EXPECT_EQ(TakeSent(), "Left+ Left-") << "-1.5 was left over";
  Trackball(0, 0);
  EXPECT_EQ(TakeSent(), "") << "-0.5 is left over";

  // The x left over was −0.5, plus 0.6 gives 0.1, while y reaches 1.5 and gives a step down.
  Trackball(0.6f, 1.5f);
  EXPECT_EQ(TakeSent(), "Down+ Down-");
  // Kept, 0.1 + 0.95 = 1.05 would have reached a step; no tap shows that x was cleared with the
  // step down.
  Trackball(0.95f, 0);
  EXPECT_EQ(TakeSent(), "") << "the 0.1 of x went with the step down";

  arcade->GetVar("trackball_mode")->SetUInt32(1);
  Trackball(0.95f, 0);
  EXPECT_EQ(TakeSent(), "") << "choosing the mode again forgot what was gathered";
}

TEST_F(ArcadeInputComponentTest, TrackballMovementHoldsADirectionBriefly) {
  // D holds Right before the trackball moves.
  arcade->AddKeyBindingByValues("right", 'D', FRAMEWORK_KEY_RIGHT, false, 0);
  Key('D', true);
  Trackball(-1, 0);
  // A trackball movement presses its own direction and releases the opposite one that was held.
  EXPECT_EQ(TakeSent(), "Right+ Left+ Right-");
  app.Step(40);
  EXPECT_EQ(TakeSent(), "");
  // Left is released after 61 ms and not after 41 ms, counting the 1 ms delivery step.
  app.Step(20);
  EXPECT_EQ(TakeSent(), "Left-");

  Trackball(0, -1);
  app.Step(30);
  // The second movement arrives 31 ms after the first; with no release in the 60 ms after it, the
  // hold restarted there.
  Trackball(0, -1);
  app.Step(60);
  EXPECT_EQ(TakeSent(), "Up+") << "the second movement extended the hold";
  app.Step(60);
  EXPECT_EQ(TakeSent(), "Up-");
}

TEST_F(ArcadeInputComponentTest, OutputGoesToTheOutputEntityWhileItLives) {
  Entity* first = AddOutputEntity("first");
  Entity* second = AddOutputEntity("second");
  arcade->AddKeyBindingByValues("q", kKeyQ, kKeyQ, false, 0);

  // The target is read at each send: the press goes to first and the release to second.
  SetOutputEntity(first);
  Key(kKeyQ, true);
  SetOutputEntity(second);
  Key(kKeyQ, false);
  EXPECT_EQ(TakeSent(), "first:81+ second:81-");

  // The first target's death does not concern the second.
  delete first;
  Key(kKeyQ, true);
  EXPECT_EQ(TakeSent(), "second:81+");

  // Once the target is deleted, output falls back to ArcadeInputSignal.
  delete second;
  Key(kKeyQ, false);
  EXPECT_EQ(TakeSent(), "81-") << "back to ArcadeInputSignal";

  // An empty list gives SetOutputEntity no entity and sets the app error flag.
  VariantList noEntity;
  arcade->GetVariables().CallFunction("SetOutputEntity", &noEntity);
  EXPECT_TRUE(app.GetErrorFlag());
}

TEST_F(ArcadeInputComponentTest, DirectionStatesCanBeSetWithOrWithoutSending) {
  // The third argument chooses whether to send: down is set silently and left is sent.
  arcade->SetDirectionState(ARCADE_DIRECTION_DOWN, true, false);
  arcade->SetDirectionState(ARCADE_DIRECTION_LEFT, true, true);
  // Indices 4 and −1 change no direction and send nothing.
  arcade->SetDirectionState(4, true, true);
  arcade->SetDirectionState(-1, true, true);
  bool left, right, up, down;
  arcade->ReadDirectionPressFlags(left, right, up, down);
  EXPECT_TRUE(left && down);
  EXPECT_FALSE(right || up);
  EXPECT_EQ(TakeSent(), "Left+");

  arcade->SetDirectionState(ARCADE_DIRECTION_UP, true, true);
  arcade->SetDirectionState(ARCADE_DIRECTION_RIGHT, true, true);
  // Drops the Up+ and Right+ sent just above, so only the releases remain.
  sent.Clear();
  arcade->ReleaseAllDirections(true);
  // Releases go out in the order Left, Right, Up, Down, whatever the order of the presses.
  EXPECT_EQ(TakeSent(), "Left- Right- Up- Down-");
  arcade->SetDirectionState(ARCADE_DIRECTION_UP, true, true);
  // A release without sending clears the state and sends no Up-.
  arcade->ReleaseAllDirections(false);
  EXPECT_EQ(TakeSent(), "Up+");
  EXPECT_FALSE(arcade->ReadDirectionPressFlags(left, right, up, down));
}

}  // namespace
