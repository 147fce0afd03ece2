#pragma once

#include <cstdint>

#include "core/Vec2.h"

class Entity;

// What the application remembers of one finger (or mouse button): whether it is down, where it
// is and has been, and which entities took it. BaseApp keeps twelve; entry 11 belongs to the
// synthetic touch of sent fake input.
class TouchInputTrackInfo {
public:
  // Up: position and previous position become (-1, -1) and the travel (0, 0).
  void SetDown(bool down);
  // The old position becomes the previous one; the move is added to the travel unless the
  // finger had no position before.
  void SetPosition(const Vec2& point);
  void MarkHandled(bool handled, Entity* entity) {
    m_handled = handled;
    m_handlingEntity = entity;
  }
  // A scroll area claims the finger besides the entity that handles it.
  void SetSecondaryClaim(bool claimed, Entity* entity) {
    m_secondaryClaim = claimed;
    m_secondaryEntity = entity;
  }

  bool IsDown() const { return m_down; }
  bool IsHandled() const { return m_handled; }
  bool HasSecondaryClaim() const { return m_secondaryClaim; }
  const Vec2& GetPosition() const { return m_position; }
  const Vec2& GetPreviousPosition() const { return m_previousPosition; }
  // The sums of the absolute x and y moves since the finger went down.
  const Vec2& GetTravel() const { return m_travel; }
  Entity* GetHandlingEntity() const { return m_handlingEntity; }
  Entity* GetSecondaryEntity() const { return m_secondaryEntity; }

private:
  bool m_handled = false;
  bool m_secondaryClaim = false;
  bool m_down = false;
  Vec2 m_position{-1, -1};
  Vec2 m_previousPosition{-1, -1};
  Vec2 m_travel;
  Entity* m_handlingEntity = nullptr;
  Entity* m_secondaryEntity = nullptr;
};

// The mouse: whether an entity took the last wheel or pointer event.
class MouseInputTrackInfo {
public:
  void MarkHandled(bool handled, Entity* entity) {
    m_handled = handled;
    m_handlingEntity = entity;
  }
  bool IsHandled() const { return m_handled; }
  Entity* GetHandlingEntity() const { return m_handlingEntity; }

private:
  bool m_handled = false;
  Entity* m_handlingEntity = nullptr;
};

// The keyboard: the window procedure counts Tab presses here, so that holding Tab announces
// only the first.
struct KeyboardInputTrackInfo {
  uint32_t tabPressCount = 0;
};
