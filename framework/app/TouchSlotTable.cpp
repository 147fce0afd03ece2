/*
 * Keeps a fixed table that maps operating-system touch ids to framework finger numbers, and turns
 * system touch points into click messages. Each finger number is a slot index. A slot is taken on
 * a down, looked up on a move and freed on an up. The finger's last position comes from BaseApp's
 * touch track info.
 */
#include "app/TouchSlotTable.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/LogMessage.h"

int32_t TouchSlotTable::FindTouchSlot(uint32_t osId) const {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    // The id is widened to int64_t, so no uint32_t id can equal kFree (-1).
    if (m_ids[slot] == static_cast<int64_t>(osId)) {
      return slot;
    }
  }
  return kNone;
}

int32_t TouchSlotTable::AllocTouchSlot(uint32_t osId) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (m_ids[slot] == kFree) {
      m_ids[slot] = osId;
      return slot;
    }
  }
  return kNone;
}

void TouchSlotTable::FreeTouchSlot(int32_t slot) {
  // Out-of-range slots, kNone among them, are ignored, so an up from an unknown id frees nothing.
  if (slot >= 0 && slot < kSlotCount) {
    m_ids[slot] = kFree;
  }
}

void HandleTouchPoint(TouchSlotTable& slots, uint32_t osId, uint32_t flags, float x, float y,
                      int32_t modifiers) {
  int32_t type = 0;
  int32_t slot = TouchSlotTable::kNone;
  // Up is tested first, so a point that carries both the up and down flags counts as an up.
  if ((flags & TOUCH_EVENT_UP) != 0) {
    type = GUI_MESSAGE_CLICK_END;
    slot = slots.FindTouchSlot(osId);
    slots.FreeTouchSlot(slot);
  } else if ((flags & TOUCH_EVENT_DOWN) != 0) {
    type = GUI_MESSAGE_CLICK_START;
    if (slots.FindTouchSlot(osId) != TouchSlotTable::kNone) {
      return;
    }
    slot = slots.AllocTouchSlot(osId);
    if (slot == TouchSlotTable::kNone) {
      LogMessage("Can't add new fingerID");
    }
  } else if ((flags & TOUCH_EVENT_MOVE) != 0) {
    type = GUI_MESSAGE_CLICK_MOVE;
    slot = slots.FindTouchSlot(osId);
    if (slot != TouchSlotTable::kNone) {
      const TouchInputTrackInfo* touch = GetApp()->GetTouchInputTrackInfo(slot);
      // A move to the position the finger already has posts nothing.
      if (touch->IsDown() && touch->GetPosition().x == x && touch->GetPosition().y == y) {
        return;
      }
    }
  }
  if (slot == TouchSlotTable::kNone) {
    return;
  }
  // The slot index is posted as the finger number of the message.
  GetMessageManager()->QueueGUIMessageXYII(type, x, y, slot, modifiers, 0, TIMER_SYSTEM);
}
