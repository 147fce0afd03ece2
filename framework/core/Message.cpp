#include "core/Message.h"

Message::Message(int32_t messageClass, int32_t timing, int32_t type)
    : m_type(type), m_timing(timing), m_class(messageClass) {}

Message::Message(Message&& other) = default;

Message::~Message() = default;

void Message::SetDeliveryTime(uint32_t delayMs) { m_deliveryTick = delayMs + AppTickMs(m_timing); }
