#include "core/Message.h"

#include <new>
#include <optional>

#include "core/Prefetch.h"
#include "core/RecordPool.h"

// What a message holds only when given, one Variant after another: the arguments of a call (the
// given list up to its last Variant that has a kind or a text), then the value, then a Variant
// whose text is the second text. A message that has one of them touches only those.
class MessageExtras {
public:
  MessageExtras() = default;
  MessageExtras(const MessageExtras&) = delete;
  MessageExtras& operator=(const MessageExtras&) = delete;
  ~MessageExtras() { Clear(); }

  const Variant* GetValue() const { return m_hasValue ? &Slot(m_argumentCount) : nullptr; }
  const std::string* GetSecondText() const {
    return m_hasSecondText ? &Slot(m_argumentCount + (m_hasValue ? 1 : 0)).GetText() : nullptr;
  }
  void CopyArgumentsTo(VariantList& list) const {
    for (int index = 0; index < m_argumentCount; ++index) {
      list[index].Replace(Slot(index));
    }
  }

  // Each keeps the other parts.
  void SetArguments(const VariantList& arguments) {
    int count = 0;
    for (int index = 0; index < VariantList::kSize; ++index) {
      if (arguments[index].IsSet() || !arguments[index].GetText().empty()) {
        count = index + 1;
      }
    }
    Lay(&arguments, count, GetValue(), GetSecondText());
  }
  void SetValue(const Variant& value) { Lay(nullptr, m_argumentCount, &value, GetSecondText()); }
  void SetSecondText(const std::string& text) { Lay(nullptr, m_argumentCount, GetValue(), &text); }

  // Asks for the front, which most messages fill, without reading anything of it: a read would
  // wait for the memory that the prefetch is there to fetch.
  void Prefetch() const {
    constexpr int kSlotsMostMessagesUse = 2;
    PrefetchBytes(this, reinterpret_cast<const char*>(&m_slots[kSlotsMostMessagesUse]) -
                            reinterpret_cast<const char*>(this));
  }

private:
  union VariantSlot {
    VariantSlot() {}
    ~VariantSlot() {}
    Variant variant;
  };

  const Variant& Slot(int index) const { return m_slots[index].variant; }

  // Lays the parts out anew. A null part is left out, except that null arguments keep those held.
  void Lay(const VariantList* arguments, int argumentCount, const Variant* value, const std::string* text) {
    if (m_used == 0) {
      LayEmpty(arguments, argumentCount, value, text);
      return;
    }
    // Copied out first: the parts may live in the slots that are laid anew.
    VariantList keptArguments;
    CopyArgumentsTo(keptArguments);
    const std::optional<Variant> keptValue = value != nullptr ? std::optional<Variant>(*value) : std::nullopt;
    const std::optional<std::string> keptText =
        text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
    Clear();
    LayEmpty(arguments != nullptr ? arguments : &keptArguments, argumentCount,
             keptValue ? &*keptValue : nullptr, keptText ? &*keptText : nullptr);
  }
  void LayEmpty(const VariantList* arguments, int argumentCount, const Variant* value,
                const std::string* text) {
    for (int index = 0; index < argumentCount; ++index) {
      Append((*arguments)[index]);
    }
    m_argumentCount = static_cast<int8_t>(argumentCount);
    if (value != nullptr) {
      Append(*value);
      m_hasValue = true;
    }
    if (text != nullptr) {
      Append(Variant(*text));
      m_hasSecondText = true;
    }
  }
  void Append(const Variant& variant) { new (&m_slots[m_used++].variant) Variant(variant); }
  void Clear() {
    for (int index = 0; index < m_used; ++index) {
      m_slots[index].variant.~Variant();
    }
    m_used = 0;
    m_argumentCount = 0;
    m_hasValue = false;
    m_hasSecondText = false;
  }

  int8_t m_used = 0;
  int8_t m_argumentCount = 0;
  bool m_hasValue = false;
  bool m_hasSecondText = false;
  VariantSlot m_slots[VariantList::kSize + 2];
};

namespace {

// Never destroyed: messages may outlive any static object.
RecordPool<MessageExtras>& ExtrasPool() {
  static auto* pool = new RecordPool<MessageExtras>();
  return *pool;
}

}  // namespace

void Message::ReturnToPool::operator()(MessageExtras* extras) const { ExtrasPool().Free(extras); }

Message::Message(int32_t messageClass, int32_t timing, int32_t type)
    : m_type(type), m_timing(timing), m_class(messageClass) {}

Message::Message(Message&& other) noexcept
    : m_type(other.m_type),
      m_timing(other.m_timing),
      m_class(other.m_class),
      m_deliveryTick(other.m_deliveryTick),
      m_targetEntity(other.m_targetEntity),
      m_targetComponent(other.m_targetComponent),
      m_targetOperations(other.m_targetOperations),
      m_plainFunction(other.m_plainFunction),
      m_extras(std::move(other.m_extras)),
      m_parm1(other.m_parm1),
      m_parm2(other.m_parm2),
      m_parm3(other.m_parm3),
      m_parm4(other.m_parm4),
      m_targetEntityLife(std::move(other.m_targetEntityLife)),
      m_targetComponentLife(std::move(other.m_targetComponentLife)),
      m_name(std::move(other.m_name)),
      m_componentToAdd(std::exchange(other.m_componentToAdd, nullptr)) {}

Message::~Message() {
  if (m_componentToAdd != nullptr) {
    m_targetOperations->deleteComponent(m_componentToAdd);
  }
}

void Message::SetDeliveryTime(uint32_t delayMs) { m_deliveryTick = delayMs + AppTickMs(m_timing); }

MessageExtras& Message::Extras() {
  if (!m_extras) {
    m_extras.reset(ExtrasPool().Make());
  }
  return *m_extras;
}

const Variant& Message::GetValue() const {
  static const Variant kUnset;
  const Variant* value = m_extras ? m_extras->GetValue() : nullptr;
  return value != nullptr ? *value : kUnset;
}

void Message::SetValue(const Variant& value) { Extras().SetValue(value); }

void Message::SetArguments(const VariantList& arguments) { Extras().SetArguments(arguments); }

VariantList Message::GetArguments() const {
  VariantList arguments;
  if (m_extras) {
    m_extras->CopyArgumentsTo(arguments);
  }
  return arguments;
}

const std::string& Message::GetSecondText() const {
  static const std::string kEmpty;
  const std::string* text = m_extras ? m_extras->GetSecondText() : nullptr;
  return text != nullptr ? *text : kEmpty;
}

void Message::SetSecondText(const std::string& text) { Extras().SetSecondText(text); }

void Message::Prefetch() const {
  PrefetchBytes(this, sizeof(Message));
  if (m_extras) {
    m_extras->Prefetch();
  }
}
