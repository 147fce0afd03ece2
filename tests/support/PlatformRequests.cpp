/*
 * Drains the application's queue of platform requests, and answers connection requests by queueing
 * a GUI message in the same way the platform layer does.
 */
#include "support/PlatformRequests.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/MessageManager.h"

std::vector<OSMessage> TakeOSMessages() {
  std::deque<OSMessage>& queue = GetApp()->GetOSMessages();
  std::vector<OSMessage> taken(queue.begin(), queue.end());
  // The queue is cleared after it is copied, so a later call does not return the same requests
  // again.
  queue.clear();
  return taken;
}

int AnswerConnectionRequests(float answer) {
  int answered = 0;
  for (const OSMessage& request : TakeOSMessages()) {
    if (request.type == OSMESSAGE_CONNECTION_REQUEST) {
      // The message is queued with its other position parameter at 0, no delay, and the system
      // timer.
      GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_CONNECTION_READY, answer, 0, 0, TIMER_SYSTEM);
      ++answered;
    }
  }
  return answered;
}
