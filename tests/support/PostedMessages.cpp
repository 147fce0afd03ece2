/*
 * Installs a message hook on the test application when the object is created and removes it when
 * the object is destroyed; Take advances the application by one frame and then hands over the text
 * lines recorded so far.
 */
#include "support/PostedMessages.h"

#include "core/Message.h"
#include "core/TextFormat.h"
#include "support/TestApp.h"

PostedMessages::PostedMessages(TestApp& app) : m_app(app) {
  m_app.SetMessageHook([this](const Message& message) {
    // For example, type 10 with parm1 0.5 and the other parameters 0 is recorded as "10 0.5 0 0
    // 0".
    std::string entry = FormatToString("%d %g %g %d %d", message.GetType(), message.GetParm1(),
                                       message.GetParm2(), message.GetParm3(), message.GetParm4());
    if (message.GetValue().IsSet()) {
      entry += " " + message.GetValue().ToText();
    }
    m_messages.push_back(entry);
  });
}

PostedMessages::~PostedMessages() { m_app.SetMessageHook(nullptr); }

std::vector<std::string> PostedMessages::Take() {
  // The frame runs before the swap, so messages delivered during that frame are included in what
  // is returned.
  m_app.Step(1);
  std::vector<std::string> taken;
  // The swap leaves the record empty for the next call.
  taken.swap(m_messages);
  return taken;
}
