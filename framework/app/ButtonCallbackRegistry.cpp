/*
 * Keeps one registry of button handlers. Register appends entries. Dispatch records the code's
 * latest state and calls the matching handlers. Unregister queues handles, which are erased once
 * no dispatch is running. A depth counter shared by Dispatch and Unregister delays the erasure, so
 * the entries a running loop indexes stay in place. Handles queued in the meantime are skipped by
 * the loop's removal check.
 */
#include "app/ButtonCallbackRegistry.h"

#include <algorithm>
#include <utility>

ButtonCallbackRegistry& ButtonCallbackRegistry::Instance() {
  static ButtonCallbackRegistry registry;
  return registry;
}

ButtonCallbackHandle ButtonCallbackRegistry::Register(int32_t keyCode, Handler handler) {
  const ButtonCallbackHandle handle{keyCode, m_nextId++};
  m_registrations.push_back(Registration{handle, std::move(handler)});
  return handle;
}

void ButtonCallbackRegistry::Unregister(const ButtonCallbackHandle& handle) {
  m_removals.push_back(handle);
  if (m_dispatchDepth == 0) {
    ApplyRemovals();
  }
}

void ButtonCallbackRegistry::Dispatch(int32_t keyCode, int32_t state) {
  ButtonState& recorded = m_states[keyCode];
  recorded.code = keyCode;
  recorded.state = state;
  // A copy: a nested dispatch may record another state meanwhile.
  const ButtonState delivered = recorded;

  ++m_dispatchDepth;
  // The count is taken before the loop, so handlers appended during this dispatch are not called.
  // The deque keeps the earlier entries at their indexes.
  const size_t count = m_registrations.size();
  for (size_t index = 0; index < count; ++index) {
    const Registration& registration = m_registrations[index];
    if (registration.handle.keyCode == keyCode && !IsQueuedForRemoval(registration.handle)) {
      registration.handler(delivered);
    }
  }
  // Only the outermost dispatch erases the queued handles; a nested dispatch ends with the depth
  // still above 0.
  if (--m_dispatchDepth == 0) {
    ApplyRemovals();
  }
}

const ButtonState* ButtonCallbackRegistry::FindButtonState(int32_t keyCode) const {
  const auto found = m_states.find(keyCode);
  return found == m_states.end() ? nullptr : &found->second;
}

void ButtonCallbackRegistry::Reset() {
  m_registrations.clear();
  m_removals.clear();
  m_states.clear();
  for (int32_t code = 0; code < kPresetCodeCount; ++code) {
    m_states[code] = ButtonState{code, 1, 0, 0};
  }
  m_nextId = 0;
}

bool ButtonCallbackRegistry::IsQueuedForRemoval(const ButtonCallbackHandle& handle) const {
  return std::find(m_removals.begin(), m_removals.end(), handle) != m_removals.end();
}

void ButtonCallbackRegistry::ApplyRemovals() {
  m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                       [this](const Registration& registration) {
                                         return IsQueuedForRemoval(registration.handle);
                                       }),
                        m_registrations.end());
  m_removals.clear();
}
