#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/Prefetch.h"

// The framework's signals. Handlers run in the order connected. A handler connected during an
// emission waits for the next one; a handler disconnected during an emission is not called
// from then on. A handler may destroy the signal it hears: the emission goes on with the
// handlers still connected, and the connections end when it is over.
//
// Main thread only: nothing locks, and an emission allocates nothing.

namespace signal_detail {

class SignalCore;

// One connected handler, shared by the slot lists that hold it and by the connections that name
// it.
class SlotBase {
public:
  SlotBase() = default;
  SlotBase(const SlotBase&) = delete;
  SlotBase& operator=(const SlotBase&) = delete;

  bool IsConnected() const { return m_connected; }
  // The handler is destroyed at once, or when its running calls have returned.
  void Disconnect();
  // The signal that calls this handler straight (see SignalCore), told when the connection ends;
  // null when none does.
  void SetCalledStraightBy(SignalCore* signal) { m_calledStraightBy = signal; }
  SignalCore* CalledStraightBy() const { return m_calledStraightBy; }

  void AddReference() { ++m_references; }
  void Release() {
    if (--m_references == 0) {
      delete this;
    }
  }

protected:
  // Marks a call of the handler, so that disconnecting destroys the handler only afterwards.
  class RunningCall {
  public:
    explicit RunningCall(SlotBase& slot) : m_slot(slot) { ++m_slot.m_runningCalls; }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;
    ~RunningCall() {
      if (--m_slot.m_runningCalls == 0 && !m_slot.m_connected) {
        m_slot.DropHandler();
      }
    }

  private:
    SlotBase& m_slot;
  };

  virtual ~SlotBase() = default;
  virtual void DropHandler() = 0;

private:
  SignalCore* m_calledStraightBy = nullptr;
  uint32_t m_references = 1;
  uint32_t m_runningCalls = 0;
  bool m_connected = true;
};

template <typename... Args>
class Slot final : public SlotBase {
public:
  explicit Slot(std::function<void(Args...)> handler) : m_handler(std::move(handler)) {}

  void Call(Args... args) {
    RunningCall running(*this);
    m_handler(args...);
  }

private:
  void DropHandler() override { m_handler = nullptr; }

  std::function<void(Args...)> m_handler;
};

// The slots of a signal, in the order connected, stored behind the list in the same block so
// that an emission reaches them in one step. An emission holds the list it started with and the
// list holds its slots, so everything an emission reaches outlives it, even the signal. The list
// never changes while an emission holds it: connecting then gives the signal a new list, as does
// connecting to a full one. The last list of a signal ends the connections when the signal and
// every emission are done.
class SlotList {
public:
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;

  // An empty list with room for the capacity.
  static SlotList* Create(uint32_t capacity);
  // A new list of the connected slots of this one, with room for at least one more.
  SlotList* CopyConnected() const;

  void AddReference() { ++m_references; }
  void Release() {
    if (--m_references == 0) {
      Destroy();
    }
  }
  bool IsHeldElsewhere() const { return m_references > 1; }

  size_t Size() const { return m_size; }
  size_t Capacity() const { return m_capacity; }
  // Null when the slot at the index is disconnected; such slots are removed later.
  SlotBase* ConnectedAt(size_t index) {
    SlotBase* slot = Slots()[index];
    if (slot->IsConnected()) {
      return slot;
    }
    m_holdsDisconnected = true;
    return nullptr;
  }
  bool HoldsDisconnected() const { return m_holdsDisconnected; }
  void RemoveDisconnected();

  // Takes over the reference the slot was made with. There must be room.
  void Append(SlotBase* slot) { Slots()[m_size++] = slot; }
  void DisconnectAll();
  // The signal is gone: the connections end once nothing holds the list.
  void ReleaseLast() {
    m_signalGone = true;
    Release();
  }

private:
  explicit SlotList(uint32_t capacity) : m_capacity(capacity) {}
  ~SlotList() = default;
  // Releases the slots (ending them when the signal is gone) and frees the block.
  void Destroy();

  SlotBase** Slots() { return reinterpret_cast<SlotBase**>(this + 1); }
  SlotBase* const* Slots() const { return reinterpret_cast<SlotBase* const*>(this + 1); }

  uint32_t m_references = 1;
  uint32_t m_size = 0;
  uint32_t m_capacity;
  bool m_holdsDisconnected = false;
  bool m_signalGone = false;
};

// A member function and its object; the function takes the object and the signal's arguments.
struct StraightCall {
  void (*call)() = nullptr;
  void* object = nullptr;
};

// What every signal does whatever its arguments. A signal with one handler (the common case:
// most named functions of an entity have one) keeps that slot without a list, so that an
// emission reaches the handler in one step; a second handler makes the list. When that one
// handler is a member function connected as such, the signal also keeps the function and its
// object, and an emission calls them straight, without reading the slot.
class SignalCore {
public:
  SignalCore() = default;
  SignalCore(const SignalCore&) = delete;
  SignalCore& operator=(const SignalCore&) = delete;
  ~SignalCore();

  // Fetches what an emission to come reads first: the one handler's slot or the list. A handler
  // called straight needs nothing more than the signal.
  void PrefetchHandlers() const {
    if (m_straight.call == nullptr) {
      PrefetchLine(m_list != nullptr ? static_cast<const void*>(m_list) : m_single);
    }
  }

  // The one handler's connection has ended: emissions go through its slot again.
  void StopCallingStraight() { m_straight = {}; }

