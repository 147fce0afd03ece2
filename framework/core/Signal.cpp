#include "core/Signal.h"

#include <new>
#include <utility>

namespace signal_detail {

void SlotBase::Disconnect() {
  if (!m_connected) {
    return;
  }
  m_connected = false;
  if (SignalCore* signal = std::exchange(m_calledStraightBy, nullptr)) {
    signal->StopCallingStraight();
  }
  // What the handler holds goes now, as with any ended connection; a running handler keeps it
  // until it returns.
  if (m_runningCalls == 0) {
    DropHandler();
  }
}

static_assert(sizeof(SlotList) % alignof(SlotBase*) == 0, "the slots follow the list");

SlotList* SlotList::Create(uint32_t capacity) {
  void* block = ::operator new(sizeof(SlotList) + capacity * sizeof(SlotBase*));
  return new (block) SlotList(capacity);
}

void SlotList::Destroy() {
  for (uint32_t index = 0; index < m_size; ++index) {
    SlotBase* slot = Slots()[index];
    if (m_signalGone) {
      slot->Disconnect();
    }
    slot->Release();
  }
  this->~SlotList();
  ::operator delete(this);
}

SlotList* SlotList::CopyConnected() const {
  uint32_t connected = 0;
  for (uint32_t index = 0; index < m_size; ++index) {
    connected += Slots()[index]->IsConnected() ? 1 : 0;
  }
  SlotList* copy = Create(connected < 2 ? 2 : connected * 2);
  for (uint32_t index = 0; index < m_size; ++index) {
    SlotBase* slot = Slots()[index];
    if (slot->IsConnected()) {
      slot->AddReference();
      copy->Append(slot);
    }
  }
  return copy;
}

void SlotList::RemoveDisconnected() {
  uint32_t kept = 0;
  for (uint32_t index = 0; index < m_size; ++index) {
    SlotBase* slot = Slots()[index];
    if (slot->IsConnected()) {
      Slots()[kept++] = slot;
    } else {
      slot->Release();
    }
  }
  m_size = kept;
  m_holdsDisconnected = false;
}

void SlotList::DisconnectAll() {
  for (uint32_t index = 0; index < m_size; ++index) {
    Slots()[index]->Disconnect();
  }
}

SignalCore::~SignalCore() {
  if (SlotList* list = std::exchange(m_list, nullptr)) {
    list->ReleaseLast();
  }
  // Ends the connection now; a running call keeps the handler until it returns.
  if (SlotBase* single = std::exchange(m_single, nullptr)) {
    single->Disconnect();
    single->Release();
  }
}

void SignalCore::Append(SlotBase* slot, StraightCall straight) {
  if (m_list == nullptr && (m_single == nullptr || !m_single->IsConnected())) {
    if (m_single != nullptr) {
      m_single->Release();
    }
    m_single = slot;
    if (straight.call != nullptr) {
      m_straight = straight;
      slot->SetCalledStraightBy(this);
    }
    return;
  }
  if (m_list == nullptr) {
    // The second handler: both go into a list, which from now on holds the first one's reference
    // and calls it through its slot.
    if (m_single->CalledStraightBy() == this) {
      m_single->SetCalledStraightBy(nullptr);
      StopCallingStraight();
    }
    m_list = SlotList::Create(2);
    m_list->Append(std::exchange(m_single, nullptr));
  } else if (m_list->IsHeldElsewhere() || m_list->Size() == m_list->Capacity()) {
    // An emission keeps the list it started with, and the new handler waits for the next one;
    // a full list makes way for a bigger one. Disconnected slots stay behind, so a signal whose
    // handlers come and go does not pile them up.
    SlotList* copy = m_list->CopyConnected();
    m_list->Release();
    m_list = copy;
  }
  m_list->Append(slot);
}

}  // namespace signal_detail

Connection::Connection(signal_detail::SlotBase* slot) : m_slot(slot) { m_slot->AddReference(); }

Connection::Connection(const Connection& other) : m_slot(other.m_slot) {
  if (m_slot != nullptr) {
    m_slot->AddReference();
  }
}

Connection::~Connection() {
  if (m_slot != nullptr) {
    m_slot->Release();
  }
}

void Connection::disconnect() const {
  if (m_slot != nullptr) {
    m_slot->Disconnect();
  }
}
