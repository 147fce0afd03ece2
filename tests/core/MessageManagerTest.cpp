/*
 * Exercises MessageManager through a TestApp whose Step and StepFor advance the clocks and run
 * updates. Messages are queued with a delay in milliseconds and a timing value that picks the
 * system or the game queue. On an update each due message sets a variable, calls a function, adds
 * a component, calls a plain function or reaches the application's handler. The tests fix the
 * delivery order, the effect of pausing, the dropping of messages whose target has died, the
 * freeing of undelivered components and removal by name or by target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"
#include "runtime/GameTimer.h"
#include "support/CallTrace.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TestClock.h"

namespace {

// Set by each fixture so that RecordCall, a plain function that cannot capture anything, can reach
// the current test's trace.
CallTrace* g_trace = nullptr;

// A plain function for call-plain-function messages: records its item 0 text.
void RecordCall(VariantList* arguments) { g_trace->Record((*arguments)[0].GetText()); }

// A one-item argument list holding the text that RecordCall will record.
VariantList Named(const char* text) { return MakeVariantList1(Variant(text)); }

// Tells when it is deleted, so that a test can see who freed it.
class ProbeComponent : public EntityComponent {
public:
  explicit ProbeComponent(int* deletions) : EntityComponent("Probe"), m_deletions(deletions) {}
  ~ProbeComponent() override { ++*m_deletions; }

private:
  // Points at a counter owned by the test, which must outlive the component.
  int* m_deletions;
};

class MessageManagerTest : public ::testing::Test {
protected:
  // Points g_trace at this fixture's trace before any message can be delivered.
  MessageManagerTest() { g_trace = &trace; }

  // A child of the root; the root deletes it after the test.
  Entity* AddEntity(const char* name) { return AppRootEntity()->AddEntity(new Entity(name)); }

  void QueueCall(const char* text, uint32_t delayMs, int32_t timing = TIMER_SYSTEM) {
    const VariantList arguments = Named(text);
    // The arguments exist only in this call, yet delivery in a later update still records their
    // text, so the queued message keeps its own copy.
    messages.QueueCallStaticFunction(&RecordCall, delayMs, &arguments, timing);
  }

  // Members are initialised in the order they are declared, so the app exists before messages
  // binds to its manager.
  TestApp& app = InitTestApp();
  MessageManager& messages = *GetMessageManager();
  CallTrace trace;
};

TEST_F(MessageManagerTest, DueMessagesArriveInTickOrderThenInQueueOrder) {
  QueueCall("late", 10);
  QueueCall("a", 0);
  QueueCall("b", 0);
  QueueCall("c", 0);
  EXPECT_EQ(trace.Joined(), "") << "a delay of 0 never delivers during the sender's call";
  // Step(5) moves the clock 5 ms: the three zero-delay calls are now due, but late, at 10 ms, is
  // not.
  app.Step(5);
  EXPECT_EQ(trace.Joined(), "a b c");
  app.Step(5);
  EXPECT_EQ(trace.Joined(), "a b c late");
}

TEST_F(MessageManagerTest, EqualDeliveryTicksKeepTheOrderQueued) {
  QueueCall("first", 100);
  app.StepFor(48);  // system tick 48
  QueueCall("second", 52);
  // second falls due at 48 + 52 = 100, the same tick as first, and is delivered after it because
  // it was queued later; earlier, at 99, comes before both.
  QueueCall("earlier", 51);
  app.StepFor(64);
  EXPECT_EQ(trace.Joined(), "earlier first second");
}

TEST_F(MessageManagerTest, TheSystemQueueIsDeliveredBeforeTheGameQueue) {
  QueueCall("game", 0, TIMER_GAME);
  QueueCall("system", 0, TIMER_SYSTEM);
  // Timing 7 is neither TIMER_GAME nor TIMER_SYSTEM and goes to the system queue. Within an update
  // the system queue is delivered first, so game arrives last although it was queued first.
  QueueCall("other timing values are the system tick", 0, 7);
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "system other timing values are the system tick game");
}

TEST_F(MessageManagerTest, GameTimedMessagesWaitWhileTheGameTickIsPaused) {
  // While the game timer is paused the game tick stands still, so the game message's 10 ms delay
  // never runs out during the 160 ms of stepping.
  app.GetGameTimer().SetPaused(true);
  QueueCall("game", 10, TIMER_GAME);
  QueueCall("system", 10, TIMER_SYSTEM);
  app.StepFor(160);
  EXPECT_EQ(trace.Joined(), "system");
  app.GetGameTimer().SetPaused(false);
  // The game tick carries on from where it stopped, so one 16 ms step covers the 10 ms delay.
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "system game");
}

TEST_F(MessageManagerTest, MessagesQueuedBeforeInitWaitForTheFirstUpdateAfterIt) {
  // After shutdown GetApp returns an app that has not been initialised. A message queued now is
  // held through a step and delivered at the first step after Init.
  ShutdownTestApp();
  TestApp& fresh = static_cast<TestApp&>(*GetApp());
  QueueCall("queued before init", 0);
  fresh.Step(16);
  EXPECT_EQ(trace.Joined(), "") << "not initialised yet";
  fresh.Init();
  fresh.Step(16);
  EXPECT_EQ(trace.Joined(), "queued before init");
}

TEST_F(MessageManagerTest, MessagesQueuedWhileDeliveringWithNoDelayArriveInTheSameUpdate) {
  Entity* entity = AddEntity("e");
  entity->GetFunction("OnFirst")->connect([&](VariantList*) {
    trace.Record("first");
    // Queued during delivery with no delay, and still delivered in this same update, after the
    // message that was already due.
    QueueCall("queued by first", 0);
  });
  messages.QueueCallEntityFunction(entity, 0, "OnFirst", nullptr, TIMER_SYSTEM);
  QueueCall("already due", 0);
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "first already due queued by first");
}

TEST_F(MessageManagerTest, VariablesAndFunctionsOfEntitiesAndComponents) {
  Entity* entity = AddEntity("e");
  EntityComponent* component = entity->AddComponent(new EntityComponent("c"));
  const VariantList arguments = MakeVariantList2(Variant(1.5f), Variant("two"));
  std::vector<std::string> seen;
  entity->GetFunction("OnEntity")->connect([&](VariantList* list) {
    seen.push_back("e " + (*list)[1].GetText());
  });
  component->GetFunction("OnComponent")->connect([&](VariantList* list) {
    seen.push_back("c " + (*list)[1].GetText());
  });

  messages.QueueSetEntityVariable(entity, 0, "pos2d", Variant(Vec2(3, 4)), TIMER_SYSTEM);
  messages.QueueSetComponentVariable(component, 0, "speed", Variant(2.0f), TIMER_GAME);
  messages.QueueCallEntityFunction(entity, 0, "OnEntity", &arguments, TIMER_SYSTEM);
  messages.QueueCallComponentFunction(component, 0, "OnComponent", &arguments, TIMER_SYSTEM);
  // The component is looked up by name on the entity when the message is delivered, so c receives
  // OnComponent a second time.
  messages.QueueCallComponentFunctionByName(entity, "c", 0, "OnComponent", &arguments, TIMER_GAME);
  // A call of a function nobody registered: the entity gets an empty one, the component none.
  messages.QueueCallEntityFunction(entity, 0, "OnNobody", nullptr, TIMER_SYSTEM);
  messages.QueueCallComponentFunction(component, 0, "OnNobody", nullptr, TIMER_SYSTEM);
  app.Step(16);

  EXPECT_EQ(entity->GetVar("pos2d")->GetVec2(), Vec2(3, 4));
  EXPECT_EQ(component->GetVar("speed")->GetFloat(), 2.0f);
  // c receives two calls, one queued by pointer and one by name; the OnNobody calls reach no
  // handler.
  EXPECT_EQ(seen, (std::vector<std::string>{"e two", "c two", "c two"}));
  EXPECT_NE(entity->GetVariables().FindFunction("OnNobody"), nullptr);
  EXPECT_EQ(component->GetVariables().FindFunction("OnNobody"), nullptr);
  EXPECT_FALSE(app.GetErrorFlag());
}

TEST_F(MessageManagerTest, ACallToAMissingComponentLogsAndIsConsumed) {
  Entity* entity = AddEntity("panel");
  LogCapture log;
  // The entity has no Button2D component. Delivery logs one warning and removes the message; the
  // second step adds no second line.
  messages.QueueCallComponentFunctionByName(entity, "Button2D", 0, "OnPress", nullptr, TIMER_SYSTEM);
  app.Step(16);
  app.Step(16);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{
                "Warning: Entity panel doesn't have a component named Button2D to call OnPress on"});
}

TEST_F(MessageManagerTest, MessagesToDeadTargetsAreDroppedSilently) {
  Entity* doomed = AddEntity("doomed");
  EntityComponent* removed = AddEntity("holder")->AddComponent(new EntityComponent("removed"));
  int calls = 0;
  removed->GetFunction("OnCall")->connect([&](VariantList*) { ++calls; });
  messages.QueueSetEntityVariable(doomed, 10, "alpha", Variant(0.5f), TIMER_SYSTEM);
  messages.QueueCallEntityFunction(doomed, 10, "OnCall", nullptr, TIMER_GAME);
  messages.QueueCallComponentFunctionByName(doomed, "x", 10, "OnCall", nullptr, TIMER_SYSTEM);
  messages.QueueCallComponentFunction(removed, 10, "OnCall", nullptr, TIMER_SYSTEM);
  messages.QueueSetComponentVariable(removed, 10, "speed", Variant(1.0f), TIMER_GAME);

  // Both targets are destroyed before any of the five messages is due. All five must then be
  // dropped with no log line and without raising the error flag.
  AppRootEntity()->DetachChild(doomed, true);
  removed->GetParent()->RemoveComponent(removed, true);
  LogCapture log;
  app.StepFor(64);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(app.GetErrorFlag());
}

TEST_F(MessageManagerTest, AMessageToAnEntityAlreadyBeingDestroyedTargetsNothing) {
  Entity* doomed = AddEntity("doomed");
  // Code run by the entity's own teardown may still queue work for it.
  doomed->AddComponent(new EntityComponent("c"))->GetFunction("OnDelete")->connect([&](VariantList*) {
    // Runs during the entity's own teardown and queues a call to that entity, which will find no
    // target.
    messages.QueueCallEntityFunction(doomed, 0, "OnCall", nullptr, TIMER_SYSTEM);
  });
  AppRootEntity()->DetachChild(doomed, true);
  // The call queued from the teardown is due in this step and must neither reach the destroyed
  // entity nor raise the error flag.
  app.Step(16);
  EXPECT_FALSE(app.GetErrorFlag());
}

TEST_F(MessageManagerTest, AnAddComponentMessageAddsItsComponentOnDelivery) {
  Entity* entity = AddEntity("e");
  int deletions = 0;
  auto* probe = new ProbeComponent(&deletions);
  // Game-timed with a 10 ms delay: after 5 ms the component is not there yet, after 10 ms it is
  // attached. From then on the entity owns it, and destroying the entity deletes it once.
  messages.QueueAddComponent(entity, 10, probe, TIMER_GAME);
  app.Step(5);
  EXPECT_EQ(entity->FindComponent("Probe"), nullptr);
  app.Step(5);
  EXPECT_EQ(entity->FindComponent("Probe"), probe);
  EXPECT_EQ(probe->GetParent(), entity);
  AppRootEntity()->DetachChild(entity, true);
  EXPECT_EQ(deletions, 1);
}

TEST_F(MessageManagerTest, AnAddComponentMessageThatIsNeverDeliveredFreesItsComponent) {
  // Each case stops the message from ever being delivered in a different way. The component the
  // message carries must then be deleted exactly once.
  const struct {
    const char* how;
    void (*end)(MessageManager&, Entity*, EntityComponent*);
  } cases[] = {
      {"target entity died", [](MessageManager&, Entity* entity, EntityComponent*) { delete entity; }},
      {"dropped for the entity", [](MessageManager& manager, Entity* entity,
                                    EntityComponent*) { manager.DropMessagesForEntity(entity); }},
      {"dropped for the component",
       [](MessageManager& manager, Entity*, EntityComponent* component) {
         manager.DropMessagesForComponent(component);
       }},
      {"all deleted",
       [](MessageManager& manager, Entity*, EntityComponent*) { manager.DeleteAllMessages(); }},
  };
  for (const auto& testCase : cases) {
    Entity* entity = AddEntity("e");
    int deletions = 0;
    auto* probe = new ProbeComponent(&deletions);
    messages.QueueAddComponent(entity, 10, probe, TIMER_SYSTEM);
    testCase.end(messages, entity, probe);
    // Stepping past the 10 ms delay lets any message still queued act before the deletion count is
    // checked.
    app.StepFor(32);
    EXPECT_EQ(deletions, 1) << testCase.how;
    AppRootEntity()->DeleteAllChildren();
  }

  int deletions = 0;
  {
    // A separate manager whose destructor runs at the closing brace while the add-component
    // message is still queued.
    MessageManager shortLived;
    shortLived.QueueAddComponent(AddEntity("e"), 10, new ProbeComponent(&deletions), TIMER_SYSTEM);
  }
  EXPECT_EQ(deletions, 1) << "the manager's destruction frees what it still holds";
}

TEST_F(MessageManagerTest, RemovalByNameEntityAndComponent) {
  Entity* kept = AddEntity("kept");
  Entity* dropped = AddEntity("dropped");
  EntityComponent* component = kept->AddComponent(new EntityComponent("c"));
  trace.Watch(kept, "OnTick");
  trace.Watch(dropped, "OnTick");
  trace.Watch(component, "OnTick");
  messages.QueueCallEntityFunction(kept, 10, "OnTick", nullptr, TIMER_SYSTEM);
  messages.QueueCallEntityFunction(kept, 10, "OnTick", nullptr, TIMER_GAME);
  messages.QueueCallEntityFunction(kept, 10, "OnOther", nullptr, TIMER_GAME);
  messages.QueueCallEntityFunction(dropped, 10, "OnTick", nullptr, TIMER_GAME);
  messages.QueueCallComponentFunction(component, 10, "OnTick", nullptr, TIMER_SYSTEM);

  messages.DeleteMessagesByName("OnTick", false);  // the system queue only
  messages.DropMessagesForEntity(dropped);
  app.StepFor(32);
  // Only kept's game-timed OnTick is left. The system-timed OnTick calls to kept and to the
  // component were removed by name, nobody watches OnOther, and the message to dropped went with
  // DropMessagesForEntity.
  EXPECT_EQ(trace.Joined(), "kept.OnTick");

  trace.Clear();
  messages.QueueCallComponentFunction(component, 10, "OnTick", nullptr, TIMER_GAME);
  messages.QueueCallEntityFunction(kept, 10, "OnTick", nullptr, TIMER_GAME);
  // Dropping by component removes only the message addressed to that component; the call to the
  // entity stays queued.
  messages.DropMessagesForComponent(component);
  app.StepFor(32);
  EXPECT_EQ(trace.Joined(), "kept.OnTick");
}

TEST_F(MessageManagerTest, AHandlerMayRemoveMessagesLikeTheOneBeingDelivered) {
  Entity* entity = AddEntity("e");
  entity->GetFunction("OnTick")->connect([&](VariantList*) {
    trace.Record("tick");
    // Removes the messages still waiting from inside a delivery: the two other queued ticks, and
    // everything else. Only one tick is recorded over two steps.
    messages.DeleteMessagesByName("OnTick", true);
    messages.DropMessagesForEntity(entity);
    messages.DeleteAllMessages();
  });
  for (int i = 0; i < 3; ++i) {
    messages.QueueCallEntityFunction(entity, 0, "OnTick", nullptr, TIMER_GAME);
  }
  app.Step(16);
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "tick");
}

TEST_F(MessageManagerTest, AnEntityMayDeleteItselfFromAHandlerOfADeliveredCall) {
  Entity* entity = AddEntity("e");
  entity->GetFunction("OnClose")->connect(
      [entity](VariantList*) { entity->GetParent()->DetachChild(entity, true); });
  int later = 0;
  entity->GetFunction("OnClose")->connect([&](VariantList*) { ++later; });
  messages.QueueCallEntityFunction(entity, 0, "OnClose", nullptr, TIMER_GAME);
  // The second OnClose is still queued when the first one destroys the entity.
  messages.QueueCallEntityFunction(entity, 0, "OnClose", nullptr, TIMER_GAME);
  app.Step(16);
  EXPECT_TRUE(AppRootEntity()->GetChildren().empty());
  EXPECT_EQ(later, 1)
      << "handlers connected after the deleting one still run once; the second call is dropped";
}

TEST_F(MessageManagerTest, APreparedMessageIsQueuedByItsOwnDeliveryTime) {
  Entity* entity = AddEntity("e");
  trace.Watch(entity, "OnPrepared");
  app.StepFor(32);
  Message prepared(MESSAGE_CLASS_ENTITY, TIMER_SYSTEM, MESSAGE_TYPE_CALL_FUNCTION);
  prepared.SetTargetEntity(entity);
  prepared.SetName("OnPrepared");
  prepared.SetDeliveryTime(20);
  // Created at system tick 32 with a 20 ms delay, so the delay becomes the absolute tick 32 + 20 =
  // 52.
  EXPECT_EQ(prepared.GetDeliveryTick(), 52u);
  messages.Enqueue(std::move(prepared));
  // This step reaches tick 48, where the message is not yet due; the 4 ms step after it reaches
  // 52.
  app.Step(16);
  EXPECT_TRUE(trace.Entries().empty());
  app.Step(4);
  EXPECT_EQ(trace.Joined(), "e.OnPrepared");

  // The queued message follows the target's death like one queued by a sender.
  Message unknown(MESSAGE_CLASS_ENTITY, TIMER_SYSTEM, 99);
  unknown.SetTargetEntity(entity);
  unknown.SetDeliveryTime(0);
  messages.Enqueue(std::move(unknown));
  // The entity is destroyed while the unknown-type message for it is still queued. That message
  // must be dropped and not reported as a delivery error, unlike in the next test.
  AppRootEntity()->DetachChild(entity, true);
  app.Step(16);
  EXPECT_FALSE(app.GetErrorFlag());
}

TEST_F(MessageManagerTest, AnUnknownTypeWithATargetIsADeliveryError) {
  Entity* entity = AddEntity("e");
  // Type 99 matches no message type. With a live target, delivery logs an error and sets the app's
  // error flag.
  Message unknown(MESSAGE_CLASS_ENTITY, TIMER_SYSTEM, 99);
  unknown.SetTargetEntity(entity);
  messages.Enqueue(std::move(unknown));
  LogCapture log;
  app.Step(16);
  EXPECT_TRUE(log.Contains("ERROR: Message delivery error"));
  EXPECT_TRUE(app.GetErrorFlag());
}

TEST_F(MessageManagerTest, SystemAndGuiMessagesReachTheApplicationWithTheirFields) {
  struct Seen {
    int32_t messageClass, type, timing;
    float parm1, parm2;
    int32_t parm3, parm4;
    std::string name, secondText, value;
  };
  std::vector<Seen> seen;
  // Records the fields of each message that reaches the application, in the order they arrive.
  app.SetMessageHook([&](const Message& message) {
    seen.push_back(Seen{message.GetClass(), message.GetType(), message.GetTiming(), message.GetParm1(),
                        message.GetParm2(), message.GetParm3(), message.GetParm4(), message.GetName(),
                        message.GetSecondText(),
                        message.GetValue().IsSet() ? message.GetValue().ToText() : ""});
  });
  messages.QueueGUIMessageXY(2, 1.5f, 2.5f, 0, TIMER_SYSTEM);
  messages.QueueGUIMessageXYI(0, 3, 4, 1, 0, TIMER_GAME);
  messages.QueueGUIMessageXYII(48, 5, 6, -120, 8, 0, TIMER_SYSTEM);
  messages.QueueGUIMessage(47, 7, 8, 9, "1.02", 0, TIMER_SYSTEM);
  messages.QueueGUIMessageVariant(10, Variant("pasted"), 0);
  messages.QueueSystemMessage(15, "audio/click.wav", 0, TIMER_GAME);
  messages.QueueSystemMessageVariant(16, Variant(uint32_t{250}), 0, TIMER_SYSTEM);
  app.Step(16);

  ASSERT_EQ(seen.size(), 7u);
  // Expected order: all system-timed messages in queue order, then the game-timed ones.
  // QueueGUIMessageVariant takes no timing and arrives system-timed. GUI messages carry class 1
  // and system messages class 0. The text given to QueueGUIMessage arrives as the second text,
  // while the text given to QueueSystemMessage arrives as the name.
  const Seen expected[] = {
      {1, 2, TIMER_SYSTEM, 1.5f, 2.5f, 0, 0, "", "", ""},
      {1, 48, TIMER_SYSTEM, 5, 6, -120, 8, "", "", ""},
      {1, 47, TIMER_SYSTEM, 7, 8, 9, 0, "", "1.02", ""},
      {1, 10, TIMER_SYSTEM, 0, 0, 0, 0, "", "", "pasted"},
      {0, 16, TIMER_SYSTEM, 0, 0, 0, 0, "", "", "250"},
      {1, 0, TIMER_GAME, 3, 4, 1, 0, "", "", ""},
      {0, 15, TIMER_GAME, 0, 0, 0, 0, "audio/click.wav", "", ""},
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].messageClass, expected[i].messageClass);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].timing, expected[i].timing);
    EXPECT_EQ(seen[i].parm1, expected[i].parm1);
    EXPECT_EQ(seen[i].parm2, expected[i].parm2);
    EXPECT_EQ(seen[i].parm3, expected[i].parm3);
    EXPECT_EQ(seen[i].parm4, expected[i].parm4);
    EXPECT_EQ(seen[i].name, expected[i].name);
    EXPECT_EQ(seen[i].secondText, expected[i].secondText);
    EXPECT_EQ(seen[i].value, expected[i].value);
  }
}

TEST(MessageManagerWithoutApplication, DeliversToTheRegisteredHandlerByTheInstalledClock) {
  struct Recorder : MessageHandler {
    void HandleMessage(const Message& message) override { types.push_back(message.GetType()); }
    std::vector<int32_t> types;
  } handler;
  GameTimer timer;
  timer.Restart();
  // With no application, the manager takes its tick from the game timer installed here.
  SetAppGameTimer(&timer);
  MessageManager messages;
  messages.QueueGUIMessageXY(GUI_MESSAGE_TAB, 0, 0, 0, TIMER_SYSTEM);
  messages.QueueSystemMessage(SYSTEM_MESSAGE_PLAY_SOUND, "audio/click.wav", 10, TIMER_SYSTEM);
  messages.Update();
  EXPECT_TRUE(handler.types.empty()) << "no handler registered yet";

  messages.SetApplicationHandler(&handler);
  messages.Update();
  // Registering the handler lets the tab message through, since it is already due; the sound
  // message is still waiting on its 10 ms delay.
  EXPECT_EQ(handler.types, std::vector<int32_t>{GUI_MESSAGE_TAB});
  TestClock::Advance(10);
  // The test clock moves 10 ms, and updating the timer carries that into its tick, so the sound
  // message falls due.
  timer.Update();
  messages.Update();
  EXPECT_EQ(handler.types, (std::vector<int32_t>{GUI_MESSAGE_TAB, SYSTEM_MESSAGE_PLAY_SOUND}));
  SetAppGameTimer(nullptr);
  // The whole test ran without an application ever being created.
  EXPECT_EQ(GetAppIfCreated(), nullptr);
}

TEST_F(MessageManagerTest, NothingIsDeliveredAfterShutdown) {
  QueueCall("after shutdown", 0);
  // The message is queued before shutdown, and an update after shutdown must not deliver it.
  ShutdownTestApp();
  messages.Update();
  EXPECT_TRUE(trace.Entries().empty());
}

}  // namespace

TEST_F(MessageManagerTest, AnEntityMayDeleteItselfFromAListenerOfAVariableSetByAMessage) {
  Entity* entity = AddEntity("e");
  entity->GetVar("hp")->Set(3);
  entity->GetVar("hp")->ChangeSignal().connect([entity](Variant* hp) {
    if (hp->GetInt32() <= 0) {
      entity->GetParent()->DetachChild(entity, true);
    }
  });
  // Setting hp to 0 through a message fires the listener, which destroys the entity in the middle
  // of that delivery; afterwards the root must have no children.
  messages.QueueSetEntityVariable(entity, 0, "hp", Variant(0), TIMER_GAME);
  app.Step(16);
  EXPECT_TRUE(AppRootEntity()->GetChildren().empty());
}