  // Ends every connection now; an emission under way calls no further handler.
  void disconnect_all_slots() {
    if (m_list != nullptr) {
      m_list->DisconnectAll();
    } else if (m_single != nullptr) {
      m_single->Disconnect();
    }
  }

protected:
  // The list an emission runs over, held until the emission ends.
  class HeldList {
  public:
    explicit HeldList(SlotList* list) : m_list(list) {
      if (m_list != nullptr) {
        m_list->AddReference();
      }
    }
    HeldList(const HeldList&) = delete;
    HeldList& operator=(const HeldList&) = delete;
    ~HeldList() {
      if (m_list != nullptr) {
        m_list->Release();
      }
    }
    SlotList* Get() const { return m_list; }

  private:
    SlotList* m_list;
  };

  // The one slot an emission calls, held until the emission ends.
  class HeldSlot {
  public:
    explicit HeldSlot(SlotBase* slot) : m_slot(slot) { m_slot->AddReference(); }
    HeldSlot(const HeldSlot&) = delete;
    HeldSlot& operator=(const HeldSlot&) = delete;
    ~HeldSlot() { m_slot->Release(); }

  private:
    SlotBase* m_slot;
  };

  // Takes over the reference the slot was made with; a slot given a straight call is called
  // straight for as long as it is the only handler.
  void Append(SlotBase* slot, StraightCall straight = {});
  // The handler to call straight; its call is null when there is none.
  const StraightCall& Straight() const { return m_straight; }
  // The one slot of a signal that has no list; null otherwise.
  SlotBase* Single() const { return m_list == nullptr ? m_single : nullptr; }
  // The current list, first rid of disconnected slots when no emission holds it; null while
  // there is none.
  SlotList* ListForEmission() {
    if (m_list != nullptr && m_list->HoldsDisconnected() && !m_list->IsHeldElsewhere()) {
      m_list->RemoveDisconnected();
    }
    return m_list;
  }

private:
  // Null until a second handler is connected; then the list holds every slot.
  SlotList* m_list = nullptr;
  // The first handler's slot while there is no list (it holds the slot's first reference).
  SlotBase* m_single = nullptr;
  // Set only while m_single is the one handler, connected, and was connected as a member function.
  StraightCall m_straight;
};

}  // namespace signal_detail

// A handle on one connection; copies name the same connection. Ending it, or asking about it,
// is safe after the signal is gone.
class Connection {
public:
  Connection() = default;
  Connection(const Connection& other);
  Connection(Connection&& other) noexcept : m_slot(std::exchange(other.m_slot, nullptr)) {}
  Connection& operator=(Connection other) noexcept {
    std::swap(m_slot, other.m_slot);
    return *this;
  }
  ~Connection();

  // Does nothing when the connection has ended already, or when there is none.
  void disconnect() const;
  bool connected() const { return m_slot != nullptr && m_slot->IsConnected(); }

private:
  template <typename Signature>
  friend class Signal;
  // Shares the slot (adds a reference).
  explicit Connection(signal_detail::SlotBase* slot);

  signal_detail::SlotBase* m_slot = nullptr;
};

// A connection that ends when this is destroyed or given another connection.
class ScopedConnection : public Connection {
public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : Connection(std::move(connection)) {}
  ScopedConnection(ScopedConnection&& other) noexcept = default;
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    disconnect();
    Connection::operator=(std::move(other));
    return *this;
  }
  ScopedConnection& operator=(Connection connection) {
    disconnect();
    Connection::operator=(std::move(connection));
    return *this;
  }
  ~ScopedConnection() { disconnect(); }
};

template <typename Signature>
class Signal;

template <typename... Args>
class Signal<void(Args...)> : private signal_detail::SignalCore {
  using StraightHandler = void (*)(void*, Args...);

public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;

  using SignalCore::disconnect_all_slots;
  using SignalCore::PrefetchHandlers;

  // Connects the handler behind the others.
  Connection connect(Handler handler) {
    auto* slot = new signal_detail::Slot<Args...>(std::move(handler));
    Append(slot);
    return Connection(slot);
  }

  // Connects the object's member function behind the others, as connect([object](Args... args)
  // { object->Method(args...); }) does; while it is the only handler, an emission calls it
  // without the type-erased wrapper.
  template <auto Method, typename Object>
  Connection connect(Object* object) {
    const StraightHandler call = [](void* target, Args... args) {
      (static_cast<Object*>(target)->*Method)(args...);
    };
    auto* slot = new signal_detail::Slot<Args...>([call, object](Args... args) { call(object, args...); });
    Append(slot, {reinterpret_cast<void (*)()>(call), static_cast<void*>(object)});
    return Connection(slot);
  }

  void operator()(Args... args) {
    // A handler called straight holds nothing, so that it may end its connection or destroy this
    // signal: nothing is read after it returns.
    if (const signal_detail::StraightCall& straight = Straight(); straight.call != nullptr) {
      reinterpret_cast<StraightHandler>(straight.call)(straight.object, args...);
      return;
    }
    if (signal_detail::SlotBase* single = Single()) {
      const HeldSlot held(single);
      if (single->IsConnected()) {
        static_cast<signal_detail::Slot<Args...>*>(single)->Call(args...);
      }
      return;
    }
    const HeldList held(ListForEmission());
    signal_detail::SlotList* list = held.Get();
    if (list == nullptr) {
      return;
    }
    for (size_t index = 0, count = list->Size(); index < count; ++index) {
      if (signal_detail::SlotBase* slot = list->ConnectedAt(index)) {
        static_cast<signal_detail::Slot<Args...>*>(slot)->Call(args...);
      }
    }
  }
};
