#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/Lifetime.h"
#include "core/VariantList.h"
#include "runtime/AppClock.h"

class Entity;
class EntityComponent;
class MessageExtras;

// Who receives a message: classes 0 and 1 go to the application (BaseApp::HandleMessage), which
// gives their types meaning; class 2 is carried out by the MessageManager, at entities and
// components through the entity layer. Messages are timed by a MessageTiming (runtime/AppClock.h).
enum MessageClass : int32_t {
  MESSAGE_CLASS_SYSTEM = 0,  // requests such as sounds to play, and replies of the platform layer
  MESSAGE_CLASS_GUI = 1,     // input events
  MESSAGE_CLASS_ENTITY = 2,  // work on an entity, a component or a plain function
};

// Types of class-2 messages (the numbers are the ones stored in the type field).
enum MessageType : int32_t {
  MESSAGE_TYPE_SET_VARIABLE = 12,
  MESSAGE_TYPE_CALL_FUNCTION = 13,
  MESSAGE_TYPE_CALL_COMPONENT_FUNCTION_BY_NAME = 14,
  MESSAGE_TYPE_ADD_COMPONENT = 17,
  MESSAGE_TYPE_CALL_STATIC_FUNCTION = 46,
};

// Types of class-1 messages: input events that the window procedure posts and replies of the
// platform layer (BaseApp::HandleMessage turns them into signals).
enum GuiMessageType : int32_t {
  GUI_MESSAGE_CLICK_START = 0,     // button or touch down: x, y, finger, modifier bits
  GUI_MESSAGE_CLICK_END = 1,       // button or touch up
  GUI_MESSAGE_CLICK_MOVE = 2,      // a held button or a touch moved
  GUI_MESSAGE_CLICK_MOVE_RAW = 3,  // the mouse moved, held or not
  GUI_MESSAGE_VEC3 = 4,            // a Vec3 in the value
  GUI_MESSAGE_TRACKBALL = 5,       // a Vec3 in the value
  GUI_MESSAGE_CHAR = 6,            // a character or framework key code in parm1
  GUI_MESSAGE_REPLACE_TEXT = 7,    // a text in the value
  GUI_MESSAGE_CODE = 8,            // a code in parm1, announced with the float kind 8.0
  GUI_MESSAGE_COPY = 9,            // Ctrl+C
  GUI_MESSAGE_PASTE = 10,          // Ctrl+V: the clipboard text in the value
  GUI_MESSAGE_CONNECTION_READY = 19,
  GUI_MESSAGE_RAW_KEY = 23,      // framework key code in parm1, 1 pressed or 0 released in parm2
  GUI_MESSAGE_KEYBOARD_41 = 41,  // on-screen keyboard events
  GUI_MESSAGE_KEYBOARD_42 = 42,
  GUI_MESSAGE_SET_VERSION = 47,  // the version text in the second text
  GUI_MESSAGE_MOUSE_WHEEL = 48,  // x, y, signed wheel delta, modifier bits
  GUI_MESSAGE_ENTER = 55,        // Enter without Alt
  GUI_MESSAGE_TAB = 56,          // the first Tab press of a run
  GUI_MESSAGE_VIDEO_READY = 57,  // the video has been set up (again)
};

// Types of class-0 messages.
enum SystemMessageType : int32_t {
  SYSTEM_MESSAGE_PLAY_SOUND = 15,  // the file name in the name
  SYSTEM_MESSAGE_VIBRATE = 16,     // milliseconds (uint32) in the value
  SYSTEM_MESSAGE_PLAY_MUSIC = 20,
  SYSTEM_MESSAGE_PRELOAD_SOUND = 22,
  SYSTEM_MESSAGE_ENABLE_SOUND = 24,       // uint32 flag in the value
  SYSTEM_MESSAGE_WINDOW_MOVE_PAUSE = 50,  // milliseconds (uint32) that a window move held the program
  SYSTEM_MESSAGE_STREAM_MUSIC = 51,
};

// One timed delivery of the MessageManager. A message that aims at an entity or a component
// forgets both targets once either dies (the entity's destruction, the component's removal), so
// its delivery is then dropped. An add-component message owns its component until it is
// delivered; a message destroyed before that deletes it.
//
// The entity layer sets the targets and carries out what is done to them
// (entity/EntityMessages.cpp): here they are only pointers that are compared and watched.
//
// Messages move but do not copy, since one component can have only one owner. What only some
// messages have (the arguments, the value, the second text) is kept apart and only when given,
// so that a message is two cache lines and touches little more memory than it holds.
class Message {
public:
  using PlainFunction = void (*)(VariantList*);
  // What the entity layer does for a message with targets.
  struct TargetOperations {
    // Carries out a class-2 message at its living targets.
    void (*deliver)(Message& message);
    // Deletes the component of an add-component message that was never delivered.
    void (*deleteComponent)(EntityComponent* component);
  };

