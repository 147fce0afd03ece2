#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DeliveryQueue.h"
#include "core/Message.h"
#include "core/RecordPool.h"

// Receives the system and GUI messages (classes 0 and 1): the application, which registers
// itself with the MessageManager once it is initialised.
class MessageHandler {
public:
  virtual void HandleMessage(const Message& message) = 0;

protected:
  ~MessageHandler() = default;
};

// The deferred-call service: code anywhere queues a Message to happen after a delay in
// milliseconds, timed by the system tick or by the game tick (which can stand still). Once per
// frame BaseApp::UpdateFrame lets it deliver what has come due.
//
// Messages due at the same tick are delivered in the order queued; the system-tick queue is
// emptied of due messages before any game-tick message is delivered. A delay of 0 never delivers
// during the sender's call, but within the current update when the sender runs inside one.
// Handlers may queue and remove messages freely; the message being delivered is out of the queue.
class MessageManager {
public:
  MessageManager() = default;
  MessageManager(const MessageManager&) = delete;
  MessageManager& operator=(const MessageManager&) = delete;
  // Empties both queues.
  virtual ~MessageManager();

  // Senders. A null argument list leaves the arguments unset; the timing is a MessageTiming
  // (callers that follow the game pass AppGameTickRunning()). The six that aim at entities and
  // components are defined by the entity layer (entity/EntityMessages.cpp).
  void QueueSetEntityVariable(Entity* entity, uint32_t delayMs, const std::string& name, const Variant& value,
                              int32_t timing);
  void QueueSetComponentVariable(EntityComponent* component, uint32_t delayMs, const std::string& name,
                                 const Variant& value, int32_t timing);
  void QueueCallEntityFunction(Entity* entity, uint32_t delayMs, const std::string& name,
                               const VariantList* arguments, int32_t timing);
  void QueueCallComponentFunction(EntityComponent* component, uint32_t delayMs, const std::string& name,
                                  const VariantList* arguments, int32_t timing);
  // Calls the function of the entity's component with that name (not searching its parents).
  void QueueCallComponentFunctionByName(Entity* entity, const std::string& componentName, uint32_t delayMs,
                                        const std::string& name, const VariantList* arguments,
                                        int32_t timing);
  // The message owns the component until it is added; if it never is, the component is deleted.
  void QueueAddComponent(Entity* entity, uint32_t delayMs, EntityComponent* component, int32_t timing);
  void QueueCallStaticFunction(Message::PlainFunction function, uint32_t delayMs,
                               const VariantList* arguments, int32_t timing);
  void QueueGUIMessageXY(int32_t type, float parm1, float parm2, uint32_t delayMs, int32_t timing);
  void QueueGUIMessageXYI(int32_t type, float parm1, float parm2, int32_t parm3, uint32_t delayMs,
                          int32_t timing);
  void QueueGUIMessageXYII(int32_t type, float parm1, float parm2, int32_t parm3, int32_t parm4,
                           uint32_t delayMs, int32_t timing);
  void QueueGUIMessage(int32_t type, float parm1, float parm2, int32_t parm3, const std::string& text,
                       uint32_t delayMs, int32_t timing);
  // Timed by the system tick.
  void QueueGUIMessageVariant(int32_t type, const Variant& value, uint32_t delayMs);
  void QueueSystemMessage(int32_t type, const std::string& text, uint32_t delayMs, int32_t timing);
  void QueueSystemMessageVariant(int32_t type, const Variant& value, uint32_t delayMs, int32_t timing);
  // Queues a message prepared field by field, by its delivery tick as set (Message::SetDeliveryTime).
  void Enqueue(Message&& message);

  // Removes every message of one queue (the game-tick queue when gameQueue) whose name is equal.
  void DeleteMessagesByName(const std::string& name, bool gameQueue);
  // Remove from both queues every message aimed at the entity (the component).
  void DropMessagesForEntity(Entity* entity);
  void DropMessagesForComponent(EntityComponent* component);
  // Empties the system-tick queue, then the game-tick queue.
  void DeleteAllMessages();

  // The receiver of classes 0 and 1 (null: none). While there is none, Update delivers
  // nothing: the application registers itself when its Init completes and withdraws at Shutdown.
  void SetApplicationHandler(MessageHandler* handler) { m_applicationHandler = handler; }

  // Delivers every message that is due.
  void Update();

private:
  DeliveryQueue& QueueFor(int32_t timing) { return timing == TIMER_GAME ? m_gameQueue : m_systemQueue; }
  // A new message in the queue of its timing, due after the delay.
  Message& Add(int32_t messageClass, int32_t type, uint32_t delayMs, int32_t timing);
  // A new class-2 message as Add, carrying a copy of the arguments when given.
  Message& AddCall(int32_t type, uint32_t delayMs, const VariantList* arguments, int32_t timing);
  Message& Push(Message* message);
  // Delivers the due messages of one queue against the current tick of its clock.
  void DeliverDue(DeliveryQueue& queue, int32_t timing);
  // Destroys messages taken out of the queues; only then, since destroying one may run handlers
  // that touch the queues.
  void FreeAll(const std::vector<Message*>& messages);

  // Classes 0 and 1 go to the application; class 2 to its targets, or its plain function.
  void Deliver(Message& message);

  // Where the queued messages live; declared first, so that it outlives them.
  RecordPool<Message> m_messages;
  DeliveryQueue m_gameQueue;
  DeliveryQueue m_systemQueue;
  MessageHandler* m_applicationHandler = nullptr;
};

// The process-wide MessageManager, which lives until the process ends. The game defines it (as
// the test programs do).
MessageManager* GetMessageManager();
