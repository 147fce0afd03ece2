#pragma once

#include <cstdint>
#include <string>

class VariantList;

// A self-contained pop-up: a line of text in a dark box that rises from the bottom edge to the
// middle of the screen, stays for the display time and fades out over a second, then deletes
// itself. The box is a root of its own (outside the application's root entity) with its own
// focus components; displayMs and the fade run on the default timing.

// Shows the text after the delay (system tick).
void QueuePopupTextMessage(const std::string& text, uint32_t displayMs, uint32_t delayMs);
// Builds the pop-up at once; the MessageManager's plain function behind QueuePopupTextMessage.
// Item 0 the text, item 1 the display time in ms (uint32; unset counts as 0).
void ShowPopupTextMessage(VariantList* list);