  Message(int32_t messageClass, int32_t timing, int32_t type);
  Message(Message&& other) noexcept;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message();

  int32_t GetClass() const { return m_class; }
  int32_t GetTiming() const { return m_timing; }
  bool IsGameTimed() const { return m_timing == TIMER_GAME; }
  int32_t GetType() const { return m_type; }
  void SetType(int32_t type) { m_type = type; }

  // Input events: x, y, finger or wheel delta, modifier bits.
  float GetParm1() const { return m_parm1; }
  float GetParm2() const { return m_parm2; }
  int32_t GetParm3() const { return m_parm3; }
  int32_t GetParm4() const { return m_parm4; }
  void SetParm1(float value) { m_parm1 = value; }
  void SetParm2(float value) { m_parm2 = value; }
  void SetParm3(int32_t value) { m_parm3 = value; }
  void SetParm4(int32_t value) { m_parm4 = value; }

  // The tick of the message's own clock at which it becomes due.
  uint32_t GetDeliveryTick() const { return m_deliveryTick; }
  void SetDeliveryTick(uint32_t tick) { m_deliveryTick = tick; }
  // Sets the delivery tick to the delay plus the current tick of the message's clock.
  void SetDeliveryTime(uint32_t delayMs);

  // The value of a set-variable message; the payload of some class-0 and class-1 messages. Unset
  // until given: a copy of kind, pointer, value and text.
  const Variant& GetValue() const;
  void SetValue(const Variant& value);
  // The argument list of a call. The message keeps only what the given list holds: its Variants
  // up to the last one that has a kind or a text.
  void SetArguments(const VariantList& arguments);
  // A list of the arguments to hand to the handlers of a call (seven unset Variants when none
  // were given), which they may write into.
  VariantList GetArguments() const;
  // The variable or function name of class 2; the file name of a class-0 sound request.
  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  // The component name of type 14; the text of a class-1 message. Empty until given.
  const std::string& GetSecondText() const;
  void SetSecondText(const std::string& text);

  // Asks for the whole message to be fetched from memory ahead of its delivery; its front should
  // have been asked for earlier, since this reads it.
  void Prefetch() const;

  // Not owned; null once either target has died.
  Entity* GetTargetEntity() const { return TargetsLive() ? m_targetEntity : nullptr; }
  EntityComponent* GetTargetComponent() const { return TargetsLive() ? m_targetComponent : nullptr; }
  // Null while the message has no targets.
  const TargetOperations* GetTargetOperations() const { return m_targetOperations; }
  // The entity layer defines these three.
  void SetTargetEntity(Entity* entity);
  void SetTargetComponent(EntityComponent* component);
  // Makes the component the target and gives it to the message until delivery.
  void SetComponentToAdd(EntityComponent* component);
  // Gives the component to the caller; the message no longer deletes it.
  EntityComponent* ReleaseComponentToAdd() { return std::exchange(m_componentToAdd, nullptr); }

  PlainFunction GetPlainFunction() const { return m_plainFunction; }
  void SetPlainFunction(PlainFunction function) { m_plainFunction = function; }

private:
  // From a pool that serves every message, since they come and go by the thousand.
  struct ReturnToPool {
    void operator()(MessageExtras* extras) const;
  };

  bool TargetsLive() const {
    return (m_targetEntity == nullptr || !m_targetEntityLife.IsOver()) &&
           (m_targetComponent == nullptr || !m_targetComponentLife.IsOver());
  }
  MessageExtras& Extras();

  // What delivery reads first, together at the front.
  int32_t m_type;
  int32_t m_timing;
  int32_t m_class;
  uint32_t m_deliveryTick = 0;
  Entity* m_targetEntity = nullptr;
  EntityComponent* m_targetComponent = nullptr;
  const TargetOperations* m_targetOperations = nullptr;
  PlainFunction m_plainFunction = nullptr;
  std::unique_ptr<MessageExtras, ReturnToPool> m_extras;
  float m_parm1 = 0.0f;
  float m_parm2 = 0.0f;
  int32_t m_parm3 = 0;
  int32_t m_parm4 = 0;
  Lifetime::Watch m_targetEntityLife;
  Lifetime::Watch m_targetComponentLife;
  std::string m_name;
  // Owned; the same as the target component while set.
  EntityComponent* m_componentToAdd = nullptr;
};
