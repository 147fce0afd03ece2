/*
 * Tracks one finger's down flag, current and previous positions, and the distance it has moved on
 * each axis.
 */
#include "app/InputTrackInfo.h"

#include <cmath>

namespace {

const Vec2 kNoPosition(-1, -1);

}  // namespace

void TouchInputTrackInfo::SetDown(bool down) {
  if (!down) {
    m_position = kNoPosition;
    m_previousPosition = kNoPosition;
    m_travel = Vec2();
  }
  m_down = down;
}

void TouchInputTrackInfo::SetPosition(const Vec2& point) {
  m_previousPosition = m_position;
  m_position = point;
  // The first point after a release follows (-1, -1) and adds no travel.
  if (m_previousPosition.x != kNoPosition.x || m_previousPosition.y != kNoPosition.y) {
    m_travel.x += std::fabs(m_position.x - m_previousPosition.x);
    m_travel.y += std::fabs(m_position.y - m_previousPosition.y);
  }
}
