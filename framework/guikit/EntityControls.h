#pragma once

#include <cstdint>
#include <string>

#include "core/Vec2.h"

class Entity;
class EntityComponent;

// Switching controls on and off, and synthetic pointer input.
//
// Every control component honours its own uint32 "disabled" (non-zero: input is ignored). The
// controls of an entity are its button component (its first "Button2D", else its first
// "TouchDrag"), its "TouchHandlerArcade" and its "EmitVirtualKey"; enabling and disabling act
// on all three, whichever of them exist, so that a disable and enable cycle leaves each working.

// Sets "disabled" to 0 on the entity's controls and, when recursive, on every descendant's; with
// a delay, the changes are queued for after it, timed by the timing (a MessageTiming). A null
// entity is reported.
void EnableAllButtonsEntity(Entity* entity, bool recursive, uint32_t delayMs, uint32_t timing);
// Sets "disabled" to 1 on the entity's controls at once and, when recursive, on every
// descendant's.
void DisableAllButtonsEntity(Entity* entity, bool recursive);
// The same for the first entity with the name under the root (not its descendants); returns it,
// or null when there is none.
Entity* EnableButtonsOfNamedEntity(const std::string& name, Entity* root);
Entity* DisableButtonsOfNamedEntity(const std::string& name, Entity* root);

// Sets "disabled" of the entity's component with the name (0 to enable), at once or after the
// delay (default timing); returns the component, or null when the entity has none.
EntityComponent* EnableNamedComponent(Entity* entity, const std::string& componentName, uint32_t delayMs);
EntityComponent* DisableNamedComponent(Entity* entity, const std::string& componentName, uint32_t delayMs);

// Writes "disabled" into every component of the entity and of its descendants, whether it reads
// it or not.
void SetComponentsDisabledRecursive(Entity* entity, bool disabled);

// Whether the entity's button component is disabled; false when it has none.
bool IsButtonDisabled(Entity* entity);

// Pointer input of the message kind (0 down, 1 up) at the position, with finger 11, the
// application's synthetic touch. Without a delay, the synthetic touch record is reset (not
// handled, down, at the position) and the entity and its subtree get "OnInput" at once, as the
// list stands (no translation, no filters). With a delay, only the entity's own "OnInput" is
// called then (default timing), and the record is reset just before it, so that a claim left by
// earlier synthetic input cannot swallow this one.
void SendFakeInputToEntity(Entity* entity, int32_t kind, const Vec2& position, uint32_t delayMs);
// A press and a release at the entity's "pos2d".
void FakeClickEntity(Entity* entity, uint32_t delayMs);
