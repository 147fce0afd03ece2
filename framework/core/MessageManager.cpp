/*
 * Makes messages in the pool, files each into the system-tick or game-tick queue by its delivery
 * tick, and hands out the due ones on each Update. Every sender goes through Add, which builds the
 * message in m_messages and sets its tick from the delay and the current tick of its clock, then
 * Push, which picks the queue by timing. Removals gather the messages they take out and free them
 * only once the queue walk has ended. DeliverDue pops each due message, delivers it, then frees
 * it.
 */
#include "core/MessageManager.h"

#include <utility>

#include "core/Prefetch.h"

namespace {

// How many messages ahead delivery asks for the next one to be fetched from memory.
constexpr size_t kPrefetchDistance = 8;

}  // namespace

MessageManager::~MessageManager() { DeleteAllMessages(); }

Message& MessageManager::Add(int32_t messageClass, int32_t type, uint32_t delayMs, int32_t timing) {
  Message* message = m_messages.Make(messageClass, timing, type);
  // The tick is the delay plus now on the message's own clock: a 100 ms delay queued at game tick
  // 5000 comes due at 5100.
  message->SetDeliveryTick(delayMs + AppTickMs(timing));
  return Push(message);
}

Message& MessageManager::AddCall(int32_t type, uint32_t delayMs, const VariantList* arguments,
                                 int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_ENTITY, type, delayMs, timing);
  if (arguments != nullptr) {
    message.SetArguments(*arguments);
  }
  return message;
}

Message& MessageManager::Push(Message* message) {
  // Any timing other than TIMER_GAME lands in the system-tick queue (QueueFor).
  QueueFor(message->GetTiming()).Push(message, message->GetDeliveryTick());
  return *message;
}

void MessageManager::QueueCallStaticFunction(Message::PlainFunction function, uint32_t delayMs,
                                             const VariantList* arguments, int32_t timing) {
  // The function is set after the message is queued, which is enough because delivery happens only
  // in DeliverDue, after this call has returned.
  AddCall(MESSAGE_TYPE_CALL_STATIC_FUNCTION, delayMs, arguments, timing).SetPlainFunction(function);
}

void MessageManager::QueueGUIMessageXY(int32_t type, float parm1, float parm2, uint32_t delayMs,
                                       int32_t timing) {
  // The unused integer parameters are filled with 0.
  QueueGUIMessageXYII(type, parm1, parm2, 0, 0, delayMs, timing);
}

void MessageManager::QueueGUIMessageXYI(int32_t type, float parm1, float parm2, int32_t parm3,
                                        uint32_t delayMs, int32_t timing) {
  QueueGUIMessageXYII(type, parm1, parm2, parm3, 0, delayMs, timing);
}

void MessageManager::QueueGUIMessageXYII(int32_t type, float parm1, float parm2, int32_t parm3, int32_t parm4,
                                         uint32_t delayMs, int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_GUI, type, delayMs, timing);
  message.SetParm1(parm1);
  message.SetParm2(parm2);
  message.SetParm3(parm3);
  message.SetParm4(parm4);
}

void MessageManager::QueueGUIMessage(int32_t type, float parm1, float parm2, int32_t parm3,
                                     const std::string& text, uint32_t delayMs, int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_GUI, type, delayMs, timing);
  message.SetParm1(parm1);
  message.SetParm2(parm2);
  message.SetParm3(parm3);
  message.SetSecondText(text);
}

void MessageManager::QueueGUIMessageVariant(int32_t type, const Variant& value, uint32_t delayMs) {
  // Always on the system tick, so it still arrives while the game tick stands still.
  Add(MESSAGE_CLASS_GUI, type, delayMs, TIMER_SYSTEM).SetValue(value);
}

void MessageManager::QueueSystemMessage(int32_t type, const std::string& text, uint32_t delayMs,
                                        int32_t timing) {
  Add(MESSAGE_CLASS_SYSTEM, type, delayMs, timing).SetName(text);
}

void MessageManager::QueueSystemMessageVariant(int32_t type, const Variant& value, uint32_t delayMs,
                                               int32_t timing) {
  Add(MESSAGE_CLASS_SYSTEM, type, delayMs, timing).SetValue(value);
}

// The moved message keeps the delivery tick that was set on it; no delay is added here.
void MessageManager::Enqueue(Message&& message) { Push(m_messages.Make(std::move(message))); }

