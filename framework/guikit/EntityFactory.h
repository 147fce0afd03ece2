#pragma once

#include <cstdint>
#include <string>

class Entity;
class EntityComponent;
class Variant;

// The creation pattern that the kit's factories share.

// A new entity with the name, added as the parent's last child when a parent is given.
Entity* MakeEntity(Entity* parent, const std::string& name);
// The timing argument that stands for the kit's default timing: the game tick while it runs, else
// the system tick.
constexpr int32_t kDefaultTiming = -1;
// The MessageTiming that a timing argument stands for.
int32_t ResolveTiming(int32_t timing);

// Sets the component's variable at once, or queues it for after the delay. Queued values of one
// caller arrive in the order queued.
void SetComponentVariableAfter(EntityComponent* component, uint32_t delayMs, const std::string& name,
                               const Variant& value, int32_t timing = kDefaultTiming);
