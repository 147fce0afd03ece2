#pragma once

#include <string>
#include <vector>

class Entity;

// The names of the entity's components in the order of addition.
std::vector<std::string> ComponentNames(const Entity* entity);
// The names of the entity's children in their order.
std::vector<std::string> ChildNames(const Entity* entity);
