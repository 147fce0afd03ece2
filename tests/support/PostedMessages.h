#pragma once

#include <string>
#include <vector>

class TestApp;

// Records the system and GUI messages that reach the test application, as text: "<type>
// <parm1> <parm2> <parm3> <parm4>" with the numbers in %g form, followed by the value's text
// when it has one ("10 0 0 0 0 clip"). Recording starts with the object.
class PostedMessages {
public:
  explicit PostedMessages(TestApp& app);
  ~PostedMessages();

  // Delivers what is queued (one frame of 1 ms) and returns everything recorded so far, then
  // forgets it.
  std::vector<std::string> Take();

private:
  TestApp& m_app;
  std::vector<std::string> m_messages;
};
