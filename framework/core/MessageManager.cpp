#include "core/MessageManager.h"

#include <algorithm>
#include <utility>

MessageManager::~MessageManager() { DeleteAllMessages(); }

bool MessageManager::DueLater(const QueuedMessage& a, const QueuedMessage& b) {
  return a.deliveryTick != b.deliveryTick ? a.deliveryTick > b.deliveryTick : a.order > b.order;
}

Message& MessageManager::Add(int32_t messageClass, int32_t type, uint32_t delayMs, int32_t timing) {
  auto message = std::make_unique<Message>(messageClass, timing, type);
  message->SetDeliveryTick(delayMs + AppTickMs(timing));
  return Push(std::move(message));
}

Message& MessageManager::AddCall(int32_t type, uint32_t delayMs, const VariantList* arguments,
                                 int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_ENTITY, type, delayMs, timing);
  if (arguments != nullptr) {
    message.GetArguments().Assign(*arguments);
  }
  return message;
}

Message& MessageManager::Push(std::unique_ptr<Message> message) {
  Message& pushed = *message;
  Queue& queue = QueueFor(message->GetTiming());
  queue.push_back(QueuedMessage{message->GetDeliveryTick(), m_nextOrder++, std::move(message)});
  std::push_heap(queue.begin(), queue.end(), DueLater);
  return pushed;
}

void MessageManager::QueueCallStaticFunction(Message::PlainFunction function, uint32_t delayMs,
                                             const VariantList* arguments, int32_t timing) {
  AddCall(MESSAGE_TYPE_CALL_STATIC_FUNCTION, delayMs, arguments, timing).SetPlainFunction(function);
}

void MessageManager::QueueGUIMessageXY(int32_t type, float parm1, float parm2, uint32_t delayMs,
                                       int32_t timing) {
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
  Add(MESSAGE_CLASS_GUI, type, delayMs, TIMER_SYSTEM).GetValue().Replace(value);
}

void MessageManager::QueueSystemMessage(int32_t type, const std::string& text, uint32_t delayMs,
                                        int32_t timing) {
  Add(MESSAGE_CLASS_SYSTEM, type, delayMs, timing).SetName(text);
}

void MessageManager::QueueSystemMessageVariant(int32_t type, const Variant& value, uint32_t delayMs,
                                               int32_t timing) {
  Add(MESSAGE_CLASS_SYSTEM, type, delayMs, timing).GetValue().Replace(value);
}

void MessageManager::Enqueue(Message&& message) { Push(std::make_unique<Message>(std::move(message))); }

template <typename Matches>
void MessageManager::RemoveMatching(Queue& queue, const Matches& matches) {
  std::vector<std::unique_ptr<Message>> removed;
  size_t kept = 0;
  for (QueuedMessage& queued : queue) {
    if (matches(*queued.message)) {
      removed.push_back(std::move(queued.message));
    } else {
      if (&queue[kept] != &queued) {
        queue[kept] = std::move(queued);
      }
      ++kept;
    }
  }
  queue.resize(kept);
  std::make_heap(queue.begin(), queue.end(), DueLater);
}

void MessageManager::DeleteMessagesByName(const std::string& name, bool gameQueue) {
  RemoveMatching(gameQueue ? m_gameQueue : m_systemQueue,
                 [&name](const Message& message) { return message.GetName() == name; });
}

void MessageManager::DropMessagesForEntity(Entity* entity) {
  const auto aimsAtEntity = [entity](const Message& message) { return message.GetTargetEntity() == entity; };
  RemoveMatching(m_systemQueue, aimsAtEntity);
  RemoveMatching(m_gameQueue, aimsAtEntity);
}

void MessageManager::DropMessagesForComponent(EntityComponent* component) {
  const auto aimsAtComponent = [component](const Message& message) {
    return message.GetTargetComponent() == component;
  };
  RemoveMatching(m_systemQueue, aimsAtComponent);
  RemoveMatching(m_gameQueue, aimsAtComponent);
}

void MessageManager::DeleteAllMessages() {
  // Swapped out before the messages die, for the same reason as RemoveMatching.
  for (Queue* queue : {&m_systemQueue, &m_gameQueue}) {
    Queue removed;
    removed.swap(*queue);
  }
}

void MessageManager::Update() {
  DeliverDue(m_systemQueue, TIMER_SYSTEM);
  DeliverDue(m_gameQueue, TIMER_GAME);
}

void MessageManager::DeliverDue(Queue& queue, int32_t timing) {
  // The head is read again after every delivery: handlers may queue (a delay of 0 lands behind the
  // messages already due, in this same update) and remove, and may even shut the application down.
  while (!queue.empty()) {
    if (m_applicationHandler == nullptr || queue.front().deliveryTick > AppTickMs(timing)) {
      return;
    }
    // Out of the queue before delivery, so removals by its handlers never reach it.
    std::pop_heap(queue.begin(), queue.end(), DueLater);
    const std::unique_ptr<Message> delivered = std::move(queue.back().message);
    queue.pop_back();
    Deliver(*delivered);
  }
}

void MessageManager::Deliver(Message& message) {
  if (message.GetClass() != MESSAGE_CLASS_ENTITY) {
    m_applicationHandler->HandleMessage(message);
  } else if (message.GetTargetComponent() != nullptr || message.GetTargetEntity() != nullptr) {
    message.GetTargetDelivery()(message);
  } else if (message.GetType() == MESSAGE_TYPE_CALL_STATIC_FUNCTION &&
             message.GetPlainFunction() != nullptr) {
    message.GetPlainFunction()(&message.GetArguments());
  }
  // Anything else has lost its target: dropped without a word.
}