void MessageManager::FreeAll(const std::vector<Message*>& messages) {
  for (Message* message : messages) {
    // Destruction goes through the pool, so it must come after every RemoveIf that filled the
    // vector.
    m_messages.Free(message);
  }
}

void MessageManager::DeleteMessagesByName(const std::string& name, bool gameQueue) {
  std::vector<Message*> removed;
  (gameQueue ? m_gameQueue : m_systemQueue)
      .RemoveIf([&name](const Message& message) { return message.GetName() == name; }, removed);
  // Freed only after RemoveIf has finished, so a destructor that touches this queue does not
  // disturb the walk.
  FreeAll(removed);
}

void MessageManager::DropMessagesForEntity(Entity* entity) {
  // Matches through GetTargetEntity, which reads null once either target has died; one vector
  // gathers from both queues before anything is freed.
  const auto aimsAtEntity = [entity](const Message& message) { return message.GetTargetEntity() == entity; };
  std::vector<Message*> removed;
  m_systemQueue.RemoveIf(aimsAtEntity, removed);
  m_gameQueue.RemoveIf(aimsAtEntity, removed);
  FreeAll(removed);
}

void MessageManager::DropMessagesForComponent(EntityComponent* component) {
  const auto aimsAtComponent = [component](const Message& message) {
    return message.GetTargetComponent() == component;
  };
  std::vector<Message*> removed;
  m_systemQueue.RemoveIf(aimsAtComponent, removed);
  m_gameQueue.RemoveIf(aimsAtComponent, removed);
  FreeAll(removed);
}

void MessageManager::DeleteAllMessages() {
  const auto all = [](const Message&) { return true; };
  // The system-tick queue first.
  for (DeliveryQueue* queue : {&m_systemQueue, &m_gameQueue}) {
    std::vector<Message*> removed;
    queue->RemoveIf(all, removed);
    FreeAll(removed);
  }
}

void MessageManager::Update() {
  // Every due system-tick message, including any queued with a delay of 0 during those deliveries,
  // runs before any game-tick message.
  DeliverDue(m_systemQueue, TIMER_SYSTEM);
  DeliverDue(m_gameQueue, TIMER_GAME);
}

void MessageManager::DeliverDue(DeliveryQueue& queue, int32_t timing) {
  // The head is read again after every delivery: handlers may queue (a delay of 0 lands behind the
  // messages already due, in this same update) and remove, and may even shut the application down.
  while (!queue.IsEmpty()) {
    // Checked on every pass. A handler withdrawn mid-update stops delivery at once. With the front
    // due at tick 1200 and the clock at 1199, delivery stops until a later update.
    if (m_applicationHandler == nullptr || queue.FrontTick() > AppTickMs(timing)) {
      return;
    }
    // Out of the queue before delivery, so removals by its handlers never reach it.
    Message* delivered = queue.PopFront();
    if (!queue.IsEmpty()) {
      // In a long queue the messages are far from the cache: the front of one is asked for a few
      // deliveries ahead, and the rest of it once the front is in.
      if (const Message* later = queue.Peek(2 * kPrefetchDistance)) {
        // With kPrefetchDistance 8, the message 16 ahead gets only its first line; once it is 8
        // ahead, Message::Prefetch fetches the rest, which reads that front.
        PrefetchLine(later);
      }
      if (const Message* next = queue.Peek(kPrefetchDistance)) {
        next->Prefetch();
      }
    }
    Deliver(*delivered);
    // Goes back to the pool right after its handler returns, so no handler may keep the reference.
    m_messages.Free(delivered);
  }
}

void MessageManager::Deliver(Message& message) {
  if (message.GetClass() != MESSAGE_CLASS_ENTITY) {
    m_applicationHandler->HandleMessage(message);
  } else if (message.GetTargetComponent() != nullptr || message.GetTargetEntity() != nullptr) {
    // Both getters read null for a message whose target died, so such a message falls through to
    // the later branches.
    message.GetTargetOperations()->deliver(message);
  } else if (message.GetType() == MESSAGE_TYPE_CALL_STATIC_FUNCTION &&
             message.GetPlainFunction() != nullptr) {
    // A fresh list (seven unset Variants when none were given), so the function can write into it
    // without changing the message.
    VariantList arguments = message.GetArguments();
    message.GetPlainFunction()(&arguments);
  }
  // Anything else has lost its target: dropped without a word.
}
