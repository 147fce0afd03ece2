#pragma once

#include <cstdint>

class Entity;

// Gives an entity the three focus components ("FocusUpdate", "FocusRender", "FocusInput") that
// connect its subtree to the application's update, render and input signals, and takes them away.

// Adds each focus component that neither the entity nor an ancestor has. Update and render come
// after the one delay, input after the other (default timing); a delayed component is added only
// if the entity and its ancestors still lack it when it is due, so two set-ups within the delay
// add it once. With linkMoveMessages, the input component that this call adds gets its
// "LinkMoveMessages" called right after it is added.
void EnsureFocusComponents(Entity* entity, bool linkMoveMessages, uint32_t inputDelayMs,
                           uint32_t updateAndRenderDelayMs);
// Deletes the entity's first "FocusInput", "FocusRender" and "FocusUpdate", in that order.
void RemoveFocusComponents(Entity* entity);
// Deletes the entity's first "FocusInput" only.
void RemoveFocusInputComponent(Entity* entity);
