#pragma once

#include <vector>

#include "app/OSMessage.h"

// The platform layer's part for the host tests, which have no frame loop to drain the
// application's requests.

// Takes the requests that the application queued for the platform layer, in order.
std::vector<OSMessage> TakeOSMessages();

// Takes the queued requests as above and answers each connection request (kind 3) as the
// platform layer does, with GUI message 19 whose x is the answer (1 ready, 8 not ready),
// delivered at the next update. Returns how many it answered; other requests are dropped.
int AnswerConnectionRequests(float answer = 1);
