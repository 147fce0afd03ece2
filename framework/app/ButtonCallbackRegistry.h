#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

// What a button handler receives: the key code it registered for and the state (1 pressed).
struct ButtonState {
  int32_t code = 0;
  int32_t state = 1;
  int32_t parm1 = 0;
  int32_t parm2 = 0;
};

// Identifies one registration.
struct ButtonCallbackHandle {
  int32_t keyCode = 0;
  int32_t id = 0;

  bool operator==(const ButtonCallbackHandle& other) const {
    return keyCode == other.keyCode && id == other.id;
  }
};

// The process-wide list of handlers for hardware-style buttons identified by small key codes
// (GUI buttons with a hot key, the chat tab bar). Owners unregister in their destructors; once a
// handle is unregistered its handler is never called again, even when that happens while a
// dispatch is running.
class ButtonCallbackRegistry {
public:
  using Handler = std::function<void(const ButtonState&)>;
  // Codes 0 to 26 have a state from the start.
  static constexpr int32_t kPresetCodeCount = 27;

  static ButtonCallbackRegistry& Instance();

  // Appends the handler; ids come from one counter, whatever the code.
  ButtonCallbackHandle Register(int32_t keyCode, Handler handler);
  // Queues the handle for removal. The queue is applied at once, or when the running dispatch ends.
  void Unregister(const ButtonCallbackHandle& handle);

  // Records the state for the code and calls the handlers registered for it, in registration
  // order. Handlers registered meanwhile wait for the next dispatch.
  void Dispatch(int32_t keyCode, int32_t state);
  // The state last recorded for the code, or null for a code never seen.
  const ButtonState* FindButtonState(int32_t keyCode) const;

  // Forgets every registration and state and restarts the ids at 0, as in a new process (the test
  // harness does this between tests).
  void Reset();

private:
  struct Registration {
    ButtonCallbackHandle handle;
    Handler handler;
  };

  ButtonCallbackRegistry() { Reset(); }
  bool IsQueuedForRemoval(const ButtonCallbackHandle& handle) const;
  void ApplyRemovals();

  // A deque, so that registering during a dispatch leaves the entries being called in place.
  std::deque<Registration> m_registrations;
  std::vector<ButtonCallbackHandle> m_removals;
  std::map<int32_t, ButtonState> m_states;
  int32_t m_nextId = 0;
  int m_dispatchDepth = 0;
};
