#include "core/Signal.h"

#include <utility>

namespace signal_detail {

void SlotBase::Disconnect() {
  if (!m_connected) {
    return;
  }
  m_connected = false;
  // What the handler holds goes now, as with any ended connection; a running handler keeps it
  // until it returns.
  if (m_runningCalls == 0) {
    DropHandler();
  }
}

SlotList::~SlotList() {
  for (SlotBase* slot : m_slots) {
    if (m_signalGone) {
      slot->Disconnect();
    }
    slot->Release();
  }
}

SlotList* SlotList::CopyConnected() const {
  auto* copy = new SlotList();
  copy->m_slots.reserve(m_slots.size() + 1);
  for (SlotBase* slot : m_slots) {
    if (slot->IsConnected()) {
      slot->AddReference();
      copy->m_slots.push_back(slot);
    }
  }
  return copy;
}

void SlotList::RemoveDisconnected() {
  size_t kept = 0;
  for (SlotBase* slot : m_slots) {
    if (slot->IsConnected()) {
      m_slots[kept++] = slot;
    } else {
      slot->Release();
    }
  }
  m_slots.resize(kept);
  m_holdsDisconnected = false;
}

void SlotList::DisconnectAll() {
  for (SlotBase* slot : m_slots) {
    slot->Disconnect();
  }
}

SignalCore::~SignalCore() {
  if (SlotList* list = std::exchange(m_list, nullptr)) {
    list->ReleaseLast();
  }
}

void SignalCore::Append(SlotBase* slot) {
  if (m_list == nullptr) {
    m_list = new SlotList();
  } else if (m_list->IsHeldElsewhere()) {
    // The emission keeps the list it started with; the new handler waits for the next one.
    SlotList* copy = m_list->CopyConnected();
    m_list->Release();
    m_list = copy;
  } else if (m_list->Size() == m_list->Capacity()) {
    // Disconnected slots go whenever the list would grow, so a signal whose handlers come and
    // go does not pile them up.
    m_list->RemoveDisconnected();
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
