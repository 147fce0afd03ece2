#pragma once

#include <array>
#include <cstdint>

// Which operating-system touch id each framework finger 0 to 10 stands for. A finger is taken
// on a touch's first down and freed on its up.
class TouchSlotTable {
public:
  static constexpr int32_t kSlotCount = 11;
  static constexpr int32_t kNone = -1;

  TouchSlotTable() { m_ids.fill(kFree); }

  // The finger of the id, or kNone.
  int32_t FindTouchSlot(uint32_t osId) const;
  // Takes the first free finger for the id; kNone when all are taken.
  int32_t AllocTouchSlot(uint32_t osId);
  void FreeTouchSlot(int32_t slot);

private:
  static constexpr int64_t kFree = -1;
  std::array<int64_t, kSlotCount> m_ids;
};

// What a touch point of the system says happened: bits of its flags.
enum TouchEventFlags : uint32_t {
  TOUCH_EVENT_MOVE = 1,
  TOUCH_EVENT_DOWN = 2,
  TOUCH_EVENT_UP = 4,
};

// Posts one touch point of the system as a GUI message (0 down, 1 up, 2 move) for the finger
// that its id holds, at the client position (mapped with MapInputPoint). Skipped without a message: a point
// with none of the three flags, a second down of an id, an up or move of an unknown id, a move to where the
// finger already is. A down while all fingers are taken logs "Can't add new fingerID".
void HandleTouchPoint(TouchSlotTable& slots, uint32_t osId, uint32_t flags, float x, float y,
                      int32_t modifiers);
